// The display device, the fixed texture slots, the fog table and the cameras.
// One frame's drawing is render/render_frame.h.
#pragma once
#include <cstdint>

#include "data/texture_slots.h"
#include "platform/gfx.h"

extern int SkyIndex;  // sky picture of the mission, 0 = none

// Shared texture handles; an empty slot (null) draws untextured.
extern GfxTexture TextureSlots[TextureSlotCount];
extern GfxPresentParams PresentParams;

// Fog colour by the mission's SkyIndex, red, green, blue.
constexpr int FogColourCount = 6;
extern const uint8_t FogColourTable[FogColourCount][3];

// The in-mission player camera (render/camera.cpp).
extern float CameraYawOffset;
extern float CameraPitchOffset;
extern int CameraViewSeen;

int CreateDisplay();      // 1 or 0 (the message has been shown)
void ReleaseDisplay();
// A device failure's box, captioned "ERROR".
void ShowDeviceError(const char* text);
void SetViewFromCamera();
void UpdatePlayerCamera();

// Loads the fixed files of the slot table into their slots (again, when
// they hold textures already).
void LoadFixedTextures();

// The fixed render states of the whole run (again after a reset).
void SetFixedRenderStates();

// Loads a texture file into a slot (releasing what it held); levels 0 = the
// full mip chain.  1 when the slot holds a texture afterwards.  A file that
// does not load leaves the slot empty without a report.
int LoadTextureSlot(int slot, const char* path, int levels);
void ReleaseTextureSlot(int slot);

// What a frame draws between the view and Present (the 3-D pass and the
// state's overlay).
void DrawFrameContent();
