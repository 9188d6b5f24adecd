/*
 * Builds solid shapes as triangles grouped in charts, flat patches with their own 2-D coordinates
 * that the atlas later packs and paints. Box, ExtrudeX and Loft create the geometry; ChamferBox
 * turns an extrusion onto another axis, and Cylinder and Tube are made from Loft. Triangles wind
 * so that their cross product points outward, and the shapes turn their faces round where needed
 * to keep that. Vertices refer to charts, and triangles to vertices, by index, so Append shifts
 * both. Local coordinates are fixed at creation and are not changed by moving, scaling or posing a
 * mesh.
 */
#include "kit/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace kit {

int Mesh::AddChart(int tag, float density, int edgeMode, int part) {
  MChart c;
  c.tag = tag;
  c.density = density;
  c.edgeMode = edgeMode;
  c.part = part;
  charts.push_back(c);
  return int(charts.size()) - 1;
}

// Both bone slots get the same bone, so the vertex follows it rigidly whatever its weight.
int Mesh::AddVertex(Vec3 p, Vec3 n, Vec2 local, int chart, int bone) {
  MVertex v;
  v.p = p;
  v.n = n;
  v.local = local;
  v.chart = chart;
  v.bone0 = v.bone1 = bone;
  verts.push_back(v);
  return int(verts.size()) - 1;
}

// Copies the charts whole, including an atlasId already assigned, so a part placed in the atlas
// before it is appended several times shares its texels. o must be another mesh, since the vectors
// grow while o is read.
void Mesh::Append(const Mesh& o, const Xform& x) {
  int vbase = int(verts.size()), cbase = int(charts.size());
  for (const MChart& c : o.charts) charts.push_back(c);
  for (MVertex v : o.verts) {
    v.p = x * v.p;
    v.n = Normalize(x.r * v.n);
    // Chart and vertex indices are shifted past those already present.
    v.chart += cbase;
    verts.push_back(v);
  }
  for (auto t : o.tris) tris.push_back({t[0] + vbase, t[1] + vbase, t[2] + vbase});
}

void Mesh::Transform(const Xform& x) {
  for (MVertex& v : verts) {
    v.p = x * v.p;
    v.n = Normalize(x.r * v.n);
  }
}

// Normals need no change under a uniform positive scale. Local coordinates stay in the old units,
// so texture density and edge distances still refer to the size before scaling.
void Mesh::Scale(float s) {
  for (MVertex& v : verts) v.p = v.p * s;
}

// Not normalised: the length is twice the triangle's area, which SmoothNormals and Loft use as a
// weight.
static Vec3 FaceNormal(const Mesh& m, const std::array<int, 3>& t) {
  return Cross(m.verts[t[1]].p - m.verts[t[0]].p, m.verts[t[2]].p - m.verts[t[0]].p);
}

// Sums the face normals at each position, so larger triangles count for more. The key includes the
// chart: duplicated vertices along a seam within a chart share one normal, while the border
// between two charts stays a hard edge.
void Mesh::SmoothNormals() {
  using Key = std::tuple<int, long, long, long>;
  std::map<Key, Vec3> sum;
  auto key = [&](const MVertex& v) {
    return Key{v.chart, std::lround(v.p.x * 1e5f), std::lround(v.p.y * 1e5f), std::lround(v.p.z * 1e5f)};
  };
  for (auto& t : tris) {
    Vec3 n = FaceNormal(*this, t);
    for (int k = 0; k < 3; k++) {
      const MVertex& v = verts[t[k]];
      if (!charts[v.chart].smooth) continue;
      Vec3& s = sum[key(v)];
      s = s + n;
    }
  }
  for (MVertex& v : verts)
    if (charts[v.chart].smooth) v.n = Normalize(sum[key(v)]);
}

// A vertex used by several triangles ends with the normal of the last one, so faces that differ in
// direction need vertices of their own, as Cylinder arranges.
void Mesh::FlatNormals() {
  for (auto& t : tris) {
    Vec3 n = Normalize(FaceNormal(*this, t));
    for (int k = 0; k < 3; k++)
      if (!charts[verts[t[k]].chart].smooth) verts[t[k]].n = n;
  }
}

// Sum of signed tetrahedra from the origin. For a closed mesh it is positive when the faces wind
// outward, which is how ChamferBox detects a reflection; with open ends the value depends on where
// the mesh lies.
float Mesh::Volume() const {
  float v = 0;
  for (auto& t : tris) v += Dot(verts[t[0]].p, Cross(verts[t[1]].p, verts[t[2]].p)) / 6.0f;
  return v;
}

void Mesh::Bounds(Vec3* lo, Vec3* hi) const {
  // A mesh without vertices returns these inverted limits, lo above hi.
  Vec3 a{1e9f, 1e9f, 1e9f}, b{-1e9f, -1e9f, -1e9f};
  for (const MVertex& v : verts) {
    a = {std::min(a.x, v.p.x), std::min(a.y, v.p.y), std::min(a.z, v.p.z)};
    b = {std::max(b.x, v.p.x), std::max(b.y, v.p.y), std::max(b.z, v.p.z)};
  }
  *lo = a;
  *hi = b;
}

void Mesh::SetBone(int bone) {
  for (MVertex& v : verts) {
    v.bone0 = v.bone1 = bone;
    v.w1 = 0;
  }
}

// Adds a triangle, turned round when it does not face `want`.
static void AddFacing(Mesh& m, int a, int b, int c, Vec3 want) {
  Vec3 n = Cross(m.verts[b].p - m.verts[a].p, m.verts[c].p - m.verts[a].p);
  if (Dot(n, want) < 0) std::swap(b, c);
  m.AddTri(a, b, c);
}

Mesh Box(Vec3 lo, Vec3 hi, int tag, int edgeMode, float density) {
  Mesh m;
  // Each face: normal, and the two in-plane axes (u, v) of its local frame.
  struct Face {
    Vec3 n, u, v;
  };
  // In every row u x v = -n, so the local frames all have the same handedness seen from outside
  // and a pattern is not mirrored between faces.
  const Face faces[6] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                         {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                         {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  Vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  for (const Face& f : faces) {
    int chart = m.AddChart(tag, density, edgeMode);
    int idx[4];
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; k++) {
      // h holds half sizes, so the signs of n, u and v pick the corner. The four corners go round
      // the face, which lets the diagonal from 0 to 2 split it.
      Vec3 p = c + Mul(f.n, h) + Mul(f.u * su[k], h) + Mul(f.v * sv[k], h);
      idx[k] = m.AddVertex(p, f.n, Vec2{Dot(p, f.u), Dot(p, f.v)}, chart);
    }
    AddFacing(m, idx[0], idx[1], idx[2], f.n);
    AddFacing(m, idx[0], idx[2], idx[3], f.n);
  }
  return m;
}

// Positive when the points run counter-clockwise with x to the right and y up.
static float SignedArea(const std::vector<Vec2>& q) {
  float a = 0;
  for (size_t i = 0, j = q.size() - 1; i < q.size(); j = i++) a += q[j].x * q[i].y - q[i].x * q[j].y;
  return a * 0.5f;
}

// Ear clipping of a simple polygon; returns index triples.
static std::vector<std::array<int, 3>> Triangulate(const std::vector<Vec2>& q) {
  std::vector<std::array<int, 3>> out;
  std::vector<int> idx(q.size());
  for (size_t i = 0; i < q.size(); i++) idx[i] = int(i);
  // Put into counter-clockwise order so that a convex corner has a positive cross product below.
  // The returned indices still refer to q.
  if (SignedArea(q) < 0) std::reverse(idx.begin(), idx.end());
  auto cross = [&](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  int guard = 0;
  while (idx.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); i++) {
      int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      Vec2 a = q[ia], b = q[ib], c = q[ic];
      // A reflex or straight corner cannot be an ear.
      if (cross(a, b, c) <= 1e-9f) continue;
      bool inside = false;
      for (int j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        Vec2 p = q[j];
        // A point inside the triangle or on its border blocks the ear, as cutting it could cross
        // the outline.
        if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.push_back({ia, ib, ic});
      idx.erase(idx.begin() + long(i));
      clipped = true;
      // The indices have shifted after the erase, so the search starts again from the front.
      break;
    }
    if (!clipped) break;  // degenerate outline: give up on the rest
  }
  if (idx.size() == 3) out.push_back({idx[0], idx[1], idx[2]});
  return out;
}

// Extrudes an outline given as (z, y) pairs along x into two end faces and a ring of walls. x0
// must be less than x1, because the face at x0 is turned towards -x. Either winding of the outline
// works; fewer than three points give an empty mesh.
Mesh ExtrudeX(const std::vector<Vec2>& zy, float x0, float x1, int tag, float density) {
  Mesh m;
  size_t n = zy.size();
  if (n < 3) return m;
  auto P = [&](size_t k, float x) { return Vec3{x, zy[k].y, zy[k].x}; };
  auto tri = Triangulate(zy);
  for (int side = 0; side < 2; side++) {
    float x = side ? x1 : x0;
    Vec3 want{side ? 1.0f : -1.0f, 0, 0};
    int chart = m.AddChart(tag, density, EDGE_ALL);
    int base = int(m.verts.size());
    for (size_t k = 0; k < n; k++) m.AddVertex(P(k, x), want, Vec2{zy[k].x, zy[k].y}, chart);
    for (auto& t : tri) AddFacing(m, base + t[0], base + t[1], base + t[2], want);
  }
  // Walls: outward 2-D normal from the winding.
  float orient = SignedArea(zy) > 0 ? 1.0f : -1.0f;
  int chart = -1;
  float run = 0;
  float prevTurn = 0;
  for (size_t k = 0; k < n; k++) {
    Vec2 a = zy[k], b = zy[(k + 1) % n];
    float dz = b.x - a.x, dy = b.y - a.y, len = std::hypot(dz, dy);
    // Skips repeated points, such as a last point equal to the first, which have no direction.
    if (len < 1e-7f) continue;
    // Outward normal of the wall. For a counter-clockwise outline the bottom edge from (0, 0) to
    // (1, 0) has dz = 1 and dy = 0, giving a normal pointing down.
    Vec3 nrm = Normalize(Vec3{0, -dz * orient, dy * orient});
    // Turn from the previous wall: a sharp corner or a long run starts a new strip.
    if (k > 0) {
      Vec2 p = zy[k - 1];
      float pz = a.x - p.x, py = a.y - p.y, pl = std::hypot(pz, py);
      prevTurn = pl > 0 ? std::acos(Clamp((pz * dz + py * dy) / (pl * len), -1, 1)) : 0;
    }
    // Walls are unrolled side by side into one chart while the outline bends gently. A turn above
    // 1.1 radians, about 63 degrees, or a strip longer than 0.6 starts a new one: a square corner
    // (1.57) splits, a 45-degree chamfer (0.79) does not.
    if (chart < 0 || prevTurn > 1.1f || run + len > 0.6f) {
      chart = m.AddChart(tag, density, EDGE_V);
      run = 0;
    } else if (prevTurn > 0.35f) {
      // A moderate bend stays within the strip, but its crease is recorded so that Bake measures
      // the distance to it like a real edge.
      m.charts[chart].extraEdges.push_back({Vec2{run, x0}, Vec2{run, x1}});
    }
    // Each wall has four vertices of its own, so it keeps a flat normal even when it shares a
    // chart with the next.
    int i0 = m.AddVertex(P(k, x0), nrm, Vec2{run, x0}, chart);
    int i1 = m.AddVertex(P(k, x1), nrm, Vec2{run, x1}, chart);
    int i2 = m.AddVertex(P((k + 1) % n, x1), nrm, Vec2{run + len, x1}, chart);
    int i3 = m.AddVertex(P((k + 1) % n, x0), nrm, Vec2{run + len, x0}, chart);
    AddFacing(m, i0, i1, i2, nrm);
    AddFacing(m, i0, i2, i3, nrm);
    run += len;
  }
  return m;
}

Mesh ChamferBox(Vec3 lo, Vec3 hi, int axis, float ch, int tag, float density) {
  // Build along x, then turn the axes.
  float a[3] = {lo.x, lo.y, lo.z}, b[3] = {hi.x, hi.y, hi.z};
  int u = (axis + 1) % 3, v = (axis + 2) % 3;  // profile axes
  float u0 = a[u], u1 = b[u], v0 = a[v], v1 = b[v];
  // Limits the chamfer so a flat part is left on the shorter side: for sides of 1 and 0.2 it is at
  // most 0.09, leaving 0.02.
  ch = std::min(ch, 0.45f * std::min(u1 - u0, v1 - v0));
  std::vector<Vec2> q = {{u0 + ch, v0}, {u1 - ch, v0}, {u1, v0 + ch}, {u1, v1 - ch},
                         {u1 - ch, v1}, {u0 + ch, v1}, {u0, v1 - ch}, {u0, v0 + ch}};
  // ExtrudeX reads points as (z, y): put the profile's first axis in z.
  Mesh m = ExtrudeX(q, a[axis], b[axis], tag, density);
  for (MVertex& vx : m.verts) {
    // ExtrudeX placed the outline's first axis in z and its second in y, so they are read back in
    // that order.
    float src[3] = {vx.p.x, vx.p.z, vx.p.y};  // along, first, second
    float nsrc[3] = {vx.n.x, vx.n.z, vx.n.y};
    float dst[3], nd[3];
    dst[axis] = src[0];
    dst[u] = src[1];
    dst[v] = src[2];
    nd[axis] = nsrc[0];
    nd[u] = nsrc[1];
    nd[v] = nsrc[2];
    vx.p = {dst[0], dst[1], dst[2]};
    vx.n = {nd[0], nd[1], nd[2]};
  }
  // The axis permutation may be a reflection: restore outward winding.
  bool even = (axis == 0);  // (x,z,y) -> identity is odd; recheck by volume
  (void)even;
  // Swapping axes mirrors the triangles and makes the volume negative. The normals were moved
  // along with the points and still face outward, so just the vertex order is reversed.
  if (m.Volume() < 0)
    for (auto& t : m.tris) std::swap(t[1], t[2]);
  return m;
}

static Vec3 AnyPerp(Vec3 d) {
  // Takes +y as the reference unless d, a unit vector, is nearly vertical; then -z, since a
  // reference parallel to d would give a zero cross product.
  Vec3 p = std::fabs(d.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{0, 0, -1};
  // The double cross product removes from p its part along d, so the result leans towards p.
  return Normalize(Cross(Cross(d, p), d));
}

// Sweeps a closed skin through the rings: one frame per ring, points around it, quads between
// neighbours, then the ends. Fewer than two rings or three segments give an empty mesh. The skin
// is chart 0 and flat caps follow as separate charts, an order Cylinder relies on.
Mesh Loft(const std::vector<Ring>& rings, int seg, int tag, LoftEnds ends, float density, int endTag) {
  Mesh m;
  size_t nr = rings.size();
  if (nr < 2 || seg < 3) return m;
  int chart = m.AddChart(tag, density, EDGE_NONE);
  m.charts[chart].smooth = true;
  // Frames: tangent from the neighbours, side = up x t, up = t x side.
  std::vector<Vec3> side(nr), up(nr);
  for (size_t i = 0; i < nr; i++) {
    Vec3 t = rings[std::min(i + 1, nr - 1)].c - rings[i == 0 ? 0 : i - 1].c;
    t = Normalize(t);
    Vec3 u = rings[i].up;
    // An up vector along the path gives no side direction, so another one is chosen.
    if (Length(Cross(u, t)) < 1e-4f) u = AnyPerp(t);
    side[i] = Normalize(Cross(u, t));
    up[i] = Normalize(Cross(t, side[i]));
  }
  auto ringPoint = [&](size_t i, int j) {
    const Ring& r = rings[i];
    // Starts at the back, opposite up, so the texture seam lies there and the middle of the chart
    // falls on the front.
    float th = kPi + 2 * kPi * float(j) / float(seg);
    float s = std::sin(th), c = std::cos(th);
    // Superellipse exponent: a power of 2 gives a plain ellipse, a higher one a boxier section.
    // With power 4, a sine of 0.707 is raised to 0.841.
    float e = 2.0f / r.power;
    float x = r.rx * (s < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(s), e);
    float y = r.ry * (c < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(c), e);
    // Flattens the front half alone.
    if (y > 0) y *= (1 - r.frontFlat);
    return r.c + side[i] * x + up[i] * y;
  };
  // Local u: arc length around each ring, centred on the front.
  std::vector<std::vector<float>> us(nr, std::vector<float>(size_t(seg) + 1));
  std::vector<float> vs(nr);
  for (size_t i = 0; i < nr; i++) {
    float acc = 0;
    us[i][0] = 0;
    for (int j = 1; j <= seg; j++) {
      acc += Length(ringPoint(i, j) - ringPoint(i, j - 1));
      us[i][size_t(j)] = acc;
    }
    // Shifts u so that it runs from minus to plus half the perimeter. Points 0 and seg coincide in
    // space but need separate vertices for these two values of u.
    for (int j = 0; j <= seg; j++) us[i][size_t(j)] -= acc * 0.5f;
    vs[i] = i == 0 ? 0 : vs[i - 1] + Length(rings[i].c - rings[i - 1].c);
  }
  std::vector<std::vector<int>> idx(nr, std::vector<int>(size_t(seg) + 1));
  for (size_t i = 0; i < nr; i++)
    for (int j = 0; j <= seg; j++) {
      int k = m.AddVertex(ringPoint(i, j), Vec3{}, Vec2{us[i][size_t(j)], vs[i]}, chart);
      m.verts[size_t(k)].bone0 = rings[i].bone0;
      m.verts[size_t(k)].bone1 = rings[i].bone1;
      m.verts[size_t(k)].w1 = rings[i].w1;
      idx[i][size_t(j)] = k;
    }
  for (size_t i = 0; i + 1 < nr; i++)
    for (int j = 0; j < seg; j++)
      m.AddQuad(idx[i][size_t(j)], idx[i + 1][size_t(j)], idx[i + 1][size_t(j) + 1], idx[i][size_t(j) + 1]);
  auto endCap = [&](size_t i, int mode, Vec3 apex, bool atStart) {
    if (mode == LOFT_OPEN) return;
    const Ring& r = rings[i];
    if (mode == LOFT_POINT) {
      float dv = Length(apex - r.c);
      float v = atStart ? -dv : vs[i] + dv;
      for (int j = 0; j < seg; j++) {
        // Every segment has its own apex vertex, with u drawn in towards the middle: segment ends
        // at 0.4 and 0.6 give 0.15. The apex vertices share a position and chart, so SmoothNormals
        // still gives them one normal.
        float u = 0.5f * (us[i][size_t(j)] + us[i][size_t(j) + 1]) * 0.3f;
        int a = m.AddVertex(apex, Vec3{}, Vec2{u, v}, chart);
        m.verts[size_t(a)].bone0 = r.bone0;
        m.verts[size_t(a)].bone1 = r.bone1;
        m.verts[size_t(a)].w1 = r.w1;
        // The two ends need opposite orders for their triangles to face outward like the skin.
        if (atStart)
          m.AddTri(a, idx[i][size_t(j)], idx[i][size_t(j) + 1]);
        else
          m.AddTri(a, idx[i][size_t(j) + 1], idx[i][size_t(j)]);
      }
      return;
    }
    int capChart = m.AddChart(endTag >= 0 ? endTag : tag, density, EDGE_NONE);
    // side x up is the direction of the path, so the cap faces forward at the end and backward at
    // the start.
    Vec3 n = Normalize(Cross(side[i], up[i]) * (atStart ? -1.0f : 1.0f));
    int center = m.AddVertex(r.c, n, Vec2{0, 0}, capChart);
    // The cap takes the bones and weight of its ring, or it would come away from the skin in Pose.
    m.verts[size_t(center)].bone0 = r.bone0;
    m.verts[size_t(center)].bone1 = r.bone1;
    m.verts[size_t(center)].w1 = r.w1;
    std::vector<int> ring(size_t(seg) + 1);
    for (int j = 0; j <= seg; j++) {
      Vec3 p = ringPoint(i, j);
      ring[size_t(j)] = m.AddVertex(p, n, Vec2{Dot(p - r.c, side[i]), Dot(p - r.c, up[i])}, capChart);
      m.verts[size_t(ring[size_t(j)])].bone0 = r.bone0;
      m.verts[size_t(ring[size_t(j)])].bone1 = r.bone1;
      m.verts[size_t(ring[size_t(j)])].w1 = r.w1;
    }
    for (int j = 0; j < seg; j++) AddFacing(m, center, ring[size_t(j)], ring[size_t(j) + 1], n);
  };
  endCap(0, ends.start, ends.startPoint, true);
  endCap(nr - 1, ends.end, ends.endPoint, false);
  // If the rings were given the other way round, turn every face.
  {
    Vec3 c{0, 0, 0};
    for (auto& r : rings) c = c + r.c;
    c = c * (1.0f / float(nr));
    float out = 0;
    for (auto& t : m.tris) {
      Vec3 fc = (m.verts[t[0]].p + m.verts[t[1]].p + m.verts[t[2]].p) * (1.0f / 3);
      // Adds up how far the faces point away from the mean centre, weighted by area. Unlike Volume
      // this also serves for open ends.
      out += Dot(FaceNormal(m, t), fc - c);
    }
    if (out < 0)
      for (auto& t : m.tris) std::swap(t[1], t[2]);
  }
  // Must follow the turning above, because the normals are taken from the winding.
  m.SmoothNormals();
  return m;
}

Mesh Cylinder(Vec3 a, Vec3 b, float r0, float r1, int seg, int tag, bool cap0, bool cap1, bool smooth,
              float density) {
  Vec3 d = Normalize(b - a);
  Vec3 up = AnyPerp(d);
  std::vector<Ring> rings(2);
  rings[0].c = a;
  rings[0].rx = rings[0].ry = r0;
  rings[1].c = b;
  rings[1].rx = rings[1].ry = r1;
  rings[0].up = rings[1].up = up;
  LoftEnds ends;
  ends.start = cap0 ? LOFT_FLAT : LOFT_OPEN;
  ends.end = cap1 ? LOFT_FLAT : LOFT_OPEN;
  Mesh m = Loft(rings, seg, tag, ends, density);
  // Loft gives its charts EDGE_NONE. On the side, EDGE_V marks the two rims but not the lengthwise
  // seam; on the caps the whole outline counts. Add the mesh to the atlas after this point, since
  // the modes are read there.
  m.charts[0].edgeMode = EDGE_V;
  for (size_t c = 1; c < m.charts.size(); c++) m.charts[c].edgeMode = EDGE_ALL;
  if (!smooth) {
    m.charts[0].smooth = false;
    // Flat sides need their own vertices per face.
    Mesh f;
    // Charts are copied whole so that the chart indices in the copied vertices stay valid.
    f.charts = m.charts;
    for (auto& t : m.tris) {
      int i0 = int(f.verts.size());
      for (int k = 0; k < 3; k++) f.verts.push_back(m.verts[t[k]]);
      f.AddTri(i0, i0 + 1, i0 + 2);
    }
    f.FlatNormals();
    return f;
  }
  return m;
}

Mesh Tube(Vec3 a, Vec3 b, float rOut, float rIn, int seg, int tag, float density) {
  Mesh m = Cylinder(a, b, rOut, rOut, seg, tag, false, false, true, density);
  Mesh in = Cylinder(a, b, rIn, rIn, seg, tag, false, false, true, density);
  // The bore is seen from inside, so both its triangles and its normals are reversed.
  for (auto& t : in.tris) std::swap(t[1], t[2]);
  for (auto& v : in.verts) v.n = -v.n;
  m.Append(in);
  // Annular ends.
  Vec3 d = Normalize(b - a), up = AnyPerp(d), side = Normalize(Cross(up, d));
  for (int e = 0; e < 2; e++) {
    Vec3 c = e ? b : a, n = e ? d : -d;
    int chart = m.AddChart(tag, density, EDGE_ALL);
    std::vector<int> o, i;
    // Vertices 0 and seg coincide, local position included, so Atlas::Add counts the radial seam
    // twice and leaves it out of the border; the inner and outer circles remain.
    for (int j = 0; j <= seg; j++) {
      float th = 2 * kPi * float(j) / float(seg);
      Vec3 dir = side * std::sin(th) + up * std::cos(th);
      o.push_back(m.AddVertex(c + dir * rOut, n, Vec2{dir.x * rOut + dir.z * rOut, dir.y * rOut}, chart));
      i.push_back(m.AddVertex(c + dir * rIn, n, Vec2{dir.x * rIn + dir.z * rIn, dir.y * rIn}, chart));
    }
    for (int j = 0; j < seg; j++) {
      AddFacing(m, o[size_t(j)], o[size_t(j) + 1], i[size_t(j) + 1], n);
      AddFacing(m, o[size_t(j)], i[size_t(j) + 1], i[size_t(j)], n);
    }
  }
  return m;
}

// Linear blend of two bones, with w1 as the share of bone1: at 0.25 the vertex moves three
// quarters with bone0. Every bone index in the mesh must lie within bones, and each transform must
// take bind-pose points to posed ones.
Mesh Pose(const Mesh& bind, const std::vector<Xform>& bones) {
  Mesh m = bind;
  for (MVertex& v : m.verts) {
    const Xform& b0 = bones[size_t(v.bone0)];
    const Xform& b1 = bones[size_t(v.bone1)];
    Vec3 p0 = b0 * v.p, p1 = b1 * v.p;
    Vec3 n0 = b0.r * v.n, n1 = b1.r * v.n;
    v.p = Lerp(p0, p1, v.w1);
    // A blend of two unit normals is shorter than 1, so it is normalised again.
    v.n = Normalize(Lerp(n0, n1, v.w1));
  }
  return m;
}

// Matches vertices by index, so both meshes need the same vertex order, as a mesh and its result
// from Pose have. If the counts differ, the surplus vertices are left as they are.
void CopyUv(const Mesh& from, Mesh& to) {
  for (size_t i = 0; i < to.verts.size() && i < from.verts.size(); i++) {
    to.verts[i].u = from.verts[i].u;
    to.verts[i].v = from.verts[i].v;
  }
}

}  // namespace kit
