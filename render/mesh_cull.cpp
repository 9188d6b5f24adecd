#include "render/mesh_cull.h"

#include <cmath>
#include <cstring>

#include "platform/gfx.h"

namespace {

// The view volume of the last view and projection seen, as planes whose
// positive side is inside (x, y within +-w, z within 0..w of the clip space).
struct Frustum {
  Matrix view, projection;
  float planes[6][4];
  bool valid = false;
};
Frustum Cached;

void Update() {
  Matrix view, projection;
  GfxGetTransform(GFX_VIEW, &view);
  GfxGetTransform(GFX_PROJECTION, &projection);
  if (Cached.valid && memcmp(&view, &Cached.view, sizeof view) == 0 &&
      memcmp(&projection, &Cached.projection, sizeof projection) == 0)
    return;
  Cached.view = view;
  Cached.projection = projection;
  Cached.valid = true;
  Matrix m = MatrixMultiply(view, projection);
  // Clip coordinate j of a point p is p . column j.
  auto column = [&](int j, float out[4]) {
    for (int i = 0; i < 4; i++) out[i] = m.m[i][j];
  };
  float cx[4], cy[4], cz[4], cw[4];
  column(0, cx);
  column(1, cy);
  column(2, cz);
  column(3, cw);
  for (int i = 0; i < 4; i++) {
    Cached.planes[0][i] = cw[i] + cx[i];
    Cached.planes[1][i] = cw[i] - cx[i];
    Cached.planes[2][i] = cw[i] + cy[i];
    Cached.planes[3][i] = cw[i] - cy[i];
    Cached.planes[4][i] = cz[i];
    Cached.planes[5][i] = cw[i] - cz[i];
  }
  for (auto& p : Cached.planes) {
    float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (len > 0)
      for (float& v : p) v /= len;
  }
}

}  // namespace

MeshBounds MeshBoundsOf(const float* positions, int vertexCount, int strideFloats) {
  if (vertexCount <= 0) return {0, 0, 0, 0};
  float lo[3], hi[3];
  for (int k = 0; k < 3; k++) lo[k] = hi[k] = positions[k];
  for (int i = 1; i < vertexCount; i++)
    for (int k = 0; k < 3; k++) {
      float v = positions[i * strideFloats + k];
      if (v < lo[k]) lo[k] = v;
      if (v > hi[k]) hi[k] = v;
    }
  MeshBounds b = {(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f, 0};
  float r2 = 0;
  for (int i = 0; i < vertexCount; i++) {
    const float* p = positions + i * strideFloats;
    float dx = p[0] - b.x, dy = p[1] - b.y, dz = p[2] - b.z;
    float d2 = dx * dx + dy * dy + dz * dz;
    if (d2 > r2) r2 = d2;
  }
  // A little margin for the rounding of the transforms.
  b.radius = std::sqrt(r2) * 1.001f + 1e-4f;
  return b;
}

bool MeshMayBeSeen(const MeshBounds& b, const Matrix& world, float scale) {
  Update();
  Vector3 c = TransformPoint({b.x, b.y, b.z}, world);
  float r = b.radius * std::fabs(scale);
  for (const auto& p : Cached.planes) {
    float d = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
    if (d < -r) return false;  // a distance that is not a number never leaves a mesh out
  }
  return true;
}

float MeshPixelsPerUnit(const MeshBounds& b, const Matrix& world, float scale) {
  Update();
  Vector3 c = TransformPoint(TransformPoint({b.x, b.y, b.z}, world), Cached.view);
  float nearest = c.z - b.radius * std::fabs(scale);
  // Half the 480 lines over the tangent of half the field of view.
  float focal = std::fabs(Cached.projection.m[1][1]) * 240.0f;
  if (!(nearest > 0.05f)) return 1e30f;  // at or behind the eye, or not a number
  return focal / nearest;
}
