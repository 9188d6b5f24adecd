// The display: device creation with its fixed textures and states, and the
// texture slots.
#include "render/device.h"

#include "core/config.h"
#include "core/error.h"
#include "core/game.h"
#include "core/input_state.h"
#include "combat/human.h"
#include "platform/image.h"
#include "platform/maths.h"
#include "render/skins.h"

int SkyIndex = 0;
GfxTexture TextureSlots[TextureSlotCount];
GfxPresentParams PresentParams;
const uint8_t FogColourTable[FogColourCount][3] = {
    {15, 15, 15}, {60, 90, 80}, {25, 25, 30}, {10, 20, 30}, {30, 10, 10}, {90, 55, 40}};

void ShowDeviceError(const char* text) { ShowError("ERROR", "%s", text); }

int LoadTextureSlot(int slot, const char* path, int levels) {
  if (slot < 0 || slot >= TextureSlotCount) return 0;
  ReleaseTextureSlot(slot);
  TextureSlots[slot] = ImageLoadTexture(path, levels);
  return TextureSlots[slot] ? 1 : 0;
}

void ReleaseTextureSlot(int slot) {
  if (slot < 0 || slot >= TextureSlotCount || !TextureSlots[slot]) return;
  if (GfxGetTexture(0) == TextureSlots[slot]) GfxSetTexture(0, nullptr);
  if (SkinTextureKept(TextureSlots[slot])) {  // the skins keep their own
    TextureSlots[slot] = nullptr;
    return;
  }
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

namespace {

// Most fixed textures (the weapons, the articles, the scope) show in few
// missions, so each goes onto the device only when it is first drawn.
void LoadFixedSlot(int slot, int levels) {
  ReleaseTextureSlot(slot);
  TextureSlots[slot] = ImageLoadTextureOnUse(TextureSlotFiles[slot], levels);
}

}  // namespace

void LoadFixedTextures() {
  for (int slot = 0; slot < TextureSlotCount; slot++) {
    // The glyph atlas has one level only, so its cells never blur into each other.
    if (TextureSlotFiles[slot] && slot != GlyphAtlasSlot) LoadFixedSlot(slot, 0);
  }
  LoadFixedSlot(GlyphAtlasSlot, 1);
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
  ReleaseSkinTextures();  // any kept from a device before this one
  LoadFixedTextures();
  SetFixedRenderStates();
  return 1;
}

void ReleaseDisplay() {
  ReleaseSkinTextures();
  for (int slot = 0; slot < TextureSlotCount; slot++) ReleaseTextureSlot(slot);
  GfxReleaseDevice();
  GfxClose();
}
