// Blending "over" on the offscreen GL device: a draw whose alpha is 1 at
// every pixel may skip the blend unit, but whatever is partly see-through,
// by its vertices or its texture, still mixes with what is under it.
#include <cstring>

#include "gl_fixture.h"

namespace {

class GlBlend : public GlPixels {
 protected:
  void SetUp() override {
    GlPixels::SetUp();
    LookAlongZ();
    GfxSetDepthTest(false);
    GfxSetDepthWrite(false);
    GfxClear(GFX_CLEAR_TARGET, 0xFFFF0000u, 1.0f);  // red under every draw
    GfxSetVertexFormat(GFX_VERTEX_MAP);
    vb_ = GfxCreateVertexBuffer(4 * sizeof(GfxMapVertex), GFX_VERTEX_MAP);
    ASSERT_NE(vb_, nullptr);
  }
  void TearDown() override {
    GfxSetTexture(0, nullptr);
    GfxReleaseVertexBuffer(vb_);
  }
  // A blue square over the middle of the screen, every vertex of `alpha`.
  void Fill(uint32_t alpha) {
    const uint32_t c = (alpha << 24) | 0x0000FFu;
    auto* v = static_cast<GfxMapVertex*>(GfxLockVertexBuffer(vb_));
    v[0] = {-1, 1, 10, c, 0, 0};
    v[1] = {1, 1, 10, c, 1, 0};
    v[2] = {1, -1, 10, c, 1, 1};
    v[3] = {-1, -1, 10, c, 0, 1};
    GfxUnlockVertexBuffer(vb_);
  }
  GfxVertexBuffer vb_ = nullptr;
};

TEST_F(GlBlend, WhatIsPartlySeeThroughStillMixes) {
  GfxTexture opaque = Solid(0xFFFFFFFFu);
  GfxTexture half = Solid(0x80FFFFFFu);
  struct Case {
    const char* what;
    uint32_t vertexAlpha;
    GfxTexture texture;
    GfxTextureOp alphaOp;
    int red;  // over red: 255 - alpha
  };
  const Case cases[] = {
      {"opaque vertices, no texture", 255, nullptr, GFX_OP_MODULATE, 0},
      {"opaque vertices and texture", 255, opaque, GFX_OP_MODULATE, 0},
      {"half vertices", 128, opaque, GFX_OP_MODULATE, 127},
      {"half texture", 255, half, GFX_OP_MODULATE, 127},
      {"half texture, its alpha alone", 255, half, GFX_OP_SELECT_TEXTURE, 127},
      {"half vertices, the texture's alpha alone", 128, opaque, GFX_OP_SELECT_TEXTURE, 0},
      {"half vertices, their alpha alone", 128, opaque, GFX_OP_SELECT_DIFFUSE, 127},
      {"half texture, the vertices' alpha alone", 255, half, GFX_OP_SELECT_DIFFUSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GfxClear(GFX_CLEAR_TARGET, 0xFFFF0000u, 1.0f);
    Fill(c.vertexAlpha);
    GfxSetTexture(0, c.texture);
    GfxSetAlphaOp(c.alphaOp);
    GfxDrawBuffer(vb_, GFX_TRIANGLE_FAN, 0, 2);
    Read();
    EXPECT_CHANNEL(Red(At(320, 240)), c.red);
    EXPECT_CHANNEL(Blue(At(320, 240)), 255 - c.red);
  }
  GfxSetTexture(0, nullptr);
  GfxReleaseTexture(opaque);
  GfxReleaseTexture(half);
}

// The buffer's vertices are judged as last unlocked, not as first filled.
TEST_F(GlBlend, ARefilledBufferMixesAgain) {
  Fill(255);
  GfxDrawBuffer(vb_, GFX_TRIANGLE_FAN, 0, 2);
  Read();
  EXPECT_EQ(At(320, 240), 0xFF0000FFu);
  GfxClear(GFX_CLEAR_TARGET, 0xFFFF0000u, 1.0f);
  Fill(0);
  GfxDrawBuffer(vb_, GFX_TRIANGLE_FAN, 0, 2);
  Read();
  EXPECT_EQ(At(320, 240), 0xFFFF0000u);
}

}  // namespace
