// Far copies made with the content ("<model>.far"): found only for the model
// they were made from, never trusted when the file is damaged, and a load
// falls back to making the copies itself whenever the file does not fit.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/mesh_far_file.h"
#include "platform/xmesh.h"

#include "scene_fixture.h"

namespace {

MeshLevel Level(int triangles, float error) {
  MeshLevel l;
  l.error = error;
  l.slide = error / 2;
  for (int t = 0; t < triangles; t++) {
    for (int k = 0; k < 3; k++) {
      l.vertices.push_back({float(t), float(k), 0.5f, 0.25f * k, 0.125f * t});
      l.indices.push_back(static_cast<uint32_t>(l.vertices.size() - 1));
    }
  }
  return l;
}

// Two models' records: one of two levels, one that has none.
std::vector<MeshFarRecord> TwoRecords() {
  MeshFarRecord a{40, 60, 0x1122334455667788ull, {Level(12, 0.01f), Level(5, 0.04f)}};
  MeshFarRecord b{40, 60, 0x99, {}};
  return {a, b};
}

TEST(MeshFarFile, FindsEachRecordOnlyUnderItsOwnModel) {
  const std::vector<MeshFarRecord> records = TwoRecords();
  const std::vector<uint8_t> file = MeshEncodeFarCopies(records);
  std::vector<MeshLevel> levels;
  ASSERT_TRUE(MeshFindFarCopies(file.data(), file.size(), 40, 60, records[0].checksum, &levels));
  ASSERT_EQ(levels.size(), 2u);
  for (size_t l = 0; l < 2; l++) {
    EXPECT_EQ(levels[l].indices, records[0].levels[l].indices);
    EXPECT_EQ(levels[l].error, records[0].levels[l].error);
    EXPECT_EQ(levels[l].slide, records[0].levels[l].slide);
    ASSERT_EQ(levels[l].vertices.size(), records[0].levels[l].vertices.size());
    EXPECT_EQ(std::memcmp(levels[l].vertices.data(), records[0].levels[l].vertices.data(),
                          levels[l].vertices.size() * sizeof(MeshLevelVertex)),
              0);
  }
  // A model with no copies worth drawing is found too, with none.
  EXPECT_TRUE(MeshFindFarCopies(file.data(), file.size(), 40, 60, 0x99, &levels));
  EXPECT_TRUE(levels.empty());
  struct Case {
    const char* what;
    uint32_t vertices, indices;
    uint64_t checksum;
  };
  const Case others[] = {{"another checksum", 40, 60, 0x1122334455667789ull},
                         {"the checksum's halves swapped", 40, 60, 0x5566778811223344ull},
                         {"more vertices", 41, 60, records[0].checksum},
                         {"fewer indices", 40, 57, records[0].checksum}};
  for (const Case& c : others) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(MeshFindFarCopies(file.data(), file.size(), c.vertices, c.indices, c.checksum,
                                   &levels));
    EXPECT_TRUE(levels.empty());
  }
}

TEST(MeshFarFile, ADamagedFileIsPassedOver) {
  const std::vector<MeshFarRecord> good = TwoRecords();
  const uint64_t key = good[0].checksum;
  std::vector<MeshLevel> levels;
  // Cut anywhere before its end, the record is not found whole.
  const std::vector<uint8_t> file = MeshEncodeFarCopies({good[0]});
  for (size_t n = 0; n < file.size(); n++)
    ASSERT_FALSE(MeshFindFarCopies(file.data(), n, 40, 60, key, &levels)) << n << " bytes";
  struct Case {
    const char* what;
    void (*spoil)(MeshFarRecord&);
  };
  const Case cases[] = {
      {"an index past the level's vertices", [](MeshFarRecord& r) { r.levels[1].indices[4] = 15; }},
      {"more levels than a slot holds",
       [](MeshFarRecord& r) {
         r.levels.clear();
         for (int l = 0; l <= MeshMaxLevels; l++) r.levels.push_back(Level(12 - 2 * l, 0.01f * (l + 1)));
       }},
      {"an error that is not a number", [](MeshFarRecord& r) { r.levels[0].error = NAN; }},
      {"a negative error", [](MeshFarRecord& r) { r.levels[0].error = -1; }},
      {"a coordinate that is not finite",
       [](MeshFarRecord& r) { r.levels[1].vertices[2].u = INFINITY; }},
      {"a level no coarser than the one before", [](MeshFarRecord& r) { r.levels[1] = Level(12, 0.04f); }},
      {"a level as fine as the model", [](MeshFarRecord& r) { r.levels[0] = Level(20, 0.01f); }},
      {"a coarser level that strays less", [](MeshFarRecord& r) { r.levels[1].error = 0.001f; }},
      {"more vertices than the model",
       [](MeshFarRecord& r) {
         r.levels[0].vertices.resize(41, r.levels[0].vertices[0]);
       }},
      {"a part-triangle", [](MeshFarRecord& r) { r.levels[1].indices.pop_back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshFarRecord r = good[0];
    c.spoil(r);
    const std::vector<uint8_t> bad = MeshEncodeFarCopies({r});
    EXPECT_FALSE(MeshFindFarCopies(bad.data(), bad.size(), 40, 60, key, &levels));
    EXPECT_TRUE(levels.empty());
  }
  // A model and level that claim more vertices than the file holds, whether
  // the record is the one looked for or only walked past.
  std::vector<uint8_t> huge = file;
  const size_t modelVertices = 8 + 4, firstLevelVertices = modelVertices + 20 + 8;
  for (size_t k = 0; k < 4; k++) huge[modelVertices + k] = huge[firstLevelVertices + k] = 0xFF;
  EXPECT_FALSE(MeshFindFarCopies(huge.data(), huge.size(), 0xFFFFFFFFu, 60, key, &levels));
  EXPECT_FALSE(MeshFindFarCopies(huge.data(), huge.size(), 40, 60, key, &levels));
  std::vector<uint8_t> other = file;
  other[0] = 'X';
  EXPECT_FALSE(MeshFindFarCopies(other.data(), other.size(), 40, 60, key, &levels));
}

// A slot loaded from a model with a file beside it.
class MeshFarLoad : public scene::SceneTest {
 protected:
  std::string model_ = dir_ + "/far/model.x";
  void TearDown() override { ReleaseMeshSlot(AddonMesh); }
  // A sheet of quads, enough triangles for copies of its own.
  static xfix::MeshSpec Sheet(float bend) {
    xfix::MeshSpec m;
    const int n = 8;
    for (int j = 0; j <= n; j++)
      for (int i = 0; i <= n; i++) {
        m.positions.insert(m.positions.end(), {float(i), bend * (i - 4) * (i - 4), float(j)});
        m.uvs.insert(m.uvs.end(), {float(i) / n, float(j) / n});
      }
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++) {
        uint32_t c = j * (n + 1) + i;
        m.faces.push_back({c, c + 1, c + n + 2, c + n + 1});
      }
    m.materials = 1;
    m.faceMaterials = {0};
    return m;
  }
  void WriteModel(const xfix::MeshSpec& m) {
    scene::MakeDirs(model_);
    ASSERT_TRUE(xfix::WriteFile(model_, xfix::TextFile(xfix::TextMesh(m))));
  }
  // A file holding one made-up level (one triangle, error 0.5) for the model as written.
  void WriteCopiesForModel() {
    XMeshData data;
    ASSERT_TRUE(XMeshLoadFile(model_.c_str(), &data));
    const auto* v = reinterpret_cast<const MeshLevelVertex*>(data.vertices.data());
    MeshFarRecord r{static_cast<uint32_t>(data.vertices.size()),
                    static_cast<uint32_t>(data.indices.size()),
                    MeshChecksum(v, data.vertices.size(), data.indices.data(), data.indices.size()),
                    {Level(1, 0.5f)}};
    const std::vector<uint8_t> bytes = MeshEncodeFarCopies({r});
    ASSERT_TRUE(xfix::WriteFile(model_ + ".far", std::string(bytes.begin(), bytes.end())));
  }
};

TEST_F(MeshFarLoad, TakesTheFileOnlyForTheModelItWasMadeFrom) {
  WriteModel(Sheet(0.1f));
  WriteCopiesForModel();
  int made = MeshCopiesMadeAtLoad;
  ASSERT_EQ(LoadMeshSlot(model_.c_str(), AddonMesh, GFX_VERTEX_MESH), 1);
  EXPECT_EQ(MeshCopiesMadeAtLoad, made);
  ASSERT_EQ(MeshSlots[AddonMesh].levelCount, 1);
  EXPECT_EQ(MeshSlots[AddonMesh].levels[0].triangleCount, 1);
  EXPECT_EQ(MeshSlots[AddonMesh].levels[0].error, 0.5f);
  // The model changed since (an add-on's own under the same name): the copies
  // are made from it at load, as with no file at all.
  WriteModel(Sheet(0.2f));
  ASSERT_EQ(LoadMeshSlot(model_.c_str(), AddonMesh, GFX_VERTEX_MESH), 1);
  EXPECT_EQ(MeshCopiesMadeAtLoad, made + 1);
  EXPECT_GE(MeshSlots[AddonMesh].levelCount, 1);
  EXPECT_GT(MeshSlots[AddonMesh].levels[0].triangleCount, 1);
  // A file that is not one (a folder of that name) is no hindrance either.
  ASSERT_EQ(std::remove((model_ + ".far").c_str()), 0);
  ASSERT_EQ(mkdir((model_ + ".far").c_str(), 0755), 0);
  ASSERT_EQ(LoadMeshSlot(model_.c_str(), AddonMesh, GFX_VERTEX_MESH), 1);
  EXPECT_EQ(MeshCopiesMadeAtLoad, made + 2);
  EXPECT_GE(MeshSlots[AddonMesh].levelCount, 1);
  ASSERT_EQ(rmdir((model_ + ".far").c_str()), 0);
}

}  // namespace
