// One 3D frame drawn as the game draws it (fog, the 65-degree view from
// Camera, the scene), without the overlay.
#pragma once
#include "platform/gfx.h"
#include "platform/maths.h"
#include "render/device.h"
#include "render/scene3d.h"

inline void DrawSceneFrame() {
  SetFixedRenderStates();
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF0F0F0Fu, 1.0f);
  GfxBeginScene();
  GfxSetFog(true);
  GfxSetFogColour(FrameFogColour());
  GfxSetFogRange(5.0f, 70.0f);
  GfxSetTransform(GFX_PROJECTION,
                  MatrixPerspectiveFovLH(65.0f * 0.017453289f, 1.3333334f, 0.1f, 80.0f));
  GfxSetVertexFormat(GFX_VERTEX_MAP);
  SetViewFromCamera();
  DrawScene3D();
  GfxEndScene();
}
