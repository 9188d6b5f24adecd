// One 3D frame drawn as the game draws it (fog, the 65-degree view from
// Camera, the scene), without the overlay.
#pragma once
#include "platform/gfx.h"
#include "platform/maths.h"
#include "render/device.h"
#include "render/render_frame.h"
#include "render/scene3d.h"

inline void DrawSceneFrame() {
  SetFixedRenderStates();
  BeginSceneFrame(65.0f * 0.017453289f);
  DrawScene3D();
  GfxEndScene();
}
