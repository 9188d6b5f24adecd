// Screen draws at depth 0 pass any depth test, so they are drawn into the
// colour alone; the depth they would have written must still hide what is
// drawn behind them afterwards, until the depth buffer is cleared.
#include <vector>

#include "gl_fixture.h"

namespace {

constexpr uint32_t Scarlet = 0xFFFF0000u, Lime = 0xFF00FF00u, Navy = 0xFF0000FFu,
                   Clear = 0xFF000000u;

class GlDepthFree : public GlPixels {
 protected:
  void TearDown() override {
    GfxSetTexture(0, nullptr);
    for (GfxVertexBuffer b : buffers_) GfxReleaseVertexBuffer(b);
    if (white_) GfxReleaseTexture(white_);
  }
  // A screen rectangle over the left half at depth z.
  static void LeftHalf(float z, uint32_t colour, GfxTexture texture = nullptr) {
    GfxSetVertexFormat(GFX_VERTEX_SCREEN);
    GfxSetTexture(0, texture);
    GfxScreenVertex v[4] = {{320, 0, z, 1, colour, 1, 0},
                            {320, 480, z, 1, colour, 1, 1},
                            {0, 480, z, 1, colour, 0, 1},
                            {0, 0, z, 1, colour, 0, 0}};
    GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
  }
  // A map face over the whole view, ten units ahead; textured, it is held
  // back and drawn depth first, untextured it is drawn at once.
  void WallAhead(bool textured) {
    LookAlongZ();
    GfxSetVertexFormat(GFX_VERTEX_MAP);
    if (textured && !white_) white_ = Solid(0xFFFFFFFFu);
    GfxSetTexture(0, textured ? white_ : nullptr);
    std::vector<GfxMapVertex> v;
    AppendFace(v, 0, 0, 10, 20, Scarlet);
    GfxVertexBuffer b = MapBuffer(v);
    ASSERT_NE(b, nullptr);
    buffers_.push_back(b);
    GfxDrawBuffer(b, GFX_TRIANGLE_LIST, 0, 2);
  }
  std::vector<GfxVertexBuffer> buffers_;
  GfxTexture white_ = nullptr;
};

TEST_F(GlDepthFree, WhatAScreenDrawWritesHidesLaterDrawsBehindIt) {
  struct Case {
    const char* what;
    float z;           // of the screen rectangle
    uint32_t colour;   // of it
    bool depthWrite;   // while it is drawn
    bool clearDepth;   // between it and the wall
    bool textured;     // the wall
    uint32_t left;     // what shows on the left half at the end
  };
  const Case cases[] = {
      {"at depth 0, before a held-back wall", 0.0f, Lime, true, false, true, Lime},
      {"at depth 0, before a wall drawn at once", 0.0f, Lime, true, false, false, Lime},
      {"at depth 0, the depth cleared between", 0.0f, Lime, true, true, true, Scarlet},
      {"at depth 0, writing no depth", 0.0f, Lime, false, false, true, Scarlet},
      {"at depth 0.5, in front of the wall", 0.5f, Lime, true, false, true, Lime},
      // Its colour changes nothing; its depth still hides the wall.
      {"at depth 0, wholly see-through", 0.0f, 0x0000FF00u, true, false, true, Clear},
      {"at depth 0, see-through, writing no depth", 0.0f, 0x0000FF00u, false, false, true, Scarlet},
  };
  for (const Case& c : cases) {
    GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, Clear, 1.0f);
    GfxSetDepthWrite(c.depthWrite);
    LeftHalf(c.z, c.colour);
    GfxSetDepthWrite(true);
    if (c.clearDepth) GfxClear(GFX_CLEAR_ZBUFFER, 0, 1.0f);
    WallAhead(c.textured);
    Read();
    EXPECT_EQ(At(100, 240), c.left) << c.what;
    EXPECT_EQ(At(500, 240), Scarlet) << c.what;
  }
}

TEST_F(GlDepthFree, AScreenDrawThatTestsDepthSeesTheDepthOwedBeforeIt) {
  // Navy at depth 0, then lime at depth 0.5 on the same pixels, textured so
  // that the two are drawn apart: the lime is behind.
  white_ = Solid(0xFFFFFFFFu);
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, Clear, 1.0f);
  LeftHalf(0.0f, Navy);
  LeftHalf(0.5f, Lime, white_);
  Read();
  EXPECT_EQ(At(100, 240), Navy);
  EXPECT_EQ(At(500, 240), Clear);
  // Seen from the next frame: the clear at its start forgets what was owed.
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, Clear, 1.0f);
  LeftHalf(0.5f, Lime, white_);
  Read();
  EXPECT_EQ(At(100, 240), Lime);
}

}  // namespace
