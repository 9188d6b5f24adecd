// Mesh slots: the start-up load order, blending, drawing and release.
#include <cmath>

#include "scene_fixture.h"

namespace {

using scene::SceneTest;

// Copies the vertices out while the buffer is locked, so a test may go on reading them after the
// slot is blended again or released. The slot must hold a buffer: nothing here checks for an empty
// one, so callers load or test it first.
std::vector<GfxMeshVertex> Vertices(int slot) {
  const MeshSlot& m = MeshSlots[slot];
  auto* v = static_cast<GfxMeshVertex*>(GfxLockVertexBuffer(m.vertices));
  std::vector<GfxMeshVertex> out(v, v + m.vertexCount);
  GfxUnlockVertexBuffer(m.vertices);
  return out;
}

// The fixture gave the file of slot k a first vertex at x = k and 1 + k % 3 materials, so a file
// in the wrong slot shows. Slot 11, for one, must read x = 11 and three subsets.
TEST_F(SceneTest, StartUpLoadsEveryFixedFileIntoItsSlot) {
  for (int k = 0; k < MeshSlotCount; k++) {
    if (!MeshSlotFiles[k]) continue;
    ASSERT_NE(MeshSlots[k].vertices, nullptr) << k;
    EXPECT_EQ(Vertices(k)[0].x, static_cast<float>(k)) << k;
    EXPECT_EQ(MeshSubsetCount[k], 1 + k % 3) << k;
  }
  EXPECT_EQ(MeshSlots[AddonMesh].vertices, nullptr);
  EXPECT_EQ(MeshSubsetCount[AddonMesh], 0);
}

TEST_F(SceneTest, TheTenInBetweenPosesAverageTheirKeyPoses) {
  // Each row is the output slot, then the first and second pose. Slot 47 averages 17 and 18, so
  // its first x is 17.5; halves of such small numbers are exact in a float, which lets the test
  // compare with EXPECT_EQ.
  const float expected[][3] = {
      {47, 17, 18}, {48, 18, 19}, {49, 19, 20}, {50, 20, 17}, {51, 2, 3},
      {52, 3, 4},   {53, 4, 5},   {54, 5, 6},   {55, 6, 7},   {56, 7, 2},
  };
  for (const auto& e : expected) {
    int out = static_cast<int>(e[0]), first = static_cast<int>(e[1]);
    ASSERT_NE(MeshSlots[out].vertices, nullptr) << out;
    std::vector<GfxMeshVertex> v = Vertices(out);
    EXPECT_EQ(v[0].x, 0.5f * e[1] + 0.5f * e[2]) << out;
    EXPECT_EQ(v[2].z, 2.0f) << out;
    EXPECT_EQ(v[1].u, 1.0f) << out;  // the first pose's coordinates
    // The two poses can differ here: slot 17 has three subsets and slot 18 has one, and slot 47
    // must take three.
    EXPECT_EQ(MeshSubsetCount[out], MeshSubsetCount[first]) << out;
  }
}

TEST_F(SceneTest, LegFrameTable) {
  // The odd frames hold blended slots. Two of them close a cycle instead of averaging their
  // neighbours in the table: 56 blends 7 with 2 and stands before 2, and 50 blends 20 with 17 and
  // stands before 17.
  const int expected[LegFrameCount] = {1,  56, 2,  51, 3,  52, 4,  53, 5,  54, 6,
                                       55, 7,  50, 17, 47, 18, 48, 19, 49, 20};
  for (int f = 0; f < LegFrameCount; f++) EXPECT_EQ(LegModelForFrame[f], expected[f]) << f;
  EXPECT_EQ(LegModelForFrame[14], 17);  // walk01
  EXPECT_EQ(LegModelForFrame[1], 56);   // between run06 and run01
}

class BlendTest : public SceneTest {
 protected:
  static constexpr int A = 62, B = 61, Out = 60;
  std::string path_ = dir_ + "/blend.x";
  // Every pose goes through the same file, so loading B overwrites what A was read from; A must by
  // then hold geometry of its own.
  void Load(int slot, const xfix::MeshSpec& m) {
    ASSERT_TRUE(xfix::WriteFile(path_, xfix::TextFile(xfix::TextMesh(m))));
    ASSERT_EQ(LoadMeshSlot(path_.c_str(), slot, GFX_VERTEX_MESH), 1);
  }
  void TearDown() override {
    // Put back what the other tests expect.
    ReleaseMeshSlot(A);
    for (int s : {B, Out}) {
      // The fixture wrote its files under the table's names less their first two characters, so
      // the same cut finds them again.
      std::string p = dir_ + "/" + (MeshSlotFiles[s] + 2);
      LoadMeshSlot(p.c_str(), s, GFX_VERTEX_MESH);
    }
  }
};

TEST_F(BlendTest, WeightedPositionsWithTheFirstPosesCoordinates) {
  Load(A, scene::Tagged(10));
  Load(B, scene::Tagged(20));
  // The weight belongs to the first pose: 0.25 of 10 and 0.75 of 20 give 17.5, where swapped
  // weights would give 12.5.
  BlendMeshes(A, B, Out, 0.25f);
  std::vector<GfxMeshVertex> v = Vertices(Out);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].x, 0.25f * 10 + 0.75f * 20);
  EXPECT_EQ(v[1].x, 0.25f * 11 + 0.75f * 21);
  EXPECT_EQ(v[1].u, 1.0f);
}

TEST_F(BlendTest, DifferentVertexCountsBlendTheCommonPrefix) {
  Load(A, scene::Tagged(10, 2, 5));
  Load(B, scene::Tagged(20, 1, 3));
  BlendMeshes(A, B, Out, 0.5f);
  std::vector<GfxMeshVertex> v = Vertices(Out);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0].x, 15.0f);
  EXPECT_EQ(v[2].y, 1.0f);
  EXPECT_EQ(v[3].x, 10.0f);  // past the second pose: the first's own
  EXPECT_EQ(v[4].z, 4.0f);
  EXPECT_EQ(MeshSubsetCount[Out], 2);
  // The other way round: the output has the first's three vertices.
  BlendMeshes(B, A, Out, 0.5f);
  v = Vertices(Out);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].x, 15.0f);
}

TEST_F(BlendTest, EmptyPoses) {
  Load(A, scene::Tagged(10));
  ReleaseMeshSlot(B);
  BlendMeshes(A, B, Out, 0.5f);  // nothing to blend with: the first as it is
  EXPECT_EQ(Vertices(Out)[0].x, 10.0f);
  BlendMeshes(B, A, Out, 0.5f);  // nothing to start from: empty
  EXPECT_EQ(MeshSlots[Out].vertices, nullptr);
  EXPECT_EQ(MeshSubsetCount[Out], 0);
}

TEST_F(BlendTest, AFileThatDoesNotLoadEmptiesTheSlot) {
  Load(A, scene::Tagged(10));
  // The mesh announces three vertices and ends before giving them. Slot A was filled just above,
  // so the failed load must also clear what it held.
  ASSERT_TRUE(xfix::WriteFile(path_, std::string("xof 0303txt 0032 Mesh { 3; }")));
  EXPECT_EQ(LoadMeshSlot(path_.c_str(), A, GFX_VERTEX_MESH), 0);
  EXPECT_EQ(MeshSlots[A].vertices, nullptr);
  EXPECT_EQ(LoadMeshSlot("./no/such/file.x", A, GFX_VERTEX_MESH), 0);
  EXPECT_EQ(LoadMeshSlot(path_.c_str(), MeshSlotCount, GFX_VERTEX_MESH), 0);
  EXPECT_EQ(LoadMeshSlot(path_.c_str(), -1, GFX_VERTEX_MESH), 0);
}

TEST_F(SceneTest, DrawMeshScalesTurnsAndPlaces) {
  DrawMesh(1, 2, 3, 0.3f, -0.7f, 0.2f, 0.9f, 16, 11);
  ASSERT_EQ(GfxRecordingDraws().size(), 1u);
  const GfxRecordedDraw& d = GfxRecordingDraws()[0];
  // The tag is read from the mesh's own vertex, before the world matrix, so scaling by 0.9 leaves
  // it at 11.
  EXPECT_EQ(Tag(d), 11.0f);
  EXPECT_EQ(d.texture, TextureSlots[16]);
  EXPECT_EQ(d.type, GFX_TRIANGLE_LIST);
  // DrawMesh takes its angles in x, y, z order while this matrix takes yaw first, hence -0.7 ahead
  // of 0.3.
  Matrix expect = MatrixMultiply(
      MatrixMultiply(MatrixScaling(0.9f, 0.9f, 0.9f), MatrixRotationYawPitchRoll(-0.7f, 0.3f, 0.2f)),
      MatrixTranslation(1, 2, 3));
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(d.world.m[r][c], expect.m[r][c]) << r << c;
  // Untextured keeps what is bound.
  GfxRecordingClear();
  DrawMeshUntextured(0, 0, 0, 0, 0, 0, 1, 12);
  EXPECT_EQ(GfxRecordingDraws()[0].texture, TextureSlots[16]);
  EXPECT_EQ(GfxRecordingCount("SetTexture"), 0);
}

TEST_F(SceneTest, EmptyOrUnknownSlotsDrawNothing) {
  DrawMesh(0, 0, 0, 0, 0, 0, 1, 41, AddonMesh);
  DrawMesh(0, 0, 0, 0, 0, 0, 1, 41, 63);
  DrawMesh(0, 0, 0, 0, 0, 0, 1, 41, -1);
  DrawMeshUntextured(0, 0, 0, 0, 0, 0, 1, 200);
  EXPECT_TRUE(GfxRecordingDraws().empty());
  // A texture slot outside the table draws untextured.
  DrawMesh(0, 0, 0, 0, 0, 0, 1, 99, 37);
  ASSERT_EQ(GfxRecordingDraws().size(), 1u);
  EXPECT_EQ(GfxRecordingDraws()[0].texture, nullptr);
}

TEST(MeshRelease, EveryBufferGoesBack) {
  OsUseHeadless();
  GfxUseRecording();
  ASSERT_EQ(GfxOpen(), 1);
  ASSERT_EQ(GfxCreateDevice(GFX_DEVICE_HARDWARE, GfxPresentParams{}), 1);
  // Counted once the device exists, so that only buffers made by the loads and the blend below can
  // change the number.
  int before = GfxRecordingLiveBuffers();
  std::string path = "release_test.x";
  ASSERT_TRUE(xfix::WriteFile(path, xfix::TextFile(xfix::TextMesh(scene::Tagged(1)))));
  for (int s : {0, 30, 62}) ASSERT_EQ(LoadMeshSlot(path.c_str(), s, GFX_VERTEX_MESH), 1);
  // The blend fills slot 47 with buffers that come from no file, and these must go back too.
  BlendMeshes(0, 30, 47, 0.5f);
  EXPECT_GT(GfxRecordingLiveBuffers(), before);
  ReleaseMeshes();
  EXPECT_EQ(GfxRecordingLiveBuffers(), before);
  for (int s = 0; s < MeshSlotCount; s++) EXPECT_EQ(MeshSlots[s].vertices, nullptr);
  remove(path.c_str());
  GfxReleaseDevice();
  GfxClose();
  GfxUseGl();
}

}  // namespace
