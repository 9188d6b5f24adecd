// The CPU back-face rule against the screen: for random triangles and
// cameras, a dropped triangle must have the culled winding once projected.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gfx_facing.h"

namespace {

struct Corner {
  float x, y, z;
};

// A small generator of our own, so the cases are the same on every run.
struct Rng {
  uint32_t s;
  float Next(float lo, float hi) {
    s = s * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(s >> 8) / 16777216.0f;
  }
};

Matrix Camera(Rng& r) {
  Vector3 eye = {r.Next(-5, 5), r.Next(-5, 5), r.Next(-5, 5)};
  Matrix view = MatrixLookAtLH(eye, {0, 0, 0}, {0, 1, 0});
  Matrix proj = MatrixPerspectiveFovLH(1.13f, 1.3333334f, 0.1f, 80.0f);
  Matrix world = MatrixMultiply(MatrixRotationYawPitchRoll(r.Next(-3, 3), r.Next(-3, 3), 0),
                                MatrixScaling(r.Next(0.5f, 2), r.Next(0.5f, 2), r.Next(0.5f, 2)));
  return MatrixMultiply(MatrixMultiply(world, view), proj);
}

// Twice the signed area on screen (y up, counter-clockwise positive), when
// all three corners are in front of the eye.
bool ScreenArea(const Matrix& t, const Corner* c, double* area) {
  double sx[3], sy[3];
  for (int i = 0; i < 3; i++) {
    double x = c[i].x * t.m[0][0] + c[i].y * t.m[1][0] + c[i].z * t.m[2][0] + t.m[3][0];
    double y = c[i].x * t.m[0][1] + c[i].y * t.m[1][1] + c[i].z * t.m[2][1] + t.m[3][1];
    double cw = c[i].x * t.m[0][3] + c[i].y * t.m[1][3] + c[i].z * t.m[2][3] + t.m[3][3];
    if (cw <= 0.01) return false;
    sx[i] = x / cw;
    sy[i] = y / cw;
  }
  *area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
  return true;
}

TEST(Facing, DroppedTrianglesHaveTheCulledWindingOnScreen) {
  Rng r{12345};
  int dropped = 0, kept = 0, frontKept = 0;
  for (int round = 0; round < 200; round++) {
    Matrix t = Camera(r);
    GfxFacingEye eye = GfxFacingEyeOf(t);
    std::vector<Corner> corners(300);
    for (Corner& c : corners) c = {r.Next(-1, 1), r.Next(-1, 1), r.Next(-1, 1)};
    std::vector<uint32_t> indices(300);
    for (uint32_t i = 0; i < 300; i++) indices[i] = i;
    for (GfxCull cull : {GFX_CULL_CCW, GFX_CULL_CW}) {
      std::vector<uint32_t> out(300);
      int n = GfxKeepFacing(eye, cull, reinterpret_cast<const uint8_t*>(corners.data()),
                            sizeof(Corner), 300, indices.data(), 300, out.data());
      std::vector<bool> keep(100, false);
      for (int i = 0; i < n; i += 3) keep[out[i] / 3] = true;
      for (int k = 0; k < 100; k++) {
        double area;
        if (!ScreenArea(t, &corners[k * 3], &area)) continue;
        bool culledWinding = cull == GFX_CULL_CCW ? area > 0 : area < 0;
        if (!keep[k]) {
          EXPECT_TRUE(culledWinding) << "round " << round << " triangle " << k;
          dropped++;
        } else {
          kept++;
          if (!culledWinding) frontKept++;
        }
      }
    }
  }
  // Nearly every back face goes, and every front face stays.
  EXPECT_GT(dropped, 10 * (kept - frontKept));
  EXPECT_GT(frontKept, 1000);
}

TEST(Facing, KeepsWhatItCannotDecide) {
  Matrix t = MatrixMultiply(MatrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0}),
                            MatrixPerspectiveFovLH(1.13f, 1.3333334f, 0.1f, 80.0f));
  GfxFacingEye eye = GfxFacingEyeOf(t);
  const Corner corners[] = {
      {-1, 1, 0}, {1, 1, 0},  {1, -1, 0},  // clockwise from the eye: kept
      {-1, 1, 0}, {1, -1, 0}, {1, 1, 0},   // counter-clockwise: dropped under CCW culling
      {0, 0, 0},  {0, 1, 1},  {0, -1, 2},  // in the plane x = 0, seen edge-on: kept
  };
  struct Case {
    const char* what;
    GfxCull cull;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> kept;
  };
  const Case cases[] = {
      {"front stays, back goes", GFX_CULL_CCW, {0, 1, 2, 3, 4, 5}, {0, 1, 2}},
      {"the other winding culled", GFX_CULL_CW, {0, 1, 2, 3, 4, 5}, {3, 4, 5}},
      {"no culling keeps all", GFX_CULL_NONE, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
      {"edge-on stays", GFX_CULL_CCW, {6, 7, 8}, {6, 7, 8}},
      {"an index past the vertices stays", GFX_CULL_CCW, {3, 4, 99}, {3, 4, 99}},
      {"a partial triangle is not read", GFX_CULL_CCW, {0, 1, 2, 3, 4}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> out(c.indices.size() + 3);
    int n = GfxKeepFacing(eye, c.cull, reinterpret_cast<const uint8_t*>(corners), sizeof(Corner), 9,
                          c.indices.data(), static_cast<int>(c.indices.size()), out.data());
    out.resize(n);
    EXPECT_EQ(out, c.kept) << c.what;
  }
}

}  // namespace
