// Meshes for the game's X files.  Triangles face outward: for (a, b, c) the
// normal (b - a) x (c - a) points out of the solid, which is the winding the
// game draws (clockwise on screen in its left-handed view).
//
// Every triangle belongs to a chart: a patch with its own flat "local"
// coordinates in world units.  The atlas packer places the charts of one or
// more meshes in one texture, and the baker paints each texel knowing where
// on the model it lies.  Vertices may carry two bones and a weight, so one
// bind mesh can be posed into several key frames with identical topology.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "kit/image.h"
#include "kit/vec.h"

namespace kit {

enum EdgeMode {
  EDGE_NONE = 0,  // no painted edges (bodies, cloth)
  EDGE_ALL = 1,   // every border of the chart is a real edge
  EDGE_V = 2,     // only the borders of constant local v (the ends of a strip)
};

struct MChart {
  int tag = 0;            // what the painter makes of it (material, body region)
  int part = 0;           // free number for the painter (part index, variant)
  float density = 1;      // texel density relative to the others
  int edgeMode = EDGE_NONE;
  bool smooth = false;
  std::vector<std::array<Vec2, 2>> extraEdges;  // creases inside the chart
  // Set by the packer:
  int atlasId = -1;
};

struct MVertex {
  Vec3 p, n;
  Vec2 local;
  float u = 0, v = 0;
  int chart = 0;
  int bone0 = 0, bone1 = 0;
  float w1 = 0;  // weight of bone1; bone0 gets the rest
};

struct Mesh {
  std::vector<MVertex> verts;
  std::vector<std::array<int, 3>> tris;
  std::vector<MChart> charts;

  int AddChart(int tag, float density = 1, int edgeMode = EDGE_NONE, int part = 0);
  int AddVertex(Vec3 p, Vec3 n, Vec2 local, int chart, int bone = 0);
  void AddTri(int a, int b, int c) { tris.push_back({a, b, c}); }
  // Quad a-b-c-d in order around its outside face.
  void AddQuad(int a, int b, int c, int d) {
    AddTri(a, b, c);
    AddTri(a, c, d);
  }
  // Appends another mesh (its charts become new charts of this one).
  void Append(const Mesh& other, const Xform& x = Xform{});
  void Transform(const Xform& x);
  void Scale(float s);
  // Recomputes smooth normals by averaging face normals over vertices at the
  // same position in the same chart (flat charts stay flat).
  void SmoothNormals();
  void FlatNormals();
  // Signed volume (positive for a closed outward mesh).
  float Volume() const;
  void Bounds(Vec3* lo, Vec3* hi) const;
  // Sets every vertex's bone (rigid attachment).
  void SetBone(int bone);
};

// ---- primitives -------------------------------------------------------------------------
// Axis-aligned box from lo to hi, six charts of `tag`.
Mesh Box(Vec3 lo, Vec3 hi, int tag, int edgeMode = EDGE_ALL, float density = 1);
// A box whose four long edges along the given axis (0 x, 1 y, 2 z) are cut
// off by `chamfer`: an eight-sided prism.
Mesh ChamferBox(Vec3 lo, Vec3 hi, int axis, float chamfer, int tag, float density = 1);
// A 2-D outline (points (z, y), any winding, simple polygon) extruded across
// x from x0 to x1.  The two sides are charts, the walls one or more strips.
Mesh ExtrudeX(const std::vector<Vec2>& zy, float x0, float x1, int tag, float density = 1);
// Cylinder (or cone) from a to b with radii r0, r1 and `seg` sides; caps at
// either end when asked.  `smooth` gives round shading around the side.
Mesh Cylinder(Vec3 a, Vec3 b, float r0, float r1, int seg, int tag, bool cap0 = true, bool cap1 = true,
              bool smooth = true, float density = 1);
// A tube: cylinder with a hole (barrel ends, rings).
Mesh Tube(Vec3 a, Vec3 b, float rOut, float rIn, int seg, int tag, float density = 1);

// Loft: a sequence of rings around a path.  Each ring is a superellipse with
// radii (rx along `side`, ry along `up`) centred at `c`; `side` x `up` must
// point along the path (from the previous ring to the next).
struct Ring {
  Vec3 c;
  Vec3 side{1, 0, 0}, up{0, 0, -1};
  float rx = 0.1f, ry = 0.1f;
  float power = 2;     // 2 ellipse, larger squarer
  float frontFlat = 0; // squashes the +up half (faces, chests)
  int bone0 = 0, bone1 = 0;
  float w1 = 0;
};
enum LoftEnd { LOFT_OPEN = 0, LOFT_FLAT = 1, LOFT_POINT = 2 };
struct LoftEnds {
  int start = LOFT_OPEN, end = LOFT_OPEN;
  Vec3 startPoint, endPoint;  // for LOFT_POINT
};
// The chart's local u runs around the rings (0 at `up`, i.e. the front when
// up is the front), v along the path.  Smooth normals.
Mesh Loft(const std::vector<Ring>& rings, int seg, int tag, LoftEnds ends = {}, float density = 1,
          int endTag = -1);

// ---- posing --------------------------------------------------------------------------------
// Moves each vertex by its bones: p' = (1 - w) B0 p + w B1 p, with the
// transforms given relative to the bind pose.  Normals follow and are
// renormalised.
Mesh Pose(const Mesh& bind, const std::vector<Xform>& bones);

// ---- files ----------------------------------------------------------------------------------
// Writes the mesh as a text X file: positions, faces, texture coordinates
// and normals, one material.
bool WriteX(const std::string& path, const Mesh& m, const char* name);

// ---- atlas ------------------------------------------------------------------------------------
// Charts of several meshes packed into one w x h texture.  Charts that must
// share texels (posed copies of one bind mesh) are registered once.
struct AtlasChart {
  Vec2 lo, hi;     // local bounds
  bool rotated;    // placed turned by 90 degrees
  float ox, oy;    // placement in texels
  float scale;     // texels per local unit
  int edgeMode;
  std::vector<std::array<Vec2, 2>> edges;  // in local units
};
struct Atlas {
  int w = 256, h = 256;
  int gutter = 3;
  std::vector<AtlasChart> charts;
  float texelsPerUnit = 0;
  // Registers the charts of `m` (sets their atlasId).
  void Add(Mesh& m);
  // Packs all charts as large as fits; returns false when nothing fits.
  bool Pack();
  // Writes the final u, v of every vertex of a registered mesh.
  void ApplyUv(Mesh& m) const;
  Vec2 ToTexel(int atlasId, Vec2 local) const;
};
// Copies u, v from `from` to `to` (same topology).
void CopyUv(const Mesh& from, Mesh& to);

// ---- baking -------------------------------------------------------------------------------------
struct Texel {
  const MChart* chart;
  Vec3 p, n;          // model position and normal at the texel
  Vec2 local;         // chart coordinates
  float edge;         // distance to the nearest real edge, world units (1e9 when none)
  float texel;        // size of a texel in world units
};
using Painter = Rgba (*)(const Texel&, const void* ctx);
// Paints every texel covered by the mesh's triangles that is not painted yet
// (alpha below 1): start from a clear picture (alpha 0) and bake several
// meshes that share charts.  FinishBake then grows the charts into the
// gutters so that filtering and mip maps never see the empty texels.
void Bake(const Mesh& m, const Atlas& atlas, Image& img, Painter paint, const void* ctx);
void FinishBake(const Atlas& atlas, Image& img);

}  // namespace kit
