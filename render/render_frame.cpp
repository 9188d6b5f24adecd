// One drawn frame: the scene opened with the frame's fog, projection and view,
// its content, the present, and recovery from a lost device.
#include "render/render_frame.h"

#include "combat/human.h"
#include "core/angles.h"
#include "core/game.h"
#include "core/input_state.h"
#include "platform/maths.h"
#include "render/device.h"

uint32_t FrameFogColour() {
  if (GameState != Mission) return 0xFF0A0A0Au;
  // A sky number from an add-on outside the table takes the no-sky colour.
  int sky = SkyIndex >= 0 && SkyIndex < FogColourCount ? SkyIndex : 0;
  const uint8_t* c = FogColourTable[sky];
  return 0xFF000000u | (static_cast<uint32_t>(c[0]) << 16) | (static_cast<uint32_t>(c[1]) << 8) |
         c[2];
}

float FrameFieldOfView() {
  float degrees = 65.0f;
  if (ScopeOn && FirstPersonView && PlayerIndex >= 0 && PlayerIndex < MaxHumans) {
    const Human& p = Humans[PlayerIndex];
    int weapon = p.weapon[p.slot & 1];
    int scope = weapon >= 0 && weapon < WeaponCount ? WeaponTable[weapon].scope : 0;
    if (scope == 2) degrees = 15.0f;
    else if (scope == 1) degrees = 30.0f;
  }
  return degrees * OneDegree;
}

void BeginSceneFrame(float fieldOfView) {
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF0F0F0Fu, 1.0f);
  GfxBeginScene();
  GfxSetFog(true);
  GfxSetFogColour(FrameFogColour());
  GfxSetFogRange(5.0f, 70.0f);
  GfxSetTransform(GFX_PROJECTION, MatrixPerspectiveFovLH(fieldOfView, 1.3333334f, 0.1f, 80.0f));
  GfxSetVertexFormat(GFX_VERTEX_MAP);
  SetViewFromCamera();
}

void RenderFrame() {
  BeginSceneFrame(FrameFieldOfView());
  DrawFrameContent();
  GfxEndScene();
  if (GfxPresent() == GFX_DEVICE_LOST) {
    if (GfxReset(PresentParams) != GFX_OK)
      ShowDeviceError("Resetに失敗しました");  // tried again next frame
    else
      SetFixedRenderStates();
  }
}
