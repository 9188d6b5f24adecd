// Screen-space drawing on the offscreen GL device: coverage, colour, blending,
// culling and texturing of pre-transformed vertices.
#include <utility>
#include <vector>

#include "gl_fixture.h"

namespace {


TEST_F(GlPixels, RectangleCoversExactlyItsPixels) {
  Quad(10, 20, 20, 30, 0xFF00FF00u);
  Read();
  EXPECT_EQ(At(10, 20), 0xFF00FF00u);
  EXPECT_EQ(At(19, 29), 0xFF00FF00u);
  EXPECT_EQ(At(9, 20), 0xFF000000u);
  EXPECT_EQ(At(20, 20), 0xFF000000u);
  EXPECT_EQ(At(10, 19), 0xFF000000u);
  EXPECT_EQ(At(10, 30), 0xFF000000u);
}

TEST_F(GlPixels, AlphaBlendsSourceOverInverseSource) {
  Quad(0, 0, 640, 480, 0xFF0000FFu);  // blue
  Quad(100, 100, 200, 200, 0x80FF0000u);  // half red over it
  Quad(300, 100, 400, 200, 0x00FFFFFFu);  // alpha 0 shows nothing
  Read();
  uint32_t c = At(150, 150);
  EXPECT_CHANNEL(Red(c), 128);
  EXPECT_CHANNEL(Green(c), 0);
  EXPECT_CHANNEL(Blue(c), 127);
  EXPECT_EQ(At(350, 150), 0xFF0000FFu);
}

TEST_F(GlPixels, CounterClockwiseFacesAreCulled) {
  // Clockwise on screen (y down): drawn.
  GfxScreenVertex cw[3] = {{10, 10, 0, 1, 0xFFFFFFFFu, 0, 0},
                           {110, 10, 0, 1, 0xFFFFFFFFu, 0, 0},
                           {10, 110, 0, 1, 0xFFFFFFFFu, 0, 0}};
  GfxScreenVertex ccw[3] = {{210, 10, 0, 1, 0xFFFFFFFFu, 0, 0},
                            {210, 110, 0, 1, 0xFFFFFFFFu, 0, 0},
                            {310, 10, 0, 1, 0xFFFFFFFFu, 0, 0}};
  GfxDrawUp(GFX_TRIANGLE_LIST, 1, cw);
  GfxDrawUp(GFX_TRIANGLE_LIST, 1, ccw);
  Read();
  EXPECT_EQ(At(20, 20), 0xFFFFFFFFu);
  EXPECT_EQ(At(220, 20), 0xFF000000u);
  GfxSetCullMode(GFX_CULL_NONE);
  GfxDrawUp(GFX_TRIANGLE_LIST, 1, ccw);
  Read();
  EXPECT_EQ(At(220, 20), 0xFFFFFFFFu);
}

TEST_F(GlPixels, LineStripLightsItsPixels) {
  GfxScreenVertex line[2] = {{0, 5, 0, 1, 0xFFFF0000u, 0, 0}, {639, 5, 0, 1, 0xFFFF0000u, 0, 0}};
  GfxDrawUp(GFX_LINE_STRIP, 1, line);
  Read();
  EXPECT_EQ(At(0, 5), 0xFFFF0000u);
  EXPECT_EQ(At(320, 5), 0xFFFF0000u);
  EXPECT_EQ(At(320, 4), 0xFF000000u);
  EXPECT_EQ(At(320, 6), 0xFF000000u);
}

TEST_F(GlPixels, TexturedQuadSamplesTheRightTexels) {
  // 2 x 2: red, green / blue, white (top row first), modulated by grey vertices.
  const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  GfxTexture t = GfxCreateTexture(2, 2, 1, texels);
  ASSERT_NE(t, nullptr);
  GfxSetTexture(0, t);
  GfxSetTextureFilter(GFX_FILTER_POINT, GFX_FILTER_POINT, GFX_FILTER_NONE);
  Quad(0, 0, 200, 200, 0xFF808080u);
  Read();
  EXPECT_CHANNEL(Red(At(50, 50)), 128);
  EXPECT_CHANNEL(Green(At(50, 50)), 0);
  EXPECT_CHANNEL(Green(At(150, 50)), 128);
  EXPECT_CHANNEL(Blue(At(50, 150)), 128);
  EXPECT_CHANNEL(Red(At(150, 150)), 128);
  EXPECT_CHANNEL(Blue(At(150, 150)), 128);
  // An empty texture slot draws the vertex colour alone.
  GfxSetTexture(0, nullptr);
  Quad(300, 0, 400, 100, 0xFF336699u);
  Read();
  EXPECT_EQ(At(350, 50), 0xFF336699u);
  GfxReleaseTexture(t);
}

TEST_F(GlPixels, AlphaTestGreaterThanOneDiscards) {
  GfxSetAlphaBlend(false);
  GfxSetAlphaTest(true);
  Quad(0, 0, 100, 100, 0x01FFFFFFu);  // alpha 1: not greater than 1
  Quad(100, 0, 200, 100, 0x02FFFFFFu);
  Read();
  EXPECT_EQ(At(50, 50), 0xFF000000u);
  EXPECT_EQ(At(150, 50), 0xFFFFFFFFu);
}

TEST_F(GlPixels, ScreenDepthTestKeepsTheNearer) {
  auto quadAt = [](float x, float z, uint32_t colour) {
    GfxScreenVertex v[4] = {{x + 50, 0, z, 1, colour, 0, 0},
                            {x + 50, 50, z, 1, colour, 0, 0},
                            {x, 50, z, 1, colour, 0, 0},
                            {x, 0, z, 1, colour, 0, 0}};
    GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
  };
  quadAt(0, 0.2f, 0xFFFF0000u);
  quadAt(0, 0.6f, 0xFF0000FFu);  // behind: hidden
  GfxSetDepthTest(false);
  quadAt(100, 0.2f, 0xFFFF0000u);
  quadAt(100, 0.6f, 0xFF0000FFu);  // no test: drawn over
  Read();
  EXPECT_EQ(At(25, 25), 0xFFFF0000u);
  EXPECT_EQ(At(125, 25), 0xFF0000FFu);
}

}  // namespace

namespace {

// Draws from memory are gathered while the state stays the same; what comes
// out must be what separate draws would give.
TEST_F(GlPixels, GatheredDrawsKeepTheirOrderAndWinding) {
  Quad(0, 0, 100, 100, 0xFFFF0000u);
  Quad(50, 0, 150, 100, 0xFF0000FFu);  // same state: over the red one
  GfxSetTexture(0, nullptr);
  Quad(100, 0, 200, 100, 0x8000FF00u);  // half green over both
  Read();
  EXPECT_EQ(At(25, 50), 0xFFFF0000u);
  EXPECT_EQ(At(75, 50), 0xFF0000FFu);
  EXPECT_CHANNEL(Green(At(125, 50)), 128);
  EXPECT_CHANNEL(Blue(At(125, 50)), 127);
  // A strip of two triangles: the second one's corners come in the other
  // order, and it must not be culled for it.
  GfxScreenVertex strip[4] = {{300, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
                              {400, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
                              {300, 100, 0, 1, 0xFFFFFFFFu, 0, 0},
                              {400, 100, 0, 1, 0xFFFFFFFFu, 0, 0}};
  GfxDrawUp(GFX_TRIANGLE_STRIP, 2, strip);
  GfxScreenVertex lines[3] = {{0, 200, 0, 1, 0xFFFFFF00u, 0, 0},
                              {100, 200, 0, 1, 0xFFFFFF00u, 0, 0},
                              {100, 300, 0, 1, 0xFFFFFF00u, 0, 0}};
  GfxDrawUp(GFX_LINE_STRIP, 2, lines);
  Read();
  EXPECT_EQ(At(310, 10), 0xFFFFFFFFu);
  EXPECT_EQ(At(390, 90), 0xFFFFFFFFu);
  EXPECT_EQ(At(50, 200), 0xFFFFFF00u);
  EXPECT_EQ(At(100, 250), 0xFFFFFF00u);
}

// A batch of many rectangles goes to the driver in several uploads (a driver
// thread records only small ones); every rectangle must land whole, in its
// own colour, wherever the uploads were cut.
TEST_F(GlPixels, ABatchOfManyUploadsComesOutWhole) {
  GfxSetTexture(0, nullptr);
  auto colour = [](int i) { return 0xFF000000u | ((static_cast<uint32_t>(i) * 2654435761u) >> 8); };
  for (int i = 0; i < 40 * 30; i++) {
    const float x = static_cast<float>(i % 40) * 16, y = static_cast<float>(i / 40) * 16;
    Quad(x, y, x + 16, y + 16, colour(i));
  }
  Read();
  int wrong = 0;
  for (int i = 0; i < 40 * 30; i++) {
    const int x = i % 40 * 16, y = i / 40 * 16;
    for (const auto& p : {std::pair{x, y}, std::pair{x + 8, y + 8}, std::pair{x + 15, y + 15}})
      if (At(p.first, p.second) != colour(i)) wrong++;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
