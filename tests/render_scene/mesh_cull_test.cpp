// Meshes wholly outside the view volume are not sent to the device; every
// mesh that may show is.
#include <random>

#include "scene_fixture.h"

namespace {

using scene::SceneTest;

class CullTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    view_ = MatrixLookAtLH({0, 1.7f, 0}, {0, 1.7f, 1}, {0, 1, 0});
    projection_ = MatrixPerspectiveFovLH(65.0f * 0.017453289f, 1.3333334f, 0.1f, 80.0f);
    GfxSetTransform(GFX_VIEW, view_);
    GfxSetTransform(GFX_PROJECTION, projection_);
  }
  // Clip-space test of every vertex, independent of the bounding spheres:
  // 0 none inside, 1 some vertex strictly inside, and whether all vertices
  // are beyond one and the same side.
  void Classify(int slot, const Matrix& world, bool* anyInside, bool* allBeyondOneSide) {
    const MeshSlot& m = MeshSlots[slot];
    auto* v = static_cast<GfxMeshVertex*>(GfxLockVertexBuffer(m.vertices));
    Matrix all = MatrixMultiply(MatrixMultiply(world, view_), projection_);
    bool beyond[6] = {true, true, true, true, true, true};
    *anyInside = false;
    for (int i = 0; i < m.vertexCount; i++) {
      float w;
      Vector3 c = TransformPoint({v[i].x, v[i].y, v[i].z}, all, &w);
      const bool out[6] = {c.x < -w, c.x > w, c.y < -w, c.y > w, c.z < 0, c.z > w};
      bool inside = true;
      for (int k = 0; k < 6; k++) {
        beyond[k] = beyond[k] && out[k];
        inside = inside && !out[k];
      }
      // Strictly: a margin keeps rounding out of the verdict.
      if (inside && c.x > -0.99f * w && c.x < 0.99f * w && c.y > -0.99f * w && c.y < 0.99f * w &&
          c.z > 0.01f * w && c.z < 0.99f * w)
        *anyInside = true;
    }
    GfxUnlockVertexBuffer(m.vertices);
    *allBeyondOneSide = false;
    for (bool b : beyond) *allBeyondOneSide = *allBeyondOneSide || b;
  }
  Matrix view_, projection_;
};

TEST_F(CullTest, SentExactlyWhenItMayShow) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-60, 90), angle(-3.2f, 3.2f), size(0.05f, 3.0f);
  int drawn = 0, culled = 0;
  for (int n = 0; n < 3000; n++) {
    int slot = 1 + n % 46;
    float x = pos(rng) * 0.5f, y = pos(rng) * 0.2f, z = pos(rng);
    float pitch = angle(rng), yaw = angle(rng), roll = angle(rng), scale = size(rng);
    GfxRecordingClear();
    DrawMeshUntextured(x, y, z, pitch, yaw, roll, scale, slot);
    bool sent = !GfxRecordingDraws().empty();
    Matrix world = MatrixMultiply(MatrixMultiply(MatrixScaling(scale, scale, scale),
                                                 MatrixRotationYawPitchRoll(yaw, pitch, roll)),
                                  MatrixTranslation(x, y, z));
    bool anyInside, beyond;
    Classify(slot, world, &anyInside, &beyond);
    if (anyInside) {
      EXPECT_TRUE(sent) << n;
    }
    if (!sent) {
      EXPECT_TRUE(beyond) << n;
    }
    (sent ? drawn : culled)++;
  }
  // Both outcomes happen often in this spread.
  EXPECT_GT(drawn, 300);
  EXPECT_GT(culled, 300);
}

TEST_F(CullTest, BehindTheEyeAndPastTheFarPlaneAreNotSent) {
  DrawMeshUntextured(0, 1.7f, -3, 0, 0, 0, 0.9f, 0);
  DrawMeshUntextured(0, 1.7f, 85, 0, 0, 0, 0.9f, 0);
  DrawMeshUntextured(-40, 1.7f, 5, 0, 0, 0, 0.9f, 0);
  EXPECT_TRUE(GfxRecordingDraws().empty());
  // A mesh round the eye is sent.
  DrawMeshUntextured(-0.5f, 1.2f, -1, 0, 0, 0, 2, 0);
  EXPECT_EQ(GfxRecordingDraws().size(), 1u);
}

TEST_F(CullTest, AnUnsentMeshStillBindsItsTexture) {
  DrawMesh(0, 0, -30, 0, 0, 0, 1, 16, 11);
  EXPECT_TRUE(GfxRecordingDraws().empty());
  EXPECT_EQ(GfxGetTexture(0), TextureSlots[16]);
}

}  // namespace
