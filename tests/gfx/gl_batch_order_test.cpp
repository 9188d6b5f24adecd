// Draws from memory may join an earlier batch of their state past draws of
// other states, but only past draws that cannot touch the same pixels: where
// two translucent draws overlap, the later one must still end up on top.
#include "gl_fixture.h"

namespace {

class GlBatchOrder : public GlPixels {
 protected:
  void SetUp() override {
    GlPixels::SetUp();
    GfxSetDepthTest(false);
    GfxSetDepthWrite(false);
    red_ = Solid(0x80FF0000u);  // both half see-through
    green_ = Solid(0x8000FF00u);
  }
  void TearDown() override {
    GfxSetTexture(0, nullptr);
    GfxReleaseTexture(red_);
    GfxReleaseTexture(green_);
  }
  static void ScreenQuad(GfxTexture t, float x1, float y1, float x2, float y2) {
    GfxSetTexture(0, t);
    GfxScreenVertex v[4] = {{x2, y1, 0, 1, 0xFFFFFFFFu, 1, 0},
                            {x2, y2, 0, 1, 0xFFFFFFFFu, 1, 1},
                            {x1, y2, 0, 1, 0xFFFFFFFFu, 0, 1},
                            {x1, y1, 0, 1, 0xFFFFFFFFu, 0, 0}};
    GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
  }
  // A world quad through four corners, clockwise as seen.
  static void WorldQuad(GfxTexture t, const float (&c)[4][3]) {
    GfxSetTexture(0, t);
    GfxMapVertex v[4];
    for (int i = 0; i < 4; i++) v[i] = {c[i][0], c[i][1], c[i][2], 0xFFFFFFFFu, 0, 0};
    GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
  }
  // Half green over half red over black, and the other way round.
  static void ExpectGreenOverRed(uint32_t c) {
    EXPECT_CHANNEL(Red(c), 64);
    EXPECT_CHANNEL(Green(c), 128);
  }
  static void ExpectRedOverGreen(uint32_t c) {
    EXPECT_CHANNEL(Red(c), 128);
    EXPECT_CHANNEL(Green(c), 64);
  }
  GfxTexture red_ = nullptr, green_ = nullptr;
};

TEST_F(GlBatchOrder, OverlappingDrawsKeepTheirOrderAndApartOnesMayRegroup) {
  ScreenQuad(red_, 100, 100, 200, 200);
  ScreenQuad(green_, 150, 100, 250, 200);  // over the first
  ScreenQuad(red_, 225, 100, 300, 200);    // over the green: may not go back to the first
  ScreenQuad(red_, 400, 100, 450, 200);    // touches nothing drawn since the first
  ScreenQuad(green_, 290, 150, 420, 160);  // over the last two reds
  Read();
  EXPECT_CHANNEL(Red(At(120, 150)), 128);
  ExpectGreenOverRed(At(175, 150));
  ExpectRedOverGreen(At(240, 150));
  EXPECT_CHANNEL(Green(At(275, 150)), 0);
  ExpectGreenOverRed(At(295, 155));
  ExpectGreenOverRed(At(410, 155));
  EXPECT_CHANNEL(Green(At(425, 120)), 0);
}

TEST_F(GlBatchOrder, ADrawReachingBehindTheEyeMayCoverAnyPixel) {
  GfxSetVertexFormat(GFX_VERTEX_MAP);
  GfxSetCullMode(GFX_CULL_NONE);
  LookAlongZ();
  const float far[4][3] = {{-0.5f, 3.5f, 10}, {0.5f, 3.5f, 10}, {0.5f, 2.5f, 10}, {-0.5f, 2.5f, 10}};
  // A floor from behind the eye to well ahead: the lower half of the screen.
  const float floor[4][3] = {{-8, -1, 20}, {8, -1, 20}, {8, -1, -5}, {-8, -1, -5}};
  const float low[4][3] = {{-0.2f, -0.4f, 3}, {0.2f, -0.4f, 3}, {0.2f, -0.8f, 3}, {-0.2f, -0.8f, 3}};
  WorldQuad(red_, far);
  WorldQuad(green_, floor);
  WorldQuad(red_, low);  // over the floor, though none of the floor's corners is near it on screen
  Read();
  ExpectRedOverGreen(At(320, 240 + 90));
  EXPECT_CHANNEL(Red(At(320, 240 - 113)), 128);
}

}  // namespace
