// Effect sprites as camera-facing squares, farthest first.
#include "core/game.h"
#include "platform/gfx.h"
#include "render/device.h"
#include "render/scene3d.h"
#include "world/vecmath.h"

int16_t EffectDrawList[MaxEffects];

namespace {

float EffectDepth[MaxEffects];

}  // namespace

void SortEffects() {
  // The depth along the view; only what is in front of or level with the eye
  // is listed.  A stable insertion keeps the lower slot first among equals.
  int listed = 0;
  for (int i = 0; i < MaxEffects; i++) {
    const Effect& e = Effects[i];
    if (e.life == 0) continue;
    Vec3 v = {e.x - Camera.x, e.y - Camera.y, e.z - Camera.z};
    RotateVecReverse(v, -Camera.yaw, -Camera.pitch, -Camera.roll);
    float depth = v.z;
    if (!(depth >= 0)) continue;
    int at = listed++;
    while (at > 0 && EffectDepth[at - 1] < depth) {
      EffectDepth[at] = EffectDepth[at - 1];
      EffectDrawList[at] = EffectDrawList[at - 1];
      at--;
    }
    EffectDepth[at] = depth;
    EffectDrawList[at] = static_cast<int16_t>(i);
  }
  if (listed < MaxEffects) EffectDrawList[listed] = -1;
}

void DrawEffects() {
  Matrix facing = MatrixMultiply(MatrixRotationX(Camera.pitch + 3.141592f),
                                 MatrixRotationY(Camera.yaw + 3.141592f));
  // The corners are placed here rather than by the device, so that a run of
  // sprites of one texture shares one world transform and can go as one batch.
  GfxSetTransform(GFX_WORLD, MatrixIdentity());
  GfxSetVertexFormat(GFX_VERTEX_MAP);
  int bound = -1;
  for (int n = 0; n < MaxEffects && EffectDrawList[n] >= 0; n++) {
    const Effect& e = Effects[EffectDrawList[n]];
    Matrix world = MatrixMultiply(MatrixRotationZ(e.rotation - Camera.roll + 3.141592f), facing);
    world.m[3][0] += e.x;
    world.m[3][1] += e.y;
    world.m[3][2] += e.z;
    uint32_t grey = 255u - e.darkness;
    uint32_t colour = (static_cast<uint32_t>(e.opacity) << 24) | (grey << 16) | (grey << 8) | grey;
    float s = e.size;
    const float corner[4][4] = {{s, s, 1, 0}, {s, -s, 1, 1}, {-s, -s, 0, 1}, {-s, s, 0, 0}};
    GfxMapVertex fan[4];
    for (int i = 0; i < 4; i++) {
      Vector3 p = TransformPoint({corner[i][0], corner[i][1], 0}, world);
      fan[i] = {p.x, p.y, p.z, colour, corner[i][2], corner[i][3]};
    }
    // One texture change per run of equal textures.
    if (e.texture != bound) {
      bound = e.texture;
      GfxSetTexture(0, bound < TextureSlotCount ? TextureSlots[bound] : nullptr);
    }
    GfxDrawUp(GFX_TRIANGLE_FAN, 2, fan);
  }
}
