#include "platform/gfx_facing.h"

#include <cstring>

namespace {

// Determinant of rows a, b, c of the transform, taking only the columns that
// give clip x, y and w.
double Minor(const Matrix& t, int a, int b, int c) {
  auto at = [&t](int row, int col) { return static_cast<double>(t.m[row][col == 2 ? 3 : col]); };
  return at(a, 0) * (at(b, 1) * at(c, 2) - at(b, 2) * at(c, 1)) -
         at(a, 1) * (at(b, 0) * at(c, 2) - at(b, 2) * at(c, 0)) +
         at(a, 2) * (at(b, 0) * at(c, 1) - at(b, 1) * at(c, 0));
}

struct Vec {
  float x, y, z;
};

Vec Corner(const uint8_t* vertices, int stride, uint32_t index) {
  Vec v;
  memcpy(&v, vertices + static_cast<size_t>(index) * stride, sizeof v);
  return v;
}

}  // namespace

// The signed screen area of a triangle has the sign of the determinant of its
// corners' clip (x, y, w), whatever their w (a clipped piece keeps the sign of
// its triangle).  Expanding that determinant over the model-space corners
// gives n . (eye.xyz + eye.w p0), n the plane normal (p1 - p0) x (p2 - p0).
GfxFacingEye GfxFacingEyeOf(const Matrix& t) {
  return {static_cast<float>(Minor(t, 1, 2, 3)), static_cast<float>(-Minor(t, 0, 2, 3)),
          static_cast<float>(Minor(t, 0, 1, 3)), static_cast<float>(Minor(t, 0, 1, 2))};
}

int GfxKeepFacing(const GfxFacingEye& eye, GfxCull cull, const uint8_t* vertices, int stride,
                  uint32_t vertexCount, const uint32_t* indices, int indexCount, uint32_t* out) {
  int kept = 0;
  // Counter-clockwise on screen is a positive area.
  float away = cull == GFX_CULL_CCW ? 1.0f : (cull == GFX_CULL_CW ? -1.0f : 0.0f);
  for (int i = 0; i + 2 < indexCount; i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    bool drop = false;
    if (away != 0 && a < vertexCount && b < vertexCount && c < vertexCount) {
      Vec p = Corner(vertices, stride, a), q = Corner(vertices, stride, b),
          r = Corner(vertices, stride, c);
      float ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
      float vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
      float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
      float ex = eye.x + eye.w * p.x, ey = eye.y + eye.w * p.y, ez = eye.z + eye.w * p.z;
      float side = (nx * ex + ny * ey + nz * ez) * away;
      // Only a clear answer drops a triangle: within rounding of edge-on it stays.
      float nn = nx * nx + ny * ny + nz * nz, ee = ex * ex + ey * ey + ez * ez;
      drop = side > 0 && side * side > 1e-6f * nn * ee;
    }
    if (drop) continue;
    out[kept] = a;
    out[kept + 1] = b;
    out[kept + 2] = c;
    kept += 3;
  }
  return kept;
}
