/*
 * Fits the back buffer into a window and maps points both ways through the resulting rectangle.
 * FitBackBuffer makes the PresentRect, and both mappings must be given the one the picture is
 * drawn with, or clicks drift from the image. The scale mode is shared state, used by callers that
 * pass none.
 */
#include "platform/present_rect.h"

#include "platform/gfx.h"

namespace {

PresentScale Scale = PRESENT_SMOOTH;
constexpr int BW = GfxBackBufferWidth, BH = GfxBackBufferHeight;

}  // namespace

void SetPresentScale(PresentScale scale) { Scale = scale; }
PresentScale GetPresentScale() { return Scale; }

PresentRect FitBackBuffer(int windowW, int windowH, PresentScale scale) {
  if (windowW <= 0 || windowH <= 0) return {0, 0, 0, 0};
  int w, h;
  // The tighter side decides: 1920 x 1080 allows 3 across and 2 down, so 2 copies, 1280 x 960.
  const int whole = windowW / BW < windowH / BH ? windowW / BW : windowH / BH;
  if (scale == PRESENT_INTEGER && whole >= 1) {
    w = BW * whole;
    h = BH * whole;
  } else if (static_cast<long long>(windowW) * BH <= static_cast<long long>(windowH) * BW) {
    // Integer sums, so 1920 x 1080 gives exactly 1440 x 1080 with no float slip.
    w = windowW;
    h = static_cast<int>(static_cast<long long>(windowW) * BH / BW);
  } else {
    h = windowH;
    w = static_cast<int>(static_cast<long long>(windowH) * BW / BH);
  }
  return {(windowW - w) / 2, (windowH - h) / 2, w, h};
}

bool PresentIsWholeMultiple(const PresentRect& r) {
  return r.w > 0 && r.w % BW == 0 && r.h == r.w / BW * BH;
}

void WindowToBackBuffer(const PresentRect& r, int wx, int wy, int* x, int* y) {
  // FitBackBuffer gives an empty rectangle for an empty window; dividing by it must be avoided.
  if (r.w <= 0 || r.h <= 0) {
    *x = *y = 0;
    return;
  }
  // The centre of the window pixel decides; anything left of or above the
  // picture clamps to 0 whichever way it rounds.
  long long fx = (2LL * (wx - r.x) + 1) * BW / (2LL * r.w);
  long long fy = (2LL * (wy - r.y) + 1) * BH / (2LL * r.h);
  *x = static_cast<int>(fx < 0 ? 0 : fx > BW - 1 ? BW - 1 : fx);
  *y = static_cast<int>(fy < 0 ? 0 : fy > BH - 1 ? BH - 1 : fy);
}

// Does not clamp: a point outside the back buffer lands outside the picture.
void BackBufferToWindow(const PresentRect& r, int x, int y, int* wx, int* wy) {
  *wx = r.x + static_cast<int>((2LL * x + 1) * r.w / (2LL * BW));
  *wy = r.y + static_cast<int>((2LL * y + 1) * r.h / (2LL * BH));
}
