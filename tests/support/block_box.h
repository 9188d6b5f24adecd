// A block built from an axis-aligned box, for the tests and benchmarks that
// make their own maps.
#pragma once
#include "world/blockmap.h"

// An axis-aligned box in world units.  Corners 0..3 are the top, 4..7 the
// bottom under them, ordered so that every face's normal points out.
inline Block Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  Block b{};
  const float xs[4] = {x0, x1, x1, x0};
  const float zs[4] = {z0, z0, z1, z1};
  for (int c = 0; c < 4; c++) {
    b.x[c] = b.x[c + 4] = xs[c] * 10.0f;
    b.z[c] = b.z[c + 4] = zs[c] * 10.0f;
    b.y[c] = y1 * 10.0f;
    b.y[c + 4] = y0 * 10.0f;
  }
  return b;
}
