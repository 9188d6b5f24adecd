// The 640 x 480 back buffer presented into windows of other sizes: where the
// picture lands, the black bars round it, crisp whole multiples, the cursor
// mapped both ways, and drawing that still fills the back buffer afterwards.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gl_fixture.h"
#include "platform/present_rect.h"

namespace {

constexpr uint32_t Grey = 0xFF404040u, Black = 0xFF000000u;
// The corner markers: red, green, blue, white.
constexpr uint32_t TopLeft = 0xFFFF0000u, TopRight = 0xFF00FF00u, BottomLeft = 0xFF0000FFu,
                   BottomRight = 0xFFFFFFFFu;

// Grey with an 8 x 8 marker in each corner of the 640 x 480 picture.
void DrawMarkers() {
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, Grey, 1.0f);
  Quad(0, 0, 8, 8, TopLeft);
  Quad(632, 0, 640, 8, TopRight);
  Quad(0, 472, 8, 480, BottomLeft);
  Quad(632, 472, 640, 480, BottomRight);
}

struct Window {
  int w, h;
  PresentScale scale;
  PresentRect expected;
};

const Window Windows[] = {
    {1920, 1080, PRESENT_SMOOTH, {240, 0, 1440, 1080}},  // 2.25 x, 240-pixel bars
    {1000, 1000, PRESENT_SMOOTH, {0, 125, 1000, 750}},
    {641, 481, PRESENT_SMOOTH, {0, 0, 641, 480}},
    {1920, 1080, PRESENT_INTEGER, {320, 60, 1280, 960}},  // 2 x
    {1000, 1000, PRESENT_INTEGER, {180, 260, 640, 480}},  // 1 x
    {600, 400, PRESENT_INTEGER, {33, 0, 533, 400}},       // not even 1 x: fits smooth
};

class PresentScaling : public GlPixels {
 protected:
  void TearDown() override { SetPresentScale(PRESENT_SMOOTH); }
  // Presents into a w x h window and keeps what it shows.
  void Present(int w, int h) {
    w_ = w;
    shown_.assign(static_cast<size_t>(w) * h, 0);
    ASSERT_TRUE(GfxPresentInto(w, h, shown_.data()));
  }
  uint32_t Shown(int x, int y) const { return shown_[static_cast<size_t>(y) * w_ + x]; }

 private:
  int w_ = 0;
  std::vector<uint32_t> shown_;
};

TEST(PresentRectangle, FitsWithTheAspectKept) {
  for (const Window& c : Windows) {
    const PresentRect r = FitBackBuffer(c.w, c.h, c.scale);
    EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h << " scale " << c.scale;
    EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h << " scale " << c.scale;
    EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h << " scale " << c.scale;
    EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h << " scale " << c.scale;
  }
  EXPECT_EQ(FitBackBuffer(0, 480, PRESENT_SMOOTH).w, 0);  // a window being made
}

TEST(PresentRectangle, CursorMapsBothWaysAtEverySize) {
  struct Point {
    int x, y;
  } const points[] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}, {17, 333}};
  for (const Window& c : Windows) {
    const PresentRect r = FitBackBuffer(c.w, c.h, c.scale);
    for (const Point& p : points) {
      int wx = 0, wy = 0, x = -1, y = -1;
      BackBufferToWindow(r, p.x, p.y, &wx, &wy);
      EXPECT_GE(wx, r.x);
      EXPECT_LT(wx, r.x + r.w);
      EXPECT_GE(wy, r.y);
      EXPECT_LT(wy, r.y + r.h);
      WindowToBackBuffer(r, wx, wy, &x, &y);
      if (r.w >= 640) {  // shrunk, several pixels share one window pixel
        EXPECT_EQ(x, p.x) << c.w << "x" << c.h << " at " << p.x << "," << p.y;
        EXPECT_EQ(y, p.y) << c.w << "x" << c.h << " at " << p.x << "," << p.y;
      }
    }
    // The window's corners: on a bar the cursor stops at the picture's edge.
    int x = -1, y = -1;
    WindowToBackBuffer(r, 0, 0, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    WindowToBackBuffer(r, c.w - 1, c.h - 1, &x, &y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
  }
  // 2.25 x across a 1920 x 1080 screen: the window's centre is the picture's.
  int x = 0, y = 0;
  WindowToBackBuffer(FitBackBuffer(1920, 1080, PRESENT_SMOOTH), 960, 540, &x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  WindowToBackBuffer(FitBackBuffer(1920, 1080, PRESENT_SMOOTH), 240 + 675, 405, &x, &y);
  EXPECT_EQ(x, 300);  // 675 / 2.25
  EXPECT_EQ(y, 180);
}

TEST_F(PresentScaling, CornerMarkersLandWhereTheScalingPutsThem) {
  for (const Window& c : Windows) {
    SetPresentScale(c.scale);
    DrawMarkers();
    Present(c.w, c.h);
    const PresentRect& r = c.expected;
    const int left = r.x, top = r.y, right = r.x + r.w - 1, bottom = r.y + r.h - 1;
    const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h);
    // Two window pixels inside each corner, clear of any blending at the edge.
    EXPECT_EQ(Shown(left + 2, top + 2), TopLeft) << where;
    EXPECT_EQ(Shown(right - 2, top + 2), TopRight) << where;
    EXPECT_EQ(Shown(left + 2, bottom - 2), BottomLeft) << where;
    EXPECT_EQ(Shown(right - 2, bottom - 2), BottomRight) << where;
    EXPECT_EQ(Shown(r.x + r.w / 2, r.y + r.h / 2), Grey) << where;
    // Black bars where the picture is not.
    if (left > 0) { EXPECT_EQ(Shown(left - 1, top + 2), Black) << where; }
    if (right < c.w - 1) { EXPECT_EQ(Shown(right + 1, bottom - 2), Black) << where; }
    if (top > 0) { EXPECT_EQ(Shown(left + 2, top - 1), Black) << where; }
    if (bottom < c.h - 1) { EXPECT_EQ(Shown(right - 2, bottom + 1), Black) << where; }
    EXPECT_EQ(Shown(0, c.h - 1) == Black, left > 0 || bottom < c.h - 1) << where;
  }
}

TEST_F(PresentScaling, WholeMultiplesAreCrispToTheEdge) {
  SetPresentScale(PRESENT_INTEGER);
  DrawMarkers();
  Present(1920, 1080);
  // 2 x with nearest filtering: the marker's 8 pixels are exactly 16, no blur.
  EXPECT_EQ(Shown(320, 60), TopLeft);
  EXPECT_EQ(Shown(335, 75), TopLeft);
  EXPECT_EQ(Shown(336, 60), Grey);
  EXPECT_EQ(Shown(319, 60), Black);
  EXPECT_EQ(Shown(1599, 1019), BottomRight);
  EXPECT_EQ(Shown(1600, 1019), Black);
}

// A picture where almost no pixel matches its neighbours: a point-filtered
// texture of random colours laid texel for pixel over the back buffer.
void DrawNoise() {
  constexpr int W = 1024, H = 512;
  std::vector<uint32_t> noise(static_cast<size_t>(W) * H);
  uint32_t x = 2463534242u;
  for (uint32_t& p : noise) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    p = 0xFF000000u | (x & 0xFFFFFFu);
  }
  GfxTexture t = GfxCreateTexture(W, H, 1, noise.data());
  ASSERT_NE(t, nullptr);
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, Grey, 1.0f);
  GfxSetTexture(0, t);
  GfxSetTextureFilter(GFX_FILTER_POINT, GFX_FILTER_POINT, GFX_FILTER_NONE);
  Quad(0, 0, W, H, 0xFFFFFFFFu);
  GfxSetTexture(0, nullptr);
  GfxReleaseTexture(t);
}

TEST_F(PresentScaling, WholeMultiplesShowEveryPixelAsAnExactBlock) {
  DrawNoise();
  Read();
  int alike = 0;
  for (int x = 1; x < 640; x++) alike += At(x, 100) == At(x - 1, 100);
  ASSERT_LT(alike, 10) << "the picture is not noise";
  struct Case {
    int w, h;
    PresentScale scale;
  } const cases[] = {
      {640, 480, PRESENT_SMOOTH},     // 1 x, no bars
      {1280, 960, PRESENT_SMOOTH},    // 2 x: smooth fits it exactly
      {1920, 1080, PRESENT_INTEGER},  // 2 x between bars
      {2000, 1500, PRESENT_INTEGER},  // 3 x, bars on every side
      {700, 500, PRESENT_INTEGER},    // 1 x, off centre by odd amounts
  };
  for (const Case& c : cases) {
    SetPresentScale(c.scale);
    Present(c.w, c.h);
    const PresentRect r = FitBackBuffer(c.w, c.h, c.scale);
    ASSERT_TRUE(PresentIsWholeMultiple(r));
    const int k = r.w / 640;
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        const uint32_t expected = inside ? At((x - r.x) / k, (y - r.y) / k) : Black;
        if (Shown(x, y) == expected) continue;
        if (wrong++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << ": first at " << firstX << "," << firstY;
  }
}

// Between whole multiples the picture is filtered: every window pixel is the
// bilinear mix of the four texels round its centre, edges clamped.  The
// driver may weigh them with eight-bit fractions, which moves a channel by a
// few steps on a picture as harsh as noise; a wrong texel, a half-texel shift
// or a nearest sampler moves it by far more.
TEST_F(PresentScaling, SmoothScalingMixesTheFourNearestTexels) {
  DrawNoise();
  Read();
  const Window sizes[] = {Windows[0], Windows[1], Windows[2]};
  for (const Window& c : sizes) {
    Present(c.w, c.h);
    const PresentRect r = FitBackBuffer(c.w, c.h, c.scale);
    ASSERT_FALSE(PresentIsWholeMultiple(r));
    int worst = 0, far = 0;
    for (int y = r.y; y < r.y + r.h; y++)
      for (int x = r.x; x < r.x + r.w; x++) {
        const float px = (x - r.x + 0.5f) * 640.0f / r.w - 0.5f;
        const float py = (y - r.y + 0.5f) * 480.0f / r.h - 0.5f;
        const int x0 = static_cast<int>(std::floor(px)), y0 = static_cast<int>(std::floor(py));
        const float fx = px - x0, fy = py - y0;
        auto texel = [&](int tx, int ty, int shift) {
          tx = std::clamp(tx, 0, 639);
          ty = std::clamp(ty, 0, 479);
          return static_cast<float>((At(tx, ty) >> shift) & 255u);
        };
        for (int shift = 0; shift < 24; shift += 8) {
          const float top = texel(x0, y0, shift) * (1 - fx) + texel(x0 + 1, y0, shift) * fx;
          const float bottom =
              texel(x0, y0 + 1, shift) * (1 - fx) + texel(x0 + 1, y0 + 1, shift) * fx;
          const float expected = top * (1 - fy) + bottom * fy;
          const int got = static_cast<int>((Shown(x, y) >> shift) & 255u);
          const int off = static_cast<int>(std::fabs(got - expected) + 0.5f);
          worst = std::max(worst, off);
          far += off > 4;
        }
      }
    EXPECT_LE(worst, 4) << c.w << "x" << c.h;
    EXPECT_EQ(far, 0) << c.w << "x" << c.h;
  }
}

TEST_F(PresentScaling, DrawingAfterAPresentStillFillsTheBackBuffer) {
  // Presenting binds a window-sized target; the back buffer must get its own
  // viewport back, or a big window would draw only part of the next frame.
  DrawMarkers();
  Present(1920, 1080);
  DrawMarkers();
  Read();
  EXPECT_EQ(At(1, 1), TopLeft);
  EXPECT_EQ(At(638, 1), TopRight);
  EXPECT_EQ(At(1, 478), BottomLeft);
  EXPECT_EQ(At(638, 478), BottomRight);
  EXPECT_EQ(At(320, 240), Grey);
}

}  // namespace
