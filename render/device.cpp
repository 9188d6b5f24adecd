// The display: device creation with its fixed textures and states, the
// per-frame wrapper, and recovery from a lost device.
#include "render/device.h"

#include "core/config.h"
#include "core/error.h"
#include "core/game.h"
#include "core/input_state.h"
#include "combat/human.h"
#include "platform/image.h"
#include "platform/maths.h"

int SkyIndex = 0;
GfxTexture TextureSlots[TextureSlotCount];
GfxPresentParams PresentParams;
const uint8_t FogColourTable[FogColourCount][3] = {
    {15, 15, 15}, {60, 90, 80}, {25, 25, 30}, {10, 20, 30}, {30, 10, 10}, {90, 55, 40}};

namespace {

constexpr float DegreesToRadians = 0.017453289f;

void ShowDeviceError(const char* text) { ShowError("ERROR", "%s", text); }

}  // namespace

int LoadTextureSlot(int slot, const char* path, int levels) {
  if (slot < 0 || slot >= TextureSlotCount) return 0;
  ReleaseTextureSlot(slot);
  TextureSlots[slot] = ImageLoadTexture(path, levels);
  return TextureSlots[slot] ? 1 : 0;
}

void ReleaseTextureSlot(int slot) {
  if (slot < 0 || slot >= TextureSlotCount || !TextureSlots[slot]) return;
  if (GfxGetTexture(0) == TextureSlots[slot]) GfxSetTexture(0, nullptr);
  GfxReleaseTexture(TextureSlots[slot]);
  TextureSlots[slot] = nullptr;
}

void SetFixedRenderStates() {
  GfxSetDepthTest(true);
  GfxSetCullMode(GFX_CULL_CCW);
  GfxSetTextureFilter(GFX_FILTER_LINEAR, GFX_FILTER_LINEAR, GFX_FILTER_LINEAR);
  GfxSetColourOp(GFX_OP_MODULATE);
  GfxSetAlphaOp(GFX_OP_MODULATE);
  GfxSetLighting(false);
  GfxSetBlendFunc(GFX_BLEND_SRC_ALPHA, GFX_BLEND_INV_SRC_ALPHA);
  GfxSetAlphaBlend(true);
  // Alpha testing itself is switched on only around the decals.
  GfxSetAlphaFunc(GFX_CMP_GREATER, 1);
}

int CreateDisplay() {
  if (!GfxOpen()) {
    ShowDeviceError("Direct3Dの作成に失敗しました");
    return 0;
  }
  PresentParams = GfxPresentParams{};
  PresentParams.width = 640;
  PresentParams.height = 480;
  PresentParams.windowed = ConfigData.FullScreen == 0 ? 1 : 0;
  PresentParams.depthBits = 16;
  // The system's driver first, then Mesa's software rasterizer.
  if (!GfxCreateDevice(GFX_DEVICE_HARDWARE, PresentParams) &&
      !GfxCreateDevice(GFX_DEVICE_SOFTWARE, PresentParams)) {
    ShowDeviceError("Direct3Dの初期化に失敗しました");
    return 0;
  }
  for (int slot = 0; slot < TextureSlotCount; slot++) {
    // The glyph atlas has one level only, so its cells never blur into each other.
    if (TextureSlotFiles[slot] && slot != GlyphAtlasSlot)
      LoadTextureSlot(slot, TextureSlotFiles[slot], 0);
  }
  LoadTextureSlot(GlyphAtlasSlot, TextureSlotFiles[GlyphAtlasSlot], 1);
  SetFixedRenderStates();
  return 1;
}

void ReleaseDisplay() {
  for (int slot = 0; slot < TextureSlotCount; slot++) ReleaseTextureSlot(slot);
  GfxReleaseDevice();
  GfxClose();
}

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
  return degrees * DegreesToRadians;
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
