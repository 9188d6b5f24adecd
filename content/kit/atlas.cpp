// Chart packing, texture baking and the X file writer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <tuple>

#include "kit/mesh.h"

namespace kit {

// Gives each chart of the mesh a new atlas id, then collects what the later steps need: the
// chart's bounds in local units for Pack, and its edges for Bake. It must run before Pack, and
// before ToTexel, ApplyUv or Bake use the mesh, because they find the chart through the atlasId
// stored here.
void Atlas::Add(Mesh& m) {
  std::vector<int> first(m.charts.size(), -1);
  for (size_t c = 0; c < m.charts.size(); c++) {
    AtlasChart ac;
    ac.lo = {1e9f, 1e9f};
    ac.hi = {-1e9f, -1e9f};
    ac.rotated = false;
    ac.ox = ac.oy = 0;
    ac.scale = m.charts[c].density;  // relative density until packed
    ac.edgeMode = m.charts[c].edgeMode;
    // Extra edges are taken whatever the edgeMode, even EDGE_NONE; the mode filters just the
    // border edges found below.
    for (auto& e : m.charts[c].extraEdges) ac.edges.push_back(e);
    m.charts[c].atlasId = int(charts.size());
    charts.push_back(ac);
  }
  for (const MVertex& v : m.verts) {
    AtlasChart& ac = charts[size_t(m.charts[size_t(v.chart)].atlasId)];
    ac.lo = {std::min(ac.lo.x, v.local.x), std::min(ac.lo.y, v.local.y)};
    ac.hi = {std::max(ac.hi.x, v.local.x), std::max(ac.hi.y, v.local.y)};
  }
  // Border edges: edges used by one triangle of the chart, matched by local position.
  using Key = std::tuple<long, long, long, long>;
  std::map<int, std::map<Key, std::pair<int, std::array<Vec2, 2>>>> count;
  // Rounding to a grid of 1e-5 lets duplicated vertices at the same local position count as one
  // point.
  auto q = [](float f) { return std::lround(f * 1e5f); };
  for (auto& t : m.tris) {
    int chart = m.verts[size_t(t[0])].chart;
    for (int k = 0; k < 3; k++) {
      Vec2 a = m.verts[size_t(t[k])].local, b = m.verts[size_t(t[(k + 1) % 3])].local;
      Key key = std::make_tuple(q(a.x), q(a.y), q(b.x), q(b.y));
      // Neighbouring triangles run along a shared edge in opposite directions, so the smaller end
      // goes first to give both the same key. On a box face of two triangles the diagonal is
      // counted twice and drops out, while the four sides are counted once and stay.
      if (std::make_pair(q(b.x), q(b.y)) < std::make_pair(q(a.x), q(a.y)))
        key = std::make_tuple(q(b.x), q(b.y), q(a.x), q(a.y));
      auto& e = count[chart][key];
      e.first++;
      e.second = {a, b};
    }
  }
  for (auto& [chart, edges] : count) {
    AtlasChart& ac = charts[size_t(m.charts[size_t(chart)].atlasId)];
    if (ac.edgeMode == EDGE_NONE) continue;
    for (auto& [key, e] : edges) {
      if (e.first != 1) continue;
      Vec2 a = e.second[0], b = e.second[1];
      // EDGE_V keeps border edges of constant local y. On an ExtrudeX wall strip those are the
      // rims at x0 and x1; the cuts where the strip begins and ends are dropped, so they do not
      // look like real corners.
      if (ac.edgeMode == EDGE_V && std::fabs(a.y - b.y) > 1e-5f) continue;
      ac.edges.push_back({a, b});
    }
  }
}

// Finds by bisection the largest scale at which the charts fit in rows on the w x h page, then
// stores that layout. Returns false, with the charts unchanged, if they do not fit even at 1 texel
// per unit.
bool Atlas::Pack() {
  size_t n = charts.size();
  std::vector<float> rel(n);
  // A commit overwrites scale with texels per unit, so the relative densities are copied first.
  for (size_t i = 0; i < n; i++) rel[i] = charts[i].scale;
  auto tryPack = [&](float s, bool commit) {
    struct Item {
      float w, h;
      size_t i;
      bool rot;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < n; i++) {
      float cw = (charts[i].hi.x - charts[i].lo.x) * s * rel[i];
      float ch = (charts[i].hi.y - charts[i].lo.y) * s * rel[i];
      // Tall charts are laid on their side, which keeps the rows low.
      bool rot = ch > cw;
      if (rot) std::swap(cw, ch);
      // The gutter is added on both sides of the rounded-up size: with a gutter of 4, a chart of
      // 10.3 x 6 texels takes 19 x 14.
      items.push_back({std::ceil(cw) + 2.0f * gutter, std::ceil(ch) + 2.0f * gutter, i, rot});
    }
    // With the tallest first, the first item of a row sets its height and later ones fit under it.
    // The stable sort keeps equal heights in chart order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.h > b.h; });
    float x = 0, y = 0, rowH = 0;
    for (const Item& it : items) {
      if (it.w > w) return false;
      if (x + it.w > w) {
        x = 0;
        y += rowH;
        rowH = 0;
      }
      if (y + it.h > h) return false;
      if (commit) {
        AtlasChart& c = charts[it.i];
        c.rotated = it.rot;
        c.ox = x + gutter;
        c.oy = y + gutter;
        c.scale = s * rel[it.i];
      }
      x += it.w;
      rowH = std::max(rowH, it.h);
    }
    return true;
  };
  float lo = 1, hi = 8192;
  if (!tryPack(lo, false)) return false;
  // lo is a scale that has packed, so whatever the search does, the result is a tested one.
  for (int it = 0; it < 40; it++) {
    float mid = 0.5f * (lo + hi);
    if (tryPack(mid, false))
      lo = mid;
    else
      hi = mid;
  }
  texelsPerUnit = lo;
  // Same scale and same order as the successful trial, so the commit cannot stop halfway.
  return tryPack(lo, true);
}

// Maps a local point to texels, valid once Pack has set the origin and scale. For a rotated chart
// the axes change places: at scale 100, a point (0.1, 0.3) from the low corner lands at (ox + 30,
// oy + 10).
Vec2 Atlas::ToTexel(int id, Vec2 l) const {
  const AtlasChart& c = charts[size_t(id)];
  float a = (l.x - c.lo.x) * c.scale, b = (l.y - c.lo.y) * c.scale;
  if (c.rotated) return {c.ox + b, c.oy + a};
  return {c.ox + a, c.oy + b};
}

void Atlas::ApplyUv(Mesh& m) const {
  for (MVertex& v : m.verts) {
    Vec2 t = ToTexel(m.charts[size_t(v.chart)].atlasId, v.local);
    v.u = t.x / float(w);
    v.v = t.y / float(h);
  }
}

// Clamping t to the segment makes points beyond an end measure to that end; a segment of zero
// length is treated as a point.
static float SegDist(Vec2 p, Vec2 a, Vec2 b) {
  float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  float t = l2 > 0 ? Clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0, 1) : 0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Rasterises each triangle at its atlas position and asks the painter for a colour at every texel
// centre it covers. The image must have the atlas's size and start with alpha below 1: alpha 1
// marks a texel as done, so an image with the default opaque fill would stay unpainted.
void Bake(const Mesh& m, const Atlas& atlas, Image& img, Painter paint, const void* ctx) {
  for (auto& t : m.tris) {
    const MVertex* v[3] = {&m.verts[size_t(t[0])], &m.verts[size_t(t[1])], &m.verts[size_t(t[2])]};
    const MChart& chart = m.charts[size_t(v[0]->chart)];
    const AtlasChart& ac = atlas.charts[size_t(chart.atlasId)];
    Vec2 p[3];
    for (int k = 0; k < 3; k++) p[k] = atlas.ToTexel(chart.atlasId, v[k]->local);
    // Twice the signed area. Dividing by it below makes the weights positive inside for either
    // winding, which matters because rotated charts turn the winding round.
    float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (std::fabs(area) < 1e-9f) continue;
    int x0 = std::max(0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    int x1 = std::min(img.w - 1, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    int y0 = std::max(0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    int y1 = std::min(img.h - 1, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) {
        size_t i = size_t(y) * img.w + x;
        if (img.px[i].a >= 1) continue;  // painted by an earlier triangle or mesh
        float px = x + 0.5f, py = y + 0.5f;
        float b0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
        float b1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
        float b2 = 1 - b0 - b1;
        // The small tolerance keeps texel centres on a shared edge from being missed by both
        // triangles.
        const float eps = -1e-4f;
        if (b0 < eps || b1 < eps || b2 < eps) continue;
        Texel tx;
        tx.chart = &chart;
        tx.p = v[0]->p * b0 + v[1]->p * b1 + v[2]->p * b2;
        tx.n = Normalize(v[0]->n * b0 + v[1]->n * b1 + v[2]->n * b2);
        tx.local = {v[0]->local.x * b0 + v[1]->local.x * b1 + v[2]->local.x * b2,
                    v[0]->local.y * b0 + v[1]->local.y * b1 + v[2]->local.y * b2};
        tx.edge = 1e9f;
        // Distance in local units to the nearest kept edge; it stays at 1e9 for a chart without
        // edges.
        for (auto& e : ac.edges) tx.edge = std::min(tx.edge, SegDist(tx.local, e[0], e[1]));
        // Width of one texel in local units: 0.005 at 200 texels per unit.
        tx.texel = 1.0f / ac.scale;
        Rgba c = paint(tx, ctx);
        c.a = 1;
        img.px[i] = c;
      }
  }
}

// Call this after the last Bake into the image, since it makes every texel opaque and Bake would
// then skip them all. The growth fills the gutters so filtering does not pick up the background.
void FinishBake(const Atlas& atlas, Image& img) {
  Dilate(img, atlas.gutter + 2, false);
  for (auto& c : img.px) c.a = 1;
}

static void Num(std::string& s, float f) {
  char buf[32];
  // Values that would round to zero are set to zero, so that -0.0000003 is not written as
  // "-0.000000".
  if (std::fabs(f) < 5e-7f) f = 0;
  std::snprintf(buf, sizeof buf, "%.6f", double(f));
  s += buf;
}

// Builds the whole text in memory, then writes it in one go. Positions, normals and texture
// coordinates all have one entry per vertex, so one set of indices serves them all; ApplyUv must
// have run for the coordinates to be meaningful.
bool WriteX(const std::string& path, const Mesh& m, const char* name) {
  std::string s = "xof 0303txt 0032\n\n";
  char buf[96];
  s += "Mesh ";
  s += name;
  s += " {\n";
  std::snprintf(buf, sizeof buf, " %zu;\n", m.verts.size());
  s += buf;
  for (size_t i = 0; i < m.verts.size(); i++) {
    const Vec3& p = m.verts[i].p;
    s += " ";
    Num(s, p.x);
    s += ";";
    Num(s, p.y);
    s += ";";
    Num(s, p.z);
    // Entries are separated by a comma and the last one closes with a second semicolon.
    s += i + 1 < m.verts.size() ? ";,\n" : ";;\n";
  }
  auto faces = [&]() {
    std::snprintf(buf, sizeof buf, " %zu;\n", m.tris.size());
    s += buf;
    for (size_t i = 0; i < m.tris.size(); i++) {
      std::snprintf(buf, sizeof buf, " 3;%d,%d,%d;%s\n", m.tris[i][0], m.tris[i][1], m.tris[i][2],
                    i + 1 < m.tris.size() ? "," : ";");
      s += buf;
    }
  };
  faces();
  s += "\n MeshNormals {\n";
  std::snprintf(buf, sizeof buf, " %zu;\n", m.verts.size());
  s += buf;
  for (size_t i = 0; i < m.verts.size(); i++) {
    const Vec3& n = m.verts[i].n;
    s += " ";
    Num(s, n.x);
    s += ";";
    Num(s, n.y);
    s += ";";
    Num(s, n.z);
    s += i + 1 < m.verts.size() ? ";,\n" : ";;\n";
  }
  // The normals block needs its own face list; normals are stored per vertex, so it is the same
  // list again.
  faces();
  s += " }\n\n MeshTextureCoords {\n";
  std::snprintf(buf, sizeof buf, " %zu;\n", m.verts.size());
  s += buf;
  for (size_t i = 0; i < m.verts.size(); i++) {
    s += " ";
    Num(s, m.verts[i].u);
    s += ";";
    Num(s, m.verts[i].v);
    s += i + 1 < m.verts.size() ? ";,\n" : ";;\n";
  }
  s += " }\n\n MeshMaterialList {\n 1;\n";
  std::snprintf(buf, sizeof buf, " %zu;\n", m.tris.size());
  s += buf;
  // Every face uses material 0, the plain white one below.
  for (size_t i = 0; i < m.tris.size(); i++) s += i + 1 < m.tris.size() ? " 0,\n" : " 0;;\n";
  s += "  Material {\n   1.000000;1.000000;1.000000;1.000000;;\n   0.000000;\n"
       "   0.000000;0.000000;0.000000;;\n   0.000000;0.000000;0.000000;;\n  }\n }\n}\n";
  MakeParentDirs(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(s.data(), 1, s.size(), f) == s.size();
  // fclose comes first so the file is closed even after a short write, and its result counts
  // because buffered data may fail only then.
  return std::fclose(f) == 0 && ok;
}

}  // namespace kit
