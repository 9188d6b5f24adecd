#include "platform/mesh_simplify.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

constexpr int D = 5;

// Squared distance to a plane through a triangle in five dimensions, as
// x.Ax + 2b.x + c (A symmetric, kept as its upper half).
struct Quadric {
  double a[15], b[D], c;
};

int Upper(int i, int j) {
  if (i > j) std::swap(i, j);
  return i * D - i * (i - 1) / 2 + (j - i);
}

void Add(Quadric& q, const Quadric& o) {
  for (int i = 0; i < 15; i++) q.a[i] += o.a[i];
  for (int i = 0; i < D; i++) q.b[i] += o.b[i];
  q.c += o.c;
}

// (q + r) at p, without making the sum.
double EvaluateSum(const Quadric& q, const Quadric& r, const float* p) {
  double s = q.c + r.c;
  int k = 0;
  for (int i = 0; i < D; i++) {
    s += 2 * (q.b[i] + r.b[i]) * p[i] + (q.a[k] + r.a[k]) * p[i] * p[i];
    k++;
    for (int j = i + 1; j < D; j++, k++) s += 2 * (q.a[k] + r.a[k]) * p[i] * p[j];
  }
  return s;
}

// The plane spanned by the edges e1, e2 (orthonormal) through p, weighted.
Quadric PlaneQuadric(const double* p, const double* e1, const double* e2, double weight) {
  Quadric q{};
  double pe1 = 0, pe2 = 0, pp = 0;
  for (int i = 0; i < D; i++) pe1 += p[i] * e1[i], pe2 += p[i] * e2[i], pp += p[i] * p[i];
  for (int i = 0; i < D; i++) {
    for (int j = i; j < D; j++)
      q.a[Upper(i, j)] = weight * ((i == j ? 1.0 : 0.0) - e1[i] * e1[j] - e2[i] * e2[j]);
    q.b[i] = weight * (pe1 * e1[i] + pe2 * e2[i] - p[i]);
  }
  q.c = weight * (pp - pe1 * pe1 - pe2 * pe2);
  return q;
}

// Gram-Schmidt on two edges; false when they span no plane.
bool Basis(const double* u, const double* v, double* e1, double* e2) {
  double lu = 0;
  for (int i = 0; i < D; i++) lu += u[i] * u[i];
  if (!(lu > 0)) return false;
  lu = std::sqrt(lu);
  double d = 0;
  for (int i = 0; i < D; i++) e1[i] = u[i] / lu, d += v[i] * e1[i];
  double lv = 0;
  for (int i = 0; i < D; i++) e2[i] = v[i] - d * e1[i], lv += e2[i] * e2[i];
  if (!(lv > 0)) return false;
  lv = std::sqrt(lv);
  for (int i = 0; i < D; i++) e2[i] /= lv;
  return true;
}

struct Vec {
  double x, y, z;
};
Vec Sub3(const float* a, const float* b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec Normal(const float* a, const float* b, const float* c) { return Cross(Sub3(b, a), Sub3(c, a)); }
double UvArea(const float* a, const float* b, const float* c) {
  return (double(b[3]) - a[3]) * (double(c[4]) - a[4]) - (double(c[3]) - a[3]) * (double(b[4]) - a[4]);
}

// A border edge is heavier than a surface: keeping outlines and seams in
// place matters more than a little bend inside.
constexpr double BorderWeight = 10;
// A vertex moved across a distance costs about that squared for each of
// the faces round it: a part going as a whole is priced alike.
constexpr double PartWeight = 6;
constexpr uint32_t MaxValence = 256;

struct Collapser {
  const std::vector<MeshPoint5>& pts;  // as given: the quadrics and the parts
  std::vector<MeshPoint5> cur;         // where each vertex stands now
  std::vector<uint32_t> tris;  // current list
  std::vector<uint32_t>& into;
  std::vector<Quadric> q;
  std::vector<uint32_t> group;       // position group of each vertex
  std::vector<std::vector<uint32_t>> members;  // the vertices of each group
  // Per round: the triangles round each vertex, and the border edges.
  std::vector<uint32_t> ringFirst, ringTris;
  std::vector<uint8_t> border, locked;
  // The separate parts of the model (joined by triangles, seams included):
  // a part smaller than what a copy may stray can go as a whole.
  std::vector<uint32_t> part;    // of each group
  std::vector<float> partSize;   // the diagonal of its box
  std::vector<float>& pruned;    // per vertex: the size of the part it went with

  Collapser(const std::vector<MeshPoint5>& p, const std::vector<uint32_t>& i,
            std::vector<uint32_t>& in, std::vector<float>& pr)
      : pts(p), cur(p), tris(i), into(in), pruned(pr) {}

  void Parts() {
    const size_t groups = members.size();
    std::vector<uint32_t> up(groups);
    for (size_t g = 0; g < groups; g++) up[g] = static_cast<uint32_t>(g);
    auto root = [&](uint32_t g) {
      while (up[g] != g) g = up[g] = up[up[g]];
      return g;
    };
    for (size_t t = 0; t < tris.size(); t += 3)
      for (int k = 1; k < 3; k++) {
        uint32_t a = root(group[tris[t]]), b = root(group[tris[t + k]]);
        if (a != b) up[std::max(a, b)] = std::min(a, b);
      }
    part.assign(groups, 0);
    std::vector<uint32_t> number(groups, UINT32_MAX);
    std::vector<float> lo, hi;
    for (size_t g = 0; g < groups; g++) {
      uint32_t r = root(static_cast<uint32_t>(g));
      if (number[r] == UINT32_MAX) {
        number[r] = static_cast<uint32_t>(lo.size() / 3);
        for (int k = 0; k < 3; k++) lo.push_back(INFINITY), hi.push_back(-INFINITY);
      }
      part[g] = number[r];
      const float* p = pts[members[g][0]].p;
      for (int k = 0; k < 3; k++) {
        lo[part[g] * 3 + k] = std::min(lo[part[g] * 3 + k], p[k]);
        hi[part[g] * 3 + k] = std::max(hi[part[g] * 3 + k], p[k]);
      }
    }
    partSize.assign(lo.size() / 3, 0);
    for (size_t c = 0; c < partSize.size(); c++) {
      double d = 0;
      for (int k = 0; k < 3; k++) d += (double(hi[c * 3 + k]) - lo[c * 3 + k]) * (hi[c * 3 + k] - lo[c * 3 + k]);
      partSize[c] = static_cast<float>(std::sqrt(d));
    }
  }

  void Groups() {
    const size_t n = pts.size();
    group.assign(n, 0);
    std::unordered_map<std::string, uint32_t> seen;
    seen.reserve(n);
    uint32_t next = 0;
    for (size_t v = 0; v < n; v++) {
      std::string key(reinterpret_cast<const char*>(pts[v].p), 3 * sizeof(float));
      auto it = seen.emplace(key, next);
      if (it.second) next++;
      group[v] = it.first->second;
    }
    members.assign(next, {});
    for (size_t v = 0; v < n; v++) members[group[v]].push_back(static_cast<uint32_t>(v));
  }

  void Rings() {
    const size_t n = pts.size();
    ringFirst.assign(n + 1, 0);
    for (uint32_t v : tris) ringFirst[v + 1]++;
    for (size_t v = 0; v < n; v++) ringFirst[v + 1] += ringFirst[v];
    ringTris.assign(tris.size(), 0);
    std::vector<uint32_t> fill(ringFirst.begin(), ringFirst.end() - 1);
    for (size_t i = 0; i < tris.size(); i++) ringTris[fill[tris[i]]++] = static_cast<uint32_t>(i / 3);
    border.assign(n, 0);
    for (size_t t = 0; t < tris.size(); t += 3)
      for (int k = 0; k < 3; k++) {
        uint32_t a = tris[t + k], b = tris[t + (k + 1) % 3];
        if (EdgeUse(a, b) == 1) border[a] = border[b] = 1;
      }
  }

  void Quadrics() {
    q.assign(pts.size(), Quadric{});
    for (size_t t = 0; t < tris.size(); t += 3) {
      const uint32_t v[3] = {tris[t], tris[t + 1], tris[t + 2]};
      double p0[D], e[2][D], b1[D], b2[D];
      for (int i = 0; i < D; i++) {
        p0[i] = pts[v[0]].p[i];
        e[0][i] = pts[v[1]].p[i] - p0[i];
        e[1][i] = pts[v[2]].p[i] - p0[i];
      }
      Vec n = Normal(pts[v[0]].p, pts[v[1]].p, pts[v[2]].p);
      double area = std::sqrt(Dot(n, n)) * 0.5;
      if (!(area > 0) || !Basis(e[0], e[1], b1, b2)) continue;
      // Unweighted: a collapse costs the distance it moves the surface, however
      // small the part it is on, since the copies are chosen by distance.
      Quadric f = PlaneQuadric(p0, b1, b2, 1.0);
      for (uint32_t x : v) Add(q[x], f);
      // Border edges: a plane through the edge, across the surface.
      for (int k = 0; k < 3; k++) {
        uint32_t a = v[k], b = v[(k + 1) % 3];
        if (EdgeUse(a, b) != 1) continue;
        Vec along = Sub3(pts[b].p, pts[a].p);
        double len2 = Dot(along, along);
        Vec across = Cross(n, along);
        double la = std::sqrt(Dot(across, across));
        if (!(len2 > 0) || !(la > 0)) continue;
        // The plane holds the edge and the surface normal, with the picture's
        // two directions free: a border stays put in space.
        double pa[D], d1[D] = {}, d2[D] = {};
        for (int i = 0; i < D; i++) pa[i] = i < 3 ? pts[a].p[i] : 0.0;
        double ln = std::sqrt(Dot(n, n)), ll = std::sqrt(len2);
        d1[0] = along.x / ll, d1[1] = along.y / ll, d1[2] = along.z / ll;
        d2[0] = n.x / ln, d2[1] = n.y / ln, d2[2] = n.z / ln;
        Quadric e3 = PlaneQuadric(pa, d1, d2, BorderWeight);
        // Only the distance across in space counts: drop the picture's part.
        for (int i = 3; i < D; i++) {
          for (int j = 0; j < D; j++) e3.a[Upper(i, j)] = 0;
          e3.b[i] = 0;
        }
        Add(q[a], e3);
        Add(q[b], e3);
      }
    }
  }

  // Triangles that hold the edge a-b (those round the end in fewer that
  // hold the other).
  int EdgeUse(uint32_t a, uint32_t b) const {
    if (ringFirst[a + 1] - ringFirst[a] > ringFirst[b + 1] - ringFirst[b]) std::swap(a, b);
    int n = 0;
    for (uint32_t r = ringFirst[a]; r < ringFirst[a + 1]; r++) {
      const uint32_t* t = &tris[size_t(ringTris[r]) * 3];
      n += t[0] == b || t[1] == b || t[2] == b;
    }
    return n;
  }

  bool Alive(uint32_t v) const { return ringFirst[v + 1] > ringFirst[v]; }

  // The neighbour of u that lies in group g, if any.
  bool Partner(uint32_t u, uint32_t g, uint32_t* out) const {
    for (uint32_t r = ringFirst[u]; r < ringFirst[u + 1]; r++) {
      const uint32_t* t = &tris[size_t(ringTris[r]) * 3];
      for (int k = 0; k < 3; k++)
        if (t[k] != u && group[t[k]] == g) {
          *out = t[k];
          return true;
        }
    }
    return false;
  }

  struct Move {
    uint32_t from, to;
  };
  // A collapse of one position group onto another: the moves, and the place
  // every vertex left at the shared position takes (the targets of the moves
  // and the group's other live vertices), with the quadric each answers to.
  struct Target {
    uint32_t v;
    Quadric q;
    float at[D];
  };
  struct Plan {
    uint32_t gu, gv;
    std::vector<Move> moves;
    std::vector<uint32_t> stays;  // of gu, going to the new position as they are
    std::vector<Target> targets;
    double cost;
  };

  // The moves that take every live vertex of u's group onto v's group; false
  // when one has no way there.  A vertex with no edge to v's group (a flat
  // face of a box whose corner goes) may instead stay itself and go to the
  // new position along its own face, when that face is flat in space and
  // picture both, so that where its picture goes is plain.
  bool Moves(uint32_t gu, uint32_t gv, std::vector<Move>& moves, std::vector<uint32_t>* stays) const {
    moves.clear();
    if (stays) stays->clear();
    for (uint32_t u : members[gu]) {
      uint32_t v;
      if (!Alive(u)) continue;
      if (!Partner(u, gv, &v)) {
        if (!stays || !Flat(u)) return false;
        stays->push_back(u);
        continue;
      }
      if (border[u] && EdgeUse(u, v) != 1) return false;
      moves.push_back({u, v});
    }
    return !moves.empty();
  }

  // Every triangle round v lies in one plane of all five coordinates; known
  // for the round once asked (a vertex whose triangles a collapse changed
  // this round is not asked again: its group is locked).
  mutable std::vector<int8_t> flatKnown;
  bool Flat(uint32_t v) const {
    if (flatKnown[v] < 0) flatKnown[v] = FlatNow(v) ? 1 : 0;
    return flatKnown[v] == 1;
  }
  bool FlatNow(uint32_t v) const {
    double b1[D], b2[D], o[D];
    bool have = false;
    double scale = 0;
    for (uint32_t r = ringFirst[v]; r < ringFirst[v + 1]; r++) {
      const uint32_t* t = &tris[size_t(ringTris[r]) * 3];
      // A sliver with no area in space (where a picture's row meets at a
      // point) says nothing of where the picture would go.
      Vec n = Normal(cur[t[0]].p, cur[t[1]].p, cur[t[2]].p);
      Vec s1 = Sub3(cur[t[1]].p, cur[t[0]].p), s2 = Sub3(cur[t[2]].p, cur[t[0]].p);
      if (!(Dot(n, n) > 1e-6 * Dot(s1, s1) * Dot(s2, s2))) return false;
      if (!have) {
        double e1[D], e2[D];
        for (int i = 0; i < D; i++) {
          o[i] = cur[t[0]].p[i];
          e1[i] = cur[t[1]].p[i] - o[i];
          e2[i] = cur[t[2]].p[i] - o[i];
          scale += e1[i] * e1[i] + e2[i] * e2[i];
        }
        if (!Basis(e1, e2, b1, b2)) return false;
        have = true;
      }
      for (int k = 0; k < 3; k++) {
        double d[D], p1 = 0, p2 = 0, len = 0;
        for (int i = 0; i < D; i++) d[i] = cur[t[k]].p[i] - o[i], p1 += d[i] * b1[i], p2 += d[i] * b2[i];
        for (int i = 0; i < D; i++) {
          double off = d[i] - p1 * b1[i] - p2 * b2[i];
          len += off * off;
        }
        if (len > 1e-10 * scale) return false;
      }
    }
    return have;
  }

  Target* TargetOf(Plan& p, uint32_t v) const {
    for (Target& t : p.targets)
      if (t.v == v) return &t;
    return nullptr;
  }
  const float* NewPlace(const Plan& p, uint32_t v) const {
    for (const Target& t : p.targets)
      if (t.v == v) return t.at;
    for (const Move& m : p.moves)
      if (m.from == v) return NewPlace(p, m.to);
    return cur[v].p;
  }

  static double Evaluate(const Quadric& q, const float* p) {
    Quadric zero{};
    return EvaluateSum(q, zero, p);
  }

  // Scratch space, kept between collapses so that trying one allocates nothing.
  struct Reduced {
    double uuInv[2][2], up[2][3], bu[2];
  };
  mutable std::vector<Reduced> reducedScratch;
  mutable std::vector<uint8_t> hitScratch;
  mutable Plan planScratch;

  // Where the joined vertices go: one position for all, a texture coordinate
  // for each, at the least summed quadric.  Each quadric is pulled a little
  // towards the place it starts from, so that where the surface leaves the
  // position free (a flat stretch, a straight picture) it stays put.
  bool Solve(Plan& p) const {
    double H[3][3] = {}, g[3] = {};
    std::vector<Reduced>& red = reducedScratch;
    red.resize(p.targets.size());
    for (size_t k = 0; k < p.targets.size(); k++) {
      const Quadric& q = p.targets[k].q;
      const float* x0 = cur[p.targets[k].v].p;
      double A[D][D], b[D];
      double trace = 0;
      for (int i = 0; i < D; i++) trace += q.a[Upper(i, i)];
      const double eps = 1e-7 * trace + 1e-30;
      for (int i = 0; i < D; i++) {
        for (int j = 0; j < D; j++) A[i][j] = q.a[Upper(i, j)] + (i == j ? eps : 0.0);
        b[i] = q.b[i] - eps * x0[i];
      }
      Reduced& r = red[k];
      const double det = A[3][3] * A[4][4] - A[3][4] * A[4][3];
      if (!(det > 0)) return false;
      r.uuInv[0][0] = A[4][4] / det, r.uuInv[1][1] = A[3][3] / det;
      r.uuInv[0][1] = r.uuInv[1][0] = -A[3][4] / det;
      for (int i = 0; i < 2; i++) {
        r.bu[i] = b[3 + i];
        for (int j = 0; j < 3; j++) r.up[i][j] = A[3 + i][j];
      }
      // The position's quadric once the coordinate takes its best value.
      double m[2][3], mb[2];
      for (int i = 0; i < 2; i++) {
        mb[i] = r.uuInv[i][0] * r.bu[0] + r.uuInv[i][1] * r.bu[1];
        for (int j = 0; j < 3; j++) m[i][j] = r.uuInv[i][0] * r.up[0][j] + r.uuInv[i][1] * r.up[1][j];
      }
      for (int i = 0; i < 3; i++) {
        g[i] += b[i] - (r.up[0][i] * mb[0] + r.up[1][i] * mb[1]);
        for (int j = 0; j < 3; j++) H[i][j] += A[i][j] - (r.up[0][i] * m[0][j] + r.up[1][i] * m[1][j]);
      }
    }
    const double c00 = H[1][1] * H[2][2] - H[1][2] * H[2][1];
    const double c01 = H[1][2] * H[2][0] - H[1][0] * H[2][2];
    const double c02 = H[1][0] * H[2][1] - H[1][1] * H[2][0];
    const double det = H[0][0] * c00 + H[0][1] * c01 + H[0][2] * c02;
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;
    const double inv[3][3] = {
        {c00, H[0][2] * H[2][1] - H[0][1] * H[2][2], H[0][1] * H[1][2] - H[0][2] * H[1][1]},
        {c01, H[0][0] * H[2][2] - H[0][2] * H[2][0], H[0][2] * H[1][0] - H[0][0] * H[1][2]},
        {c02, H[0][1] * H[2][0] - H[0][0] * H[2][1], H[0][0] * H[1][1] - H[0][1] * H[1][0]}};
    double P[3];
    for (int i = 0; i < 3; i++) P[i] = -(inv[i][0] * g[0] + inv[i][1] * g[1] + inv[i][2] * g[2]) / det;
    for (size_t k = 0; k < p.targets.size(); k++) {
      const Reduced& r = red[k];
      double w[2];
      for (int i = 0; i < 2; i++) w[i] = r.bu[i] + r.up[i][0] * P[0] + r.up[i][1] * P[1] + r.up[i][2] * P[2];
      float* at = p.targets[k].at;
      for (int i = 0; i < 3; i++) at[i] = static_cast<float>(P[i]);
      at[3] = static_cast<float>(-(r.uuInv[0][0] * w[0] + r.uuInv[0][1] * w[1]));
      at[4] = static_cast<float>(-(r.uuInv[1][0] * w[0] + r.uuInv[1][1] * w[1]));
      for (float f : p.targets[k].at)
        if (!std::isfinite(f)) return false;
    }
    return true;
  }

  double PlanCost(const Plan& p) const {
    double c = 0;
    for (const Target& t : p.targets) c += std::max(0.0, Evaluate(t.q, t.at));
    return c;
  }

  // The collapse of gu onto gv at its best place (or at gv's own where that
  // costs less); false when gu's vertices have no way there.  `free`: the
  // joined vertices may take a place of their own.
  bool MakePlan(uint32_t gu, uint32_t gv, bool free, Plan& p) const {
    p.gu = gu, p.gv = gv;
    if (!Moves(gu, gv, p.moves, &p.stays)) return false;
    p.targets.clear();
    for (uint32_t v : members[gv]) {
      if (!Alive(v)) continue;
      Target t{v, q[v], {}};
      std::memcpy(t.at, cur[v].p, sizeof t.at);
      p.targets.push_back(t);
    }
    std::vector<uint8_t>& hit = hitScratch;
    hit.assign(p.targets.size(), 0);
    for (const Move& m : p.moves) {
      Target* t = TargetOf(p, m.to);
      if (!t) return false;
      Add(t->q, q[m.from]);
      hit[t - p.targets.data()] = 1;
    }
    // A vertex that stays takes the far end's position and the picture its
    // own flat face gives there.
    for (uint32_t u : p.stays) {
      Target t{u, q[u], {}};
      std::memcpy(t.at, cur[u].p, sizeof t.at);
      if (!PlaceOnFace(t, cur[p.targets[0].v].p)) return false;
      p.targets.push_back(t);
      hit.push_back(1);
    }
    p.cost = PlanCost(p);
    if (!free) return true;
    // A vertex at the joined position that no move reaches (another piece of
    // the picture meeting there) has only its own few faces to say where its
    // picture would go: that collapse keeps the far end's place.
    for (uint8_t h : hit)
      if (!h) return true;
    Plan& best = planScratch;
    best.gu = p.gu, best.gv = p.gv, best.cost = p.cost;
    best.moves = p.moves;
    best.stays = p.stays;
    best.targets = p.targets;
    if (Solve(best) && (best.cost = PlanCost(best)) < p.cost) std::swap(p, best);
    return true;
  }

  // t at `position`, with the texture coordinate its flat face's plane gives
  // there; false unless the position lies over that face or just beyond its
  // edge (a chamfer's width), where carrying the picture on is plain.
  bool PlaceOnFace(Target& t, const float* position) const {
    double bestOut = INFINITY, at[2] = {};
    const uint32_t* best = nullptr;
    for (uint32_t r = ringFirst[t.v]; r < ringFirst[t.v + 1]; r++) {
      const uint32_t* c = &tris[size_t(ringTris[r]) * 3];
      // Solve position = a + s (b - a) + r (c - a) in space, least squares.
      const float* a = cur[c[0]].p;
      double e1[3], e2[3], d[3];
      for (int i = 0; i < 3; i++) {
        e1[i] = double(cur[c[1]].p[i]) - a[i];
        e2[i] = double(cur[c[2]].p[i]) - a[i];
        d[i] = double(position[i]) - a[i];
      }
      double g11 = 0, g12 = 0, g22 = 0, r1 = 0, r2 = 0;
      for (int i = 0; i < 3; i++)
        g11 += e1[i] * e1[i], g12 += e1[i] * e2[i], g22 += e2[i] * e2[i], r1 += d[i] * e1[i],
            r2 += d[i] * e2[i];
      const double det = g11 * g22 - g12 * g12;
      if (!(det > 1e-12 * g11 * g22)) continue;
      const double sa = (r1 * g22 - r2 * g12) / det, sb = (r2 * g11 - r1 * g12) / det;
      const double out = std::max({0.0, -sa, -sb, sa + sb - 1});
      if (out < bestOut) bestOut = out, best = c, at[0] = sa, at[1] = sb;
    }
    if (!best || !(bestOut <= 0.25)) return false;
    const float* a = cur[best[0]].p;
    const float* b = cur[best[1]].p;
    const float* c = cur[best[2]].p;
    for (int i = 0; i < 3; i++) t.at[i] = position[i];
    for (int i = 3; i < D; i++)
      t.at[i] = static_cast<float>(a[i] + at[0] * (double(b[i]) - a[i]) + at[1] * (double(c[i]) - a[i]));
    return std::isfinite(t.at[3]) && std::isfinite(t.at[4]);
  }

  // No triangle the collapse keeps turns over or flattens, in space or in
  // the picture.
  bool Keeps(const Plan& p) const {
    auto check = [&](uint32_t v) {
      for (uint32_t r = ringFirst[v]; r < ringFirst[v + 1]; r++) {
        const uint32_t* t = &tris[size_t(ringTris[r]) * 3];
        bool hasU = false, hasV = false;
        for (int k = 0; k < 3; k++) hasU |= group[t[k]] == p.gu, hasV |= group[t[k]] == p.gv;
        if (hasU && hasV) continue;  // goes away
        const float* c[3];
        const float* d[3];
        for (int k = 0; k < 3; k++) {
          c[k] = cur[t[k]].p;
          d[k] = NewPlace(p, t[k]);
        }
        Vec n0 = Normal(c[0], c[1], c[2]), n1 = Normal(d[0], d[1], d[2]);
        double l0 = Dot(n0, n0), l1 = Dot(n1, n1);
        if (!(Dot(n0, n1) > 0.2 * std::sqrt(l0 * l1))) return false;
        double a0 = UvArea(c[0], c[1], c[2]), a1 = UvArea(d[0], d[1], d[2]);
        if (a0 != 0 && !(a0 * a1 > 0)) return false;
      }
      return true;
    };
    for (const Move& m : p.moves)
      if (!check(m.from)) return false;
    for (const Target& t : p.targets)
      if (!check(t.v)) return false;
    return true;
  }

  void Lock(const Plan& p) {
    auto lock = [&](uint32_t v) {
      for (uint32_t r = ringFirst[v]; r < ringFirst[v + 1]; r++) {
        const uint32_t* t = &tris[size_t(ringTris[r]) * 3];
        for (int k = 0; k < 3; k++) locked[group[t[k]]] = 1;
      }
    };
    for (const Move& m : p.moves) lock(m.from);
    for (const Target& t : p.targets) lock(t.v);
  }

  // Triangles a collapse removes (those holding both groups).
  size_t Removed(const Plan& p) const {
    size_t n = 0;
    for (const Move& m : p.moves)
      for (uint32_t r = ringFirst[m.from]; r < ringFirst[m.from + 1]; r++) {
        const uint32_t* t = &tris[size_t(ringTris[r]) * 3];
        n += group[t[0]] == p.gv || group[t[1]] == p.gv || group[t[2]] == p.gv;
      }
    return n;
  }

  // Per round: the triangles of each part.
  std::vector<uint32_t> partFirst, partList;

  void PartTriangles() {
    partFirst.assign(partSize.size() + 1, 0);
    for (size_t t = 0; t < tris.size(); t += 3) partFirst[part[group[tris[t]]] + 1]++;
    for (size_t c = 0; c < partSize.size(); c++) partFirst[c + 1] += partFirst[c];
    partList.assign(tris.size() / 3, 0);
    std::vector<uint32_t> fill(partFirst.begin(), partFirst.end() - 1);
    for (size_t t = 0; t < tris.size(); t += 3)
      partList[fill[part[group[tris[t]]]]++] = static_cast<uint32_t>(t);
  }

  // Takes a part's triangles out, unless a collapse this round touched it.
  bool Prune(uint32_t c) {
    for (uint32_t i = partFirst[c]; i < partFirst[c + 1]; i++)
      for (int k = 0; k < 3; k++)
        if (locked[group[tris[partList[i] + k]]]) return false;
    for (uint32_t i = partFirst[c]; i < partFirst[c + 1]; i++) {
      uint32_t* t = &tris[partList[i]];
      for (int k = 0; k < 3; k++) {
        locked[group[t[k]]] = 1;
        pruned[t[k]] = partSize[c];
      }
      t[1] = t[2] = t[0];  // closed up: dropped below
    }
    return true;
  }

  // One round of collapses that touch no vertex twice; how many went.
  // The cheapest collapse the last round found over its limit.
  double nextCost = INFINITY;

  bool placeFree = true;

  struct Candidate {
    double cost;
    uint32_t gu, gv;
  };
  // Every edge's collapse as the last round left it, and the groups that
  // round touched: a collapse between untouched groups costs what it did.
  std::vector<Candidate> edges;
  std::vector<uint8_t> touched;

  size_t Round(size_t target, double limit) {
    Rings();
    flatKnown.assign(pts.size(), -1);
    nextCost = INFINITY;
    if (touched.size() != members.size()) touched.assign(members.size(), 1);
    size_t keep = 0;
    for (const Candidate& c : edges)
      if (!touched[c.gu] && !touched[c.gv]) edges[keep++] = c;
    edges.resize(keep);
    Plan plan;
    // Each edge both ways: inside the surface the triangle on its other side
    // offers the way back.
    for (size_t t = 0; t < tris.size(); t += 3)
      for (int k = 0; k < 3; k++)
        for (int dir = 0; dir < 2; dir++) {
          uint32_t a = tris[t + k], b = tris[t + (k + 1) % 3];
          if (!touched[group[a]] && !touched[group[b]]) continue;
          if (dir && EdgeUse(a, b) != 1) continue;
          if (dir) std::swap(a, b);
          uint32_t ga = group[a], gb = group[b];
          if (ga == gb || !MakePlan(ga, gb, placeFree, plan)) continue;
          edges.push_back({plan.cost, ga, gb});
        }
    std::vector<Candidate> cands;
    for (const Candidate& c : edges)
      if (c.cost <= limit)
        cands.push_back(c);
      else if (c.cost < nextCost)
        nextCost = c.cost;
    // A whole part goes at the cost of moving one vertex across it: its
    // triangles lie within that of the rest (it sits on it, or is too small
    // to show).  Never the part that holds most of the model.
    PartTriangles();
    const size_t total = tris.size() / 3;
    for (uint32_t c = 0; c < partSize.size(); c++) {
      double cost = PartWeight * double(partSize[c]) * partSize[c];
      size_t n = partFirst[c + 1] - partFirst[c];
      if (n == 0 || n * 2 >= total) continue;
      if (cost <= limit)
        cands.push_back({cost, c, UINT32_MAX});
      else if (cost < nextCost)
        nextCost = cost;
    }
    std::sort(cands.begin(), cands.end(), [](const Candidate& x, const Candidate& y) {
      if (x.cost != y.cost) return x.cost < y.cost;
      if (x.gu != y.gu) return x.gu < y.gu;
      return x.gv < y.gv;
    });
    locked.assign(members.size(), 0);
    size_t count = tris.size() / 3, done = 0;
    // A round takes at most a tenth of what is left, so the cheap collapses
    // of the next round are found among fresh costs.
    size_t budget = std::max<size_t>(1, count / 10);
    for (const Candidate& c : cands) {
      if (count <= target || done >= budget) break;
      if (c.gv == UINT32_MAX) {
        if (!Prune(c.gu)) continue;
        count -= std::min<size_t>(count, partFirst[c.gu + 1] - partFirst[c.gu]);
        done++;
        continue;
      }
      if (locked[c.gu] || locked[c.gv]) continue;
      if (!MakePlan(c.gu, c.gv, placeFree, plan)) continue;
      // A place of its own that would turn a triangle over may still be
      // taken at the far end.
      if (!Keeps(plan) && (!placeFree || !MakePlan(c.gu, c.gv, false, plan) || !Keeps(plan)))
        continue;
      size_t removed = Removed(plan);
      Lock(plan);
      for (const Move& m : plan.moves) {
        Add(q[m.to], q[m.from]);
        into[m.from] = m.to;
        for (uint32_t r = ringFirst[m.from]; r < ringFirst[m.from + 1]; r++) {
          uint32_t* t = &tris[size_t(ringTris[r]) * 3];
          for (int k = 0; k < 3; k++)
            if (t[k] == m.from) t[k] = m.to;
        }
      }
      for (const Target& t : plan.targets) std::memcpy(cur[t.v].p, t.at, sizeof t.at);
      // A vertex that stayed now stands with the far end's group.
      for (uint32_t u : plan.stays) {
        group[u] = plan.gv;
        members[plan.gv].push_back(u);
        std::vector<uint32_t>& from = members[plan.gu];
        from.erase(std::find(from.begin(), from.end(), u));
      }
      count -= std::min(count, removed);
      done++;
    }
    // Drop the triangles that closed up.
    size_t w = 0;
    for (size_t t = 0; t < tris.size(); t += 3) {
      uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
      if (group[a] == group[b] || group[b] == group[c] || group[a] == group[c]) continue;
      tris[w++] = a, tris[w++] = b, tris[w++] = c;
    }
    tris.resize(w);
    touched.swap(locked);
    return done;
  }
};

}  // namespace

std::vector<MeshCollapseStep> MeshCollapse(const std::vector<MeshPoint5>& points,
                                                const std::vector<uint32_t>& indices,
                                                size_t target, float reach,
                                                std::vector<uint32_t>& into,
                                                std::vector<float>& pruned, bool placeFree) {
  into.resize(points.size());
  for (size_t v = 0; v < points.size(); v++) into[v] = static_cast<uint32_t>(v);
  pruned.assign(points.size(), 0);
  // Every collapse looks round its vertices: a vertex in a great many
  // triangles (no model the game draws has one) would make that slow.
  std::vector<uint32_t> valence(points.size(), 0);
  for (uint32_t v : indices)
    if (++valence[v] > MaxValence) return {};
  Collapser c(points, indices, into, pruned);
  c.Groups();
  c.Parts();
  c.Rings();
  c.Quadrics();
  c.placeFree = placeFree;
  std::vector<MeshCollapseStep> lists;
  // Rounds take only collapses under a cost that doubles whenever none is
  // left under it, so the lists come out in order of how far they stray.
  const double last = double(reach) * reach;
  for (double limit = last / (1 << 16); limit <= last && c.tris.size() / 3 > target;) {
    if (c.Round(target, limit) > 0)
      lists.push_back({c.tris, c.cur});
    else if (c.nextCost == INFINITY)
      break;
    else
      limit = std::max(limit * 2, c.nextCost);
  }
  return lists;
}
