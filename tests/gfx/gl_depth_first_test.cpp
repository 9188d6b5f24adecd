// Opaque draws from vertex buffers go out depth first and then in colour; the
// picture must be what one pass in the game's order gives, ties included: of
// two faces at exactly the same depth the one drawn later shows.
#include <vector>

#include "gl_fixture.h"

namespace {

constexpr uint32_t Scarlet = 0xFFFF0000u, Lime = 0xFF00FF00u, Navy = 0xFF0000FFu,
                   Clear = 0xFF000000u;

// A face toward the eye: half-size s round (x, y) at depth z, one colour.
struct Face {
  float x, y, z, s;
  uint32_t colour;
};

class GlDepthFirst : public GlPixels {
 protected:
  void SetUp() override {
    GlPixels::SetUp();
    // The map's states: tested and written depth, blending "over" on, opaque
    // vertices, a texture (white, so the vertex colours show as they are).
    LookAlongZ();
    GfxSetVertexFormat(GFX_VERTEX_MAP);
    white_ = Solid(0xFFFFFFFFu);
    GfxSetTexture(0, white_);
  }
  void TearDown() override {
    GfxSetTexture(0, nullptr);
    for (GfxVertexBuffer b : buffers_) GfxReleaseVertexBuffer(b);
    if (white_) GfxReleaseTexture(white_);
  }
  // A buffer per list of faces, two clockwise triangles each; then each
  // buffer drawn whole, in order.  All are made first: making a buffer lets
  // out whatever is held back.
  void Draw(const std::vector<std::vector<Face>>& draws) {
    std::vector<GfxVertexBuffer> made;
    for (const auto& faces : draws) {
      std::vector<GfxMapVertex> v;
      for (const Face& f : faces) AppendFace(v, f.x, f.y, f.z, f.s, f.colour);
      GfxVertexBuffer b = MapBuffer(v);
      ASSERT_NE(b, nullptr);
      buffers_.push_back(b);
      made.push_back(b);
    }
    for (size_t i = 0; i < made.size(); i++)
      GfxDrawBuffer(made[i], GFX_TRIANGLE_LIST, 0, static_cast<int>(draws[i].size()) * 2);
  }
  std::vector<GfxVertexBuffer> buffers_;
  GfxTexture white_ = nullptr;
};

TEST_F(GlDepthFirst, TheNearestFaceShowsAndTheLaterOfTwoAtOneDepth) {
  struct Case {
    const char* what;
    std::vector<std::vector<Face>> draws;  // each a buffer of its own, in order
    uint32_t middle, aside;                // at the centre, and 80 pixels right of it
  };
  const Case cases[] = {
      {"the same plane in one buffer", {{{0, 0, 10, 3, Scarlet}, {0, 0, 10, 3, Lime}}}, Lime, Lime},
      {"the same plane in two draws", {{{0, 0, 10, 3, Scarlet}}, {{0, 0, 10, 3, Lime}}}, Lime, Lime},
      {"nearer first, one buffer", {{{0, 0, 8, 1, Scarlet}, {0, 0, 10, 3, Lime}}}, Scarlet, Lime},
      {"nearer first, two draws", {{{0, 0, 8, 1, Scarlet}}, {{0, 0, 10, 3, Lime}}}, Scarlet, Lime},
      {"farther first", {{{0, 0, 10, 3, Lime}}, {{0, 0, 8, 1, Scarlet}}}, Scarlet, Lime},
      {"a tie behind a nearer face",
       {{{0, 0, 8, 1, Navy}}, {{0, 0, 10, 3, Scarlet}}, {{0, 0, 10, 3, Lime}}},
       Navy,
       Lime},
  };
  for (const Case& c : cases) {
    GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, Clear, 1.0f);
    Draw(c.draws);
    Read();
    EXPECT_EQ(At(320, 240), c.middle) << c.what;
    EXPECT_EQ(At(400, 240), c.aside) << c.what;
    EXPECT_EQ(At(5, 5), Clear) << c.what;
  }
}

TEST_F(GlDepthFirst, WhatIsDrawnBetweenSeesTheFacesBeforeItAndIsHiddenByThoseAfter) {
  Draw({{{0, 0, 10, 3, Scarlet}}});
  // A see-through screen rectangle over the left half mixes with the red under it.
  GfxSetVertexFormat(GFX_VERTEX_SCREEN);
  GfxSetDepthTest(false);
  GfxSetDepthWrite(false);
  const uint32_t halfBlue = 0x800000FFu;
  GfxScreenVertex v[4] = {{320, 0, 0, 1, halfBlue, 0, 0},
                          {320, 480, 0, 1, halfBlue, 0, 1},
                          {0, 480, 0, 1, halfBlue, 0, 1},
                          {0, 0, 0, 1, halfBlue, 0, 0}};
  GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
  GfxSetDepthTest(true);
  GfxSetDepthWrite(true);
  GfxSetVertexFormat(GFX_VERTEX_MAP);
  // A face at the red's depth, drawn later, covers the mix where it reaches.
  Draw({{{-1.5f, 0, 10, 0.5f, Lime}}});
  Read();
  const uint32_t mixed = At(320 - 40, 240 + 100);
  EXPECT_CHANNEL(Red(mixed), 127);
  EXPECT_CHANNEL(Blue(mixed), 128);
  EXPECT_EQ(At(400, 240), Scarlet);
  EXPECT_EQ(At(263, 240), Lime);
}

}  // namespace
