// Coarser copies of models: built when a slot fills (from blended positions
// for the in-between poses), and drawn in the full mesh's place only while
// they stray less than MeshDetailPixels on screen.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/mesh_levels.h"

#include "scene_fixture.h"

namespace {

using scene::SceneTest;

// A sphere of `radius` split into rings x segments quads, with coordinates.
xfix::MeshSpec Sphere(float radius, int rings = 16, int segments = 24) {
  xfix::MeshSpec m;
  for (int i = 0; i <= rings; i++)
    for (int j = 0; j <= segments; j++) {
      float a = 3.14159265f * i / rings, b = 6.2831853f * j / segments;
      m.positions.insert(m.positions.end(), {radius * std::sin(a) * std::cos(b),
                                             radius * std::cos(a),
                                             radius * std::sin(a) * std::sin(b)});
      m.uvs.insert(m.uvs.end(), {static_cast<float>(j) / segments, static_cast<float>(i) / rings});
    }
  for (int i = 0; i < rings; i++)
    for (int j = 0; j < segments; j++) {
      uint32_t c = i * (segments + 1) + j, d = c + segments + 1;
      m.faces.push_back({c, c + 1, d + 1, d});
    }
  m.materials = 1;
  m.faceMaterials = {0};
  return m;
}

std::vector<GfxMeshVertex> Read(GfxVertexBuffer b, int count) {
  auto* v = static_cast<GfxMeshVertex*>(GfxLockVertexBuffer(b));
  std::vector<GfxMeshVertex> out(v, v + count);
  GfxUnlockVertexBuffer(b);
  return out;
}

class MeshLevels : public SceneTest {
 protected:
  static constexpr int A = AddonMesh, B = 61, Out = 60;
  std::string path_ = dir_ + "/levels.x";
  void SetUp() override {
    SceneTest::SetUp();
    saved_ = MeshDetailPixels;
    GfxSetTransform(GFX_VIEW, MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    Projection(65);
  }
  void TearDown() override {
    MeshDetailPixels = saved_;
    ReleaseMeshSlot(A);
    for (int s : {B, Out}) {
      std::string p = dir_ + "/" + (MeshSlotFiles[s] + 2);
      LoadMeshSlot(p.c_str(), s, GFX_VERTEX_MESH);
    }
  }
  void Load(int slot, const xfix::MeshSpec& m) {
    ASSERT_TRUE(xfix::WriteFile(path_, xfix::TextFile(xfix::TextMesh(m))));
    ASSERT_EQ(LoadMeshSlot(path_.c_str(), slot, GFX_VERTEX_MESH), 1);
  }
  static void Projection(float degrees) {
    GfxSetTransform(GFX_PROJECTION, MatrixPerspectiveFovLH(degrees * 0.017453289f, 1.3333334f,
                                                           0.1f, 80.0f));
  }
  // Triangles of the one draw of slot A at `depth` straight ahead.
  static int TrianglesAt(float depth) {
    GfxRecordingClear();
    DrawMesh(0, 0, depth, 0, 0, 0, 1, 16, A);
    EXPECT_EQ(GfxRecordingDraws().size(), 1u);
    return GfxRecordingDraws().empty() ? -1 : GfxRecordingDraws()[0].primitiveCount;
  }
  float saved_ = 1;
};

TEST_F(MeshLevels, EachCopyHasFewerTrianglesAndNoLessError) {
  Load(A, Sphere(1));
  const MeshSlot& m = MeshSlots[A];
  ASSERT_EQ(m.triangleCount, 16 * 24 * 2);
  ASSERT_GE(m.levelCount, 2);
  int triangles = m.triangleCount;
  float error = 0;
  std::vector<GfxMeshVertex> full = Read(m.vertices, m.vertexCount);
  for (int l = 0; l < m.levelCount; l++) {
    SCOPED_TRACE(l);
    EXPECT_LE(m.levels[l].triangleCount, triangles * 7 / 8);
    EXPECT_GE(m.levels[l].error, error);
    EXPECT_GT(m.levels[l].error, 0.0f);
    triangles = m.levels[l].triangleCount;
    error = m.levels[l].error;
    // A copy places vertices of its own, but on the sphere within its error,
    // and its picture stays on the picture.
    auto* ib = GfxLockIndexBuffer(m.levels[l].indices);
    int used = 0;
    for (int i = 0; i < triangles * 3; i++) used = std::max(used, static_cast<int>(ib[i]) + 1);
    GfxUnlockIndexBuffer(m.levels[l].indices);
    int own = 0;
    for (const GfxMeshVertex& v : Read(m.levels[l].vertices, used)) {
      EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0f, error + 1e-4f);
      EXPECT_TRUE(v.u >= -error && v.u <= 1 + error && v.v >= -error && v.v <= 1 + error);
      bool found = false;
      for (const GfxMeshVertex& f : full)
        found = found || (f.x == v.x && f.y == v.y && f.z == v.z && f.u == v.u && f.v == v.v);
      own += !found;
    }
    if (l == m.levelCount - 1) {
      EXPECT_GT(own, 0);
    }
  }
  // A model too small to gain from it has none.
  Load(A, scene::Tagged(1));
  EXPECT_EQ(MeshSlots[A].levelCount, 0);
}

TEST_F(MeshLevels, DrawnInPlaceOfTheFullMeshOnlyWhileItStraysUnderTheLimit) {
  Load(A, Sphere(1));
  const MeshSlot& m = MeshSlots[A];
  ASSERT_GE(m.levelCount, 1);
  // Half the 480 lines over tan(32.5 degrees): pixels per unit at depth 1.
  const float focal = 376.7f;
  struct Case {
    float depth;
    const char* what;
  };
  const Case cases[] = {{1.5f, "up close"}, {6, "near"}, {20, "mid"}, {70, "far"}};
  int last = m.triangleCount;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int drawn = TrianglesAt(c.depth);
    EXPECT_LE(drawn, last);  // never finer further away
    last = drawn;
    // The copy drawn is the coarsest within the limit at the sphere's nearest point.
    float pixels = focal / (c.depth - 1);
    int expect = m.triangleCount;
    for (int l = 0; l < m.levelCount && m.levels[l].error * pixels <= MeshDetailPixels; l++)
      expect = m.levels[l].triangleCount;
    EXPECT_EQ(drawn, expect);
  }
  EXPECT_EQ(TrianglesAt(1.5f), m.triangleCount);
  EXPECT_LT(TrianglesAt(70), m.triangleCount);
  // Looking through a scope brings the detail back.
  int wide = TrianglesAt(70);
  Projection(15);
  EXPECT_GT(TrianglesAt(70), wide);
  // With no room for error the full mesh always draws.
  MeshDetailPixels = 0;
  Projection(65);
  EXPECT_EQ(TrianglesAt(70), m.triangleCount);
}

TEST_F(MeshLevels, InBetweenPosesSimplifyTheirBlendedShape) {
  Load(A, Sphere(1));
  Load(B, Sphere(2));
  BlendMeshes(A, B, Out, 0.5f);
  const MeshSlot& m = MeshSlots[Out];
  ASSERT_GE(m.levelCount, 1);
  const MeshSlot::Level& coarse = m.levels[m.levelCount - 1];
  // Every vertex of the copy lies on the blended sphere of radius 1.5.
  auto* ib = GfxLockIndexBuffer(coarse.indices);
  int used = 0;
  for (int i = 0; i < coarse.triangleCount * 3; i++) used = std::max(used, static_cast<int>(ib[i]) + 1);
  GfxUnlockIndexBuffer(coarse.indices);
  for (const GfxMeshVertex& v : Read(coarse.vertices, used))
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.5f, coarse.error + 1e-4f);
}

TEST(MeshLevelBuild, RefusesWhatItCannotTrust) {
  std::vector<float> positions;
  std::vector<uint32_t> indices;
  for (int i = 0; i < 200; i++) {
    positions.insert(positions.end(), {static_cast<float>(i % 10), static_cast<float>(i / 10),
                                       static_cast<float>((i * 7) % 5)});
  }
  for (uint32_t i = 0; i + 11 < 200; i++)
    if (i % 10 != 9) indices.insert(indices.end(), {i, i + 1, i + 10, i + 1, i + 11, i + 10});
  ASSERT_FALSE(MeshBuildLevels(positions.data(), nullptr, 200, 12, indices.data(), indices.size()).empty());
  struct Case {
    const char* what;
    size_t vertices;
    bool nan;
    uint32_t badIndex;
  };
  const Case cases[] = {
      {"an index past the vertices", 200, false, 200},
      {"a position that is not a number", 200, true, 0},
      {"no vertices", 0, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<float> p = positions;
    std::vector<uint32_t> idx = indices;
    if (c.nan) p[31] = std::nanf("");
    if (c.badIndex) idx[17] = c.badIndex;
    EXPECT_TRUE(MeshBuildLevels(p.data(), nullptr, c.vertices, 12, idx.data(), idx.size()).empty())
        << c.what;
  }
  EXPECT_TRUE(MeshBuildLevels(positions.data(), nullptr, 200, 12, indices.data(), 30).empty())
      << "under the smallest model worth it";
}

// A flat n x n grid of unit squares with texture coordinates from `uv`.
struct Grid {
  std::vector<float> vertices;  // x, y, z, u, v
  std::vector<uint32_t> indices;
};
Grid FlatGrid(int n, void (*uv)(int i, int j, int n, float* out)) {
  Grid g;
  for (int j = 0; j <= n; j++)
    for (int i = 0; i <= n; i++) {
      float t[2];
      uv(i, j, n, t);
      g.vertices.insert(g.vertices.end(), {static_cast<float>(i), 0, static_cast<float>(j), t[0], t[1]});
    }
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      uint32_t c = j * (n + 1) + i, d = c + n + 1;
      g.indices.insert(g.indices.end(), {c, d, c + 1, c + 1, d, d + 1});
    }
  return g;
}

std::vector<MeshLevel> Levels(const Grid& g, bool withUvs = true) {
  return MeshBuildLevels(g.vertices.data(), withUvs ? g.vertices.data() + 3 : nullptr,
                         g.vertices.size() / 5, 20, g.indices.data(), g.indices.size());
}

// A bar of square section with bevelled edges, as the guns are made: each
// face carries its own piece of the picture (laid on evenly, one unit of
// picture per unit of length), so every corner is three or four copies that
// meet only at seams.  The long faces are split n times along the bar.
Grid BevelledBar(float side, float bevel, float length, int n) {
  const float h = side / 2, c = h - bevel;
  const float ring[8][2] = {{-c, -h}, {c, -h}, {h, -c}, {h, c}, {c, h}, {-c, h}, {-h, c}, {-h, -c}};
  Grid g;
  auto vertex = [&g](float x, float y, float z, float u, float v) {
    g.vertices.insert(g.vertices.end(), {x, y, z, u, v});
    return static_cast<uint32_t>(g.vertices.size() / 5 - 1);
  };
  float around = 0;
  for (int e = 0; e < 8; e++) {
    const float* a = ring[e];
    const float* b = ring[(e + 1) % 8];
    const float len = std::hypot(b[0] - a[0], b[1] - a[1]);
    uint32_t first = static_cast<uint32_t>(g.vertices.size() / 5);
    for (int i = 0; i <= n; i++) {
      float x = length * i / n;
      vertex(x, a[0], a[1], x, around);
      vertex(x, b[0], b[1], x, around + len);
    }
    for (int i = 0; i < n; i++) {
      uint32_t p = first + 2 * i;
      g.indices.insert(g.indices.end(), {p, p + 2, p + 1, p + 1, p + 2, p + 3});
    }
    around += len;
  }
  for (int end = 0; end < 2; end++) {
    const float x = end ? length : 0;
    uint32_t first = static_cast<uint32_t>(g.vertices.size() / 5);
    for (const auto& p : ring) vertex(x, p[0], p[1], p[0], p[1]);
    for (uint32_t k = 1; k + 1 < 8; k++) {
      if (end)
        g.indices.insert(g.indices.end(), {first, first + k, first + k + 1});
      else
        g.indices.insert(g.indices.end(), {first, first + k + 1, first + k});
    }
  }
  return g;
}

// The bevels are a sliver of the picture each: a far copy drops them, the
// faces beside them carrying their own pictures on over the corner, and
// strays by about the bevel's width.  Were a corner's copies held to edges
// of their own the bevels could never go (no copy under 28 triangles).
TEST(MeshLevelBuild, DropsTheBevelsOfABarWhoseFacesEachHaveTheirPicture) {
  const Grid bar = BevelledBar(1, 0.04f, 2, 4);
  ASSERT_EQ(bar.indices.size() / 3, 8u * 4 * 2 + 12);
  const std::vector<MeshLevel> levels =
      MeshBuildLevels(bar.vertices.data(), bar.vertices.data() + 3, bar.vertices.size() / 5, 20,
                      bar.indices.data(), bar.indices.size());
  ASSERT_FALSE(levels.empty());
  const MeshLevel& coarse = levels.back();
  EXPECT_LT(coarse.indices.size() / 3, 28u);
  EXPECT_LE(coarse.error, 3 * 0.04f);
  EXPECT_LE(coarse.slide, 2 * 0.04f);
  // Every vertex of it still lies on the bar's box, within the bevel.
  for (const MeshLevelVertex& v : coarse.vertices) {
    const float out = std::max(std::fabs(v.y), std::fabs(v.z));
    EXPECT_GE(out, 0.5f - 0.04f);
    EXPECT_LE(out, 0.5f + 1e-4f);
    EXPECT_GE(v.x, -1e-4f);
    EXPECT_LE(v.x, 2 + 1e-4f);
  }
}

// A flat sheet has nothing to lose in its shape: how far a copy may go
// depends only on where its picture lies.
TEST(MeshLevelBuild, CountsThePictureSlidingAlongTheSurface) {
  // A picture laid on evenly: any copy of the sheet shows it in place.
  Grid even = FlatGrid(12, [](int i, int j, int n, float* t) {
    t[0] = static_cast<float>(i) / n, t[1] = static_cast<float>(j) / n;
  });
  // The coarsest copy that strays by nothing measurable.
  auto exact = [](const std::vector<MeshLevel>& levels) {
    size_t n = SIZE_MAX;
    for (const MeshLevel& l : levels)
      if (l.error < 1e-3f) n = l.indices.size() / 3;
    return n;
  };
  const size_t evenly = exact(Levels(even));
  EXPECT_LE(evenly, 288u * 3 / 4);
  // The same sheet with its picture squeezed towards one side: a copy that
  // dropped as many inner vertices would slide it, and the error says so.
  Grid squeezed = FlatGrid(12, [](int i, int j, int n, float* t) {
    float x = static_cast<float>(i) / n;
    t[0] = x * x, t[1] = static_cast<float>(j) / n;
  });
  std::vector<MeshLevel> levels = Levels(squeezed);
  ASSERT_FALSE(levels.empty());
  for (const MeshLevel& l : levels) {
    EXPECT_GE(l.error, l.slide);
    if (l.indices.size() / 3 <= evenly) {
      EXPECT_GT(l.slide, 0.01f);
    }
  }
  // Without its picture the squeezed sheet loses as much for nothing.
  EXPECT_LE(exact(Levels(squeezed, false)), 288u * 3 / 4);
}

TEST(MeshLevelBuild, RefusesACopyWhosePictureWouldSlide) {
  // A picture that jumps about from vertex to vertex: every collapse slides
  // it by a large part of the sheet, so no copy is kept, though the shape
  // alone loses nothing by dropping a quarter of the triangles.
  Grid scrambled = FlatGrid(12, [](int i, int j, int, float* t) {
    t[0] = static_cast<float>((i * 7 + j * 3) % 5) / 4;
    t[1] = static_cast<float>((i * 2 + j * 5) % 7) / 6;
  });
  EXPECT_TRUE(Levels(scrambled).empty());
  std::vector<MeshLevel> shapeOnly = Levels(scrambled, false);
  ASSERT_FALSE(shapeOnly.empty());
  EXPECT_LT(shapeOnly[0].error, 1e-3f);
  EXPECT_LE(shapeOnly[0].indices.size() / 3, 288u * 3 / 4);
}

}  // namespace
