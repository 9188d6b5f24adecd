// Drawing one frame of the current game state and presenting it.
#pragma once
#include <cstdint>

// Opens the scene, draws the frame's content, presents; a lost device is
// reset (and tried again next frame when that fails).
void RenderFrame();

// The fog colour RenderFrame uses in the current state (ARGB, alpha 255).
uint32_t FrameFogColour();
// The vertical field of view of the frame, in radians, from the scope and view.
float FrameFieldOfView();
// How RenderFrame opens a frame: clear, begin the scene, fog, the projection
// with this field of view (radians), the view from Camera, map vertices.
void BeginSceneFrame(float fieldOfView);
