// Where the 640 x 480 back buffer lands in a window of any size: the largest
// rectangle that fits with its aspect kept (black bars round it), or with
// integer scaling the largest whole multiple that fits.  The present and the
// pointer both go through it, so a click lands on what the player sees.
#pragma once

enum PresentScale { PRESENT_SMOOTH = 0, PRESENT_INTEGER = 1 };

struct PresentRect {
  int x, y;  // top-left corner in window pixels, top row first
  int w, h;
};

// The scaling every present and pointer mapping uses; smooth until set.
void SetPresentScale(PresentScale scale);
PresentScale GetPresentScale();

// The rectangle for a window of w x h pixels.  Integer scaling falls back to
// the smooth fit when not even one whole copy fits.
PresentRect FitBackBuffer(int windowW, int windowH, PresentScale scale);
inline PresentRect FitBackBuffer(int windowW, int windowH) {
  return FitBackBuffer(windowW, windowH, GetPresentScale());
}
// True when the picture is a whole multiple of the back buffer (drawn with
// nearest filtering, crisp).
bool PresentIsWholeMultiple(const PresentRect& r);

// A window pixel to a back-buffer pixel, clamped to 0..639 x 0..479 (a
// point on a bar lands on the nearest edge).
void WindowToBackBuffer(const PresentRect& r, int wx, int wy, int* x, int* y);
// A back-buffer pixel to the window pixel that holds its centre.
void BackBufferToWindow(const PresentRect& r, int x, int y, int* wx, int* wy);
