#include "render/scene3d.h"

#include "combat/decals.h"
#include "core/config.h"
#include "core/game.h"
#include "platform/gfx.h"
#include "render/device.h"
#include "render/map_buffers.h"
#include "render/meshes.h"
#include "world/blockmap.h"

namespace {

constexpr int SkyTexture = 35;
constexpr float SkyScale = 20.0f;

// Sprites last: decals (when switched on), then the sorted effects.
void DrawSprites() {
  if (ConfigData.ParticleEffects != 0) DrawDecals();
  SortEffects();
  DrawEffects();
}

}  // namespace

void DrawSky() {
  DrawMesh(Camera.x, Camera.y, Camera.z, 0, 0, 0, SkyScale, SkyTexture, SkyMesh);
  // The sky is behind everything: nothing drawn later is hidden by it.
  GfxClear(GFX_CLEAR_ZBUFFER, 0, 1.0f);
}

void DrawScene3D() {
  switch (GameState) {
    case MissionSelect:
      DrawBlockMap();
      DrawCharacters();
      break;
    case Opening:
      GfxSetFog(false);  // off for the whole opening
      DrawSky();
      DrawBlockMap();
      DrawCharacters();
      DrawBullets();
      DrawPickups();
      DrawSprites();
      break;
    case Mission:
      if (SkyIndex != 0) {
        GfxSetFog(false);
        DrawSky();
        GfxSetFog(true);
      }
      DrawBlockMap();
      DrawCharacters();
      DrawGrenades();
      DrawBullets();
      DrawPickups();
      DrawArticles();
      DrawSprites();
      GfxSetFog(false);  // the 2-D overlay is never fogged
      break;
    default: break;
  }
}
