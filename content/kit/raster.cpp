/*
 * Projects all vertices once, then fills each front-facing triangle by testing the pixels of its
 * bounding box. Colour and depth persist in the canvas, so several calls build up one scene with
 * correct overlap. The picture size comes from the canvas, not from the view.
 */
#include "kit/raster.h"

#include <algorithm>
#include <cmath>

namespace kit {

void Render(Canvas& cv, const View& view, const Mesh& m, const Xform& place, float scale, const Image* tex,
            float brightness) {
  Vec3 f = Normalize(view.target - view.eye);
  Vec3 r = Normalize(Cross(Vec3{0, 1, 0}, f));  // left-handed: right = up x forward
  Vec3 u = Cross(f, r);
  int W = cv.color.w, H = cv.color.h;
  // Focal length in pixels: a height of 256 and fovY of 0.9 give about 265. Both axes use it, so
  // pixels are square.
  float focal = 0.5f * float(H) / std::tan(view.fovY * 0.5f);
  struct SV {
    float x, y, z;
    float u, v;
  };
  std::vector<SV> sv(m.verts.size());
  for (size_t i = 0; i < m.verts.size(); i++) {
    Vec3 p = place * (m.verts[i].p * scale) - view.eye;
    float cz = Dot(p, f);
    float cx = Dot(p, r), cy = Dot(p, u);
    // At or behind the eye x and y are meaningless; the stored cz lets the triangle loop reject
    // them.
    sv[i] = {W * 0.5f + cx / cz * focal, H * 0.5f - cy / cz * focal, cz, m.verts[i].u, m.verts[i].v};
  }
  for (auto& t : m.tris) {
    SV a = sv[size_t(t[0])], b = sv[size_t(t[1])], c = sv[size_t(t[2])];
    // There is no clipping: one vertex nearer than 0.05 drops the whole triangle.
    if (a.z < 0.05f || b.z < 0.05f || c.z < 0.05f) continue;
    float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // Screen y grows downwards: clockwise on screen is a positive area here.
    if (area <= 0) continue;
    int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(W - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(H - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) {
        float px = x + 0.5f, py = y + 0.5f;
        // Each weight is the share of the area opposite its corner, so a negative one means the
        // pixel centre lies outside.
        float w0 = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
        float w1 = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // Perspective-correct interpolation.
        float iz = w0 / a.z + w1 / b.z + w2 / c.z;
        // 1/z is linear on screen, z is not: halfway between depths 1 and 3 this gives 1.5, not 2.
        float z = 1 / iz;
        size_t i = size_t(y) * W + x;
        if (z >= cv.depth[i]) continue;
        cv.depth[i] = z;
        float tu = (w0 * a.u / a.z + w1 * b.u / b.z + w2 * c.u / c.z) * z;
        float tv = (w0 * a.v / a.z + w1 * b.v / b.z + w2 * c.v / c.z) * z;
        Rgba col = tex ? tex->SampleWrap(tu * tex->w, tv * tex->h) : Rgba{0.8f, 0.8f, 0.8f, 1};
        cv.color.at(x, y) = Rgba{col.r * brightness, col.g * brightness, col.b * brightness, 1};
      }
  }
}

}  // namespace kit
