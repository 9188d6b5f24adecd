#include "platform/mesh_levels.h"

#include <algorithm>
#include <cmath>

#include "platform/mesh_simplify.h"

namespace {

const float* At(const float* base, size_t v, size_t stride) {
  return reinterpret_cast<const float*>(reinterpret_cast<const char*>(base) + v * stride);
}

// The point nearest to p on the segment or triangle, as the offset from p.
struct Offset {
  double d[5];
  double Length2() const {
    double s = 0;
    for (double x : d) s += x * x;
    return s;
  }
};

Offset ToSegment(const float* p, const float* a, const float* b) {
  double ab2 = 0, ap = 0;
  for (int i = 0; i < 5; i++) {
    double e = double(b[i]) - a[i];
    ab2 += e * e;
    ap += (double(p[i]) - a[i]) * e;
  }
  double t = ab2 > 0 ? std::clamp(ap / ab2, 0.0, 1.0) : 0.0;
  Offset o;
  for (int i = 0; i < 5; i++) o.d[i] = a[i] + t * (double(b[i]) - a[i]) - p[i];
  return o;
}

Offset ToTriangle(const float* p, const float* a, const float* b, const float* c) {
  double e1[5], e2[5], ap[5];
  double g11 = 0, g12 = 0, g22 = 0, r1 = 0, r2 = 0;
  for (int i = 0; i < 5; i++) {
    e1[i] = double(b[i]) - a[i];
    e2[i] = double(c[i]) - a[i];
    ap[i] = double(p[i]) - a[i];
    g11 += e1[i] * e1[i], g12 += e1[i] * e2[i], g22 += e2[i] * e2[i];
    r1 += ap[i] * e1[i], r2 += ap[i] * e2[i];
  }
  double det = g11 * g22 - g12 * g12;
  if (det > 1e-30 * (g11 * g22 + 1e-30)) {
    double s = (r1 * g22 - r2 * g12) / det, t = (r2 * g11 - r1 * g12) / det;
    if (s >= 0 && t >= 0 && s + t <= 1) {
      Offset o;
      for (int i = 0; i < 5; i++) o.d[i] = a[i] + s * e1[i] + t * e2[i] - p[i];
      return o;
    }
  }
  Offset best = ToSegment(p, a, b);
  for (const Offset& o : {ToSegment(p, b, c), ToSegment(p, c, a)})
    if (o.Length2() < best.Length2()) best = o;
  return best;
}

struct Measured {
  float error, slide;
};

// How far the full mesh's vertices lie from a copy, in space and picture
// together: each vertex against the triangles round the vertex that stands
// in for it there (itself when kept, perhaps moved; else the one it was
// moved onto: the part of the copy that took its place).
Measured Measure(const std::vector<MeshPoint5>& pts, const std::vector<uint8_t>& used,
                 const std::vector<uint32_t>& into, const std::vector<float>& pruned,
                 const MeshCollapseStep& step) {
  const std::vector<uint32_t>& level = step.indices;
  const std::vector<MeshPoint5>& at = step.points;
  const size_t n = pts.size();
  std::vector<uint8_t> kept(n, 0);
  for (uint32_t v : level) kept[v] = 1;
  std::vector<uint32_t> first(n + 1, 0), ring(level.size());
  for (uint32_t v : level) first[v + 1]++;
  for (size_t v = 0; v < n; v++) first[v + 1] += first[v];
  std::vector<uint32_t> fill(first.begin(), first.end() - 1);
  for (size_t i = 0; i < level.size(); i++) ring[fill[level[i]]++] = static_cast<uint32_t>(i / 3);
  Measured m{0, 0};
  for (size_t v = 0; v < n; v++) {
    if (!used[v]) continue;
    // Moves happen in order, so the first kept vertex on the chain is the one
    // that stood in for v when this copy was taken.
    uint32_t r = static_cast<uint32_t>(v);
    while (!kept[r] && into[r] != r) r = into[r];
    if (!kept[r]) {
      // A part that went as a whole strays at most by its size; a vertex
      // whose triangles all closed up is not drawn at all.
      m.error = std::max(m.error, pruned[r]);
      continue;
    }
    double best = INFINITY, slide = 0;
    for (uint32_t k = first[r]; k < first[r + 1]; k++) {
      const uint32_t* t = &level[size_t(ring[k]) * 3];
      Offset o = ToTriangle(pts[v].p, at[t[0]].p, at[t[1]].p, at[t[2]].p);
      double d2 = o.Length2();
      if (d2 < best) best = d2, slide = std::sqrt(o.d[3] * o.d[3] + o.d[4] * o.d[4]);
    }
    m.error = std::max(m.error, static_cast<float>(std::sqrt(best)));
    m.slide = std::max(m.slide, static_cast<float>(slide));
  }
  return m;
}

}  // namespace

std::vector<MeshLevel> MeshBuildLevels(const float* positions, const float* uvs,
                                       size_t vertexCount, size_t strideBytes,
                                       const uint32_t* indices, size_t indexCount,
                                       size_t minTriangles) {
  std::vector<MeshLevel> levels;
  const size_t triangles = indexCount / 3;
  if (!positions || !indices || vertexCount == 0 || triangles < minTriangles ||
      triangles > MeshLevelMaxTriangles)
    return levels;
  for (size_t i = 0; i < triangles * 3; i++)
    if (indices[i] >= vertexCount) return levels;
  std::vector<MeshPoint5> pts(vertexCount);
  float lo[3], hi[3];
  for (size_t v = 0; v < vertexCount; v++) {
    const float* p = At(positions, v, strideBytes);
    const float* t = uvs ? At(uvs, v, strideBytes) : nullptr;
    for (int k = 0; k < 3; k++) {
      if (!std::isfinite(p[k])) return levels;
      pts[v].p[k] = p[k];
      lo[k] = v ? std::min(lo[k], p[k]) : p[k];
      hi[k] = v ? std::max(hi[k], p[k]) : p[k];
    }
    for (int k = 0; k < 2; k++) {
      if (t && !std::isfinite(t[k])) return levels;
      pts[v].p[3 + k] = t ? t[k] : 0;
    }
  }
  const float extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  if (!(extent > 0) || !std::isfinite(extent)) return levels;
  std::vector<uint32_t> full(indices, indices + triangles * 3);
  std::vector<uint8_t> used(vertexCount, 0);
  for (uint32_t v : full) used[v] = 1;
  // The picture in model units: texture coordinates scaled by how much
  // surface a unit of them covers over the whole model.
  double area = 0, uvArea = 0;
  for (size_t t = 0; t < full.size(); t += 3) {
    const float* a = pts[full[t]].p;
    const float* b = pts[full[t + 1]].p;
    const float* c = pts[full[t + 2]].p;
    double e1[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    double e2[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                   e1[0] * e2[1] - e1[1] * e2[0]};
    area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    uvArea += std::fabs((double(b[3]) - a[3]) * (double(c[4]) - a[4]) -
                        (double(c[3]) - a[3]) * (double(b[4]) - a[4]));
  }
  const double uvScale = uvArea > 0 ? std::sqrt(area / uvArea) : 0.0;
  if (!std::isfinite(uvScale)) return levels;
  for (MeshPoint5& p : pts) {
    p.p[3] = static_cast<float>(p.p[3] * uvScale);
    p.p[4] = static_cast<float>(p.p[4] * uvScale);
    if (!std::isfinite(p.p[3]) || !std::isfinite(p.p[4])) return levels;
  }
  std::vector<uint32_t> into;
  std::vector<float> pruned;
  const std::vector<MeshCollapseStep> lists =
      MeshCollapse(pts, full, triangles / 16, extent / 4, into, pruned);
  // Each copy may stray twice as far as the one before (so each takes over
  // at about half the size on screen), and the coarsest is the last: one
  // that strays further is drawn only with the model a few pixels across,
  // and one whose picture slid by a sixteenth of it is wrong at any size.
  float allowed = extent / 128;
  const float refused = extent / 8, slid = extent / 16;
  size_t previous = triangles;
  MeshLevel best;
  const std::vector<MeshPoint5>* bestAt = nullptr;
  std::vector<const std::vector<MeshPoint5>*> placed;
  bool have = false;
  auto keep = [&]() {
    // A coarser level is never more faithful than a finer one.
    if (!levels.empty()) {
      best.error = std::max(best.error, levels.back().error);
      best.slide = std::max(best.slide, levels.back().slide);
    }
    previous = best.indices.size() / 3;
    levels.push_back(std::move(best));
    placed.push_back(bestAt);
    best = MeshLevel{};
    have = false;
  };
  for (const MeshCollapseStep& step : lists) {
    const std::vector<uint32_t>& list = step.indices;
    // Nothing left: every triangle closed up (a model of slivers).
    if (levels.size() == MeshMaxLevels || list.empty()) break;
    Measured m = Measure(pts, used, into, pruned, step);
    if (!(m.error <= refused) || !(m.slide <= slid)) break;
    while (m.error > allowed && allowed < refused) {
      if (have) keep();
      allowed *= 2;
    }
    if (levels.size() == MeshMaxLevels) break;
    // A level is worth keeping when it drops at least an eighth of the triangles.
    if (list.size() / 3 > previous - previous / 8) continue;
    best.indices = list;
    bestAt = &step.points;
    best.error = m.error;
    best.slide = m.slide;
    have = true;
  }
  if (have && levels.size() < MeshMaxLevels) keep();
  for (size_t l = 0; l < levels.size(); l++) {
    MeshLevel& out = levels[l];
    const std::vector<MeshPoint5>& at = *placed[l];
    // Renumber the vertices the level uses from 0, in order of first use,
    // with the picture back in its own coordinates.
    std::vector<uint32_t> renumber(vertexCount, UINT32_MAX);
    for (uint32_t& index : out.indices) {
      if (renumber[index] == UINT32_MAX) {
        renumber[index] = static_cast<uint32_t>(out.vertices.size());
        const float* p = at[index].p;
        const float* t = uvs ? At(uvs, index, strideBytes) : nullptr;
        MeshLevelVertex v{p[0], p[1], p[2], t ? t[0] : 0.0f, t ? t[1] : 0.0f};
        if (t && uvScale > 0) {
          v.u = static_cast<float>(p[3] / uvScale);
          v.v = static_cast<float>(p[4] / uvScale);
        }
        out.vertices.push_back(v);
      }
      index = renumber[index];
    }
  }
  return levels;
}
