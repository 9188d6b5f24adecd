/*
 * Draws the decals whose life is not zero, each as a two-triangle fan around its position, with
 * alpha testing on just for this pass.
 */
#include "combat/decals.h"
#include "platform/gfx.h"
#include "render/device.h"
#include "render/scene3d.h"

void DrawDecals() {
  GfxSetAlphaTest(true);
  GfxSetVertexFormat(GFX_VERTEX_MAP);
  for (const Decal& d : Decals) {
    if (d.life == 0) continue;
    GfxSetTransform(GFX_WORLD, MatrixTranslation(d.position.x, d.position.y, d.position.z));
    Vec3 a = d.axis1 * d.size, b = d.axis2 * d.size;
    // Opacity fills the top byte: 128 gives 0x80FFFFFF, white at half strength.
    uint32_t colour = (static_cast<uint32_t>(d.opacity) << 24) | 0xFFFFFFu;
    const GfxMapVertex fan[4] = {
        {a.x, a.y, a.z, colour, 0, 0},
        {b.x, b.y, b.z, colour, 0, 1},
        {-a.x, -a.y, -a.z, colour, 1, 1},
        {-b.x, -b.y, -b.z, colour, 1, 0},
    };
    GfxSetTexture(0, d.texture < TextureSlotCount ? TextureSlots[d.texture] : nullptr);
    GfxDrawUp(GFX_TRIANGLE_FAN, 2, fan);
  }
  GfxSetAlphaTest(false);
}
