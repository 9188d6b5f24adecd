// The GL device's scaling pass from the back buffer into the window.
#pragma once

// The program and sampler of the pass, on the current context; false when
// they cannot be built (the pass then falls back to a blit).
bool GfxGlCreatePresent();
void GfxGlDestroyPresent();
// Draws the whole back buffer into the rectangle (x, y, w, h) of the bound
// draw framebuffer, GL's rows (y from the bottom); `smooth` filters linearly,
// else each window pixel shows the texel under its centre.
void GfxGlDrawPicture(int x, int y, int w, int h, bool smooth);
