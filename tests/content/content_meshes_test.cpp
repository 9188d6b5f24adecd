// The generated models load through the game's X loader and fit how the
// game draws them: bodies at scale 0.9 turned half round, arms at the
// shoulder, weapons at their hold offset with the muzzle on the table's
// muzzle offset, articles standing on the floor, the sky inside the far plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/human.h"
#include "content_paths.h"
#include "data/mesh_slots.h"
#include "platform/xmesh.h"
#include "world/articles.h"

namespace {

XMeshData LoadSlot(int slot) {
  XMeshData m;
  EXPECT_TRUE(XMeshLoadFile(Staged(MeshSlotFiles[slot]).c_str(), &m)) << MeshSlotFiles[slot];
  return m;
}

struct Box3 {
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
};
Box3 Bounds(const XMeshData& m) {
  Box3 b;
  for (const XMeshVertex& v : m.vertices) {
    const float p[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; k++) {
      b.lo[k] = std::min(b.lo[k], p[k]);
      b.hi[k] = std::max(b.hi[k], p[k]);
    }
  }
  return b;
}

const int kUpperSlots[6] = {0, 31, 33, 35, 36, 38};
const int kLegSlots[11] = {1, 2, 3, 4, 5, 6, 7, 17, 18, 19, 20};

}  // namespace

TEST(ContentMeshes, EveryFixedModelLoadsWithOneSubsetAndTextureCoordinatesInRange) {
  for (int s = 0; s < MeshSlotCount; s++) {
    if (!MeshSlotFiles[s]) continue;
    XMeshData m = LoadSlot(s);
    EXPECT_GE(m.vertices.size(), 8u) << MeshSlotFiles[s];
    EXPECT_LE(m.vertices.size(), 6000u) << MeshSlotFiles[s];
    EXPECT_EQ(m.subsets.size(), 1u) << MeshSlotFiles[s];
    for (const XMeshVertex& v : m.vertices) {
      ASSERT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1) << MeshSlotFiles[s];
    }
  }
}

// Drawn at (x, y - 0.02, z) and scale 0.9: about 2 units tall, the head
// within the head zone (1.75..2.04, radius 0.15) and wide at eye height.
TEST(ContentMeshes, UpperBodiesStandOnTheLegsAndFillTheHitZones) {
  for (int slot : kUpperSlots) {
    XMeshData m = LoadSlot(slot);
    Box3 b = Bounds(m);
    float top = b.hi[1] * 0.9f - 0.02f, bottom = b.lo[1] * 0.9f - 0.02f;
    EXPECT_NEAR(top, 2.03f, 0.05f) << MeshSlotFiles[slot];
    EXPECT_GT(bottom, 0.85f) << MeshSlotFiles[slot];
    EXPECT_LT(bottom, 1.1f) << MeshSlotFiles[slot];
    float bodyR = 0, headR = 0, eyeWidth = 0;
    for (const XMeshVertex& v : m.vertices) {
      float y = v.y * 0.9f - 0.02f, r = std::hypot(v.x, v.z) * 0.9f;
      if (y >= 1.05f && y < 1.75f) bodyR = std::max(bodyR, r);
      if (y >= 1.8f && y < 2.04f) headR = std::max(headR, r);
      if (std::fabs(y - 1.9f) < 0.04f) eyeWidth = std::max(eyeWidth, std::fabs(v.x) * 0.9f);
    }
    EXPECT_GT(bodyR, 0.17f) << MeshSlotFiles[slot];
    EXPECT_LT(bodyR, 0.3f) << MeshSlotFiles[slot];
    EXPECT_LT(headR, 0.21f) << MeshSlotFiles[slot];  // a cap's brim reaches past the head
    EXPECT_GT(eyeWidth, 0.08f) << MeshSlotFiles[slot];
  }
}

TEST(ContentMeshes, LegPosesShareTopologyAndKeepTheFeetOnTheGround) {
  XMeshData stand = LoadSlot(1);
  for (int slot : kLegSlots) {
    XMeshData m = LoadSlot(slot);
    EXPECT_EQ(m.vertices.size(), stand.vertices.size()) << MeshSlotFiles[slot];
    EXPECT_EQ(m.indices, stand.indices) << MeshSlotFiles[slot];
    Box3 b = Bounds(m);
    EXPECT_NEAR(b.lo[1] * 0.9f, 0.0f, 0.005f) << MeshSlotFiles[slot];
    EXPECT_GT(b.hi[1] * 0.9f, 1.0f) << MeshSlotFiles[slot];
    EXPECT_LT(b.hi[1] * 0.9f, 1.2f) << MeshSlotFiles[slot];
  }
  for (int k = 0; k < MeshBlendCount; k++) {
    XMeshData a = LoadSlot(MeshBlends[k].first), b = LoadSlot(MeshBlends[k].second);
    EXPECT_EQ(a.vertices.size(), b.vertices.size()) << "blend " << int(MeshBlends[k].output);
  }
}

// Arms are drawn with their origin at the shoulder point, 1.6 above the feet.
TEST(ContentMeshes, ArmsHangFromTheShoulder) {
  for (int slot : {8, 9, 27}) {
    XMeshData m = LoadSlot(slot);
    Box3 b = Bounds(m);
    EXPECT_LT(b.hi[1] * 0.9f, 0.15f) << MeshSlotFiles[slot];
    EXPECT_GT(b.lo[1] * 0.9f, -0.75f) << MeshSlotFiles[slot];
    EXPECT_NEAR(b.hi[0] * 0.9f, -b.lo[0] * 0.9f, 0.2f) << "both arms, " << MeshSlotFiles[slot];
    // The hands reach forwards (models face -z).
    EXPECT_LT(b.lo[2] * 0.9f, -0.3f) << MeshSlotFiles[slot];
  }
}

// A point p of a weapon model lands at hold + (-p.x, p.y, -p.z) x scale in
// the shooter's frame; the muzzle tip must land on the muzzle offset.
TEST(ContentMeshes, WeaponMuzzlesLandOnTheirTableOffsets) {
  for (int w = 1; w < WeaponCount; w++) {
    const WeaponSpec& r = WeaponTable[w];
    if (r.magazineSize == 0 && w != 13) continue;  // the case does not fire
    XMeshData m = LoadSlot(r.model);
    float s = r.modelScale * 0.01f;
    float minZ = 1e9f;
    for (const XMeshVertex& v : m.vertices) minZ = std::min(minZ, v.z);
    float tip[3] = {0, 0, 0};
    int n = 0;
    for (const XMeshVertex& v : m.vertices)
      if (v.z < minZ + 1e-4f) {
        tip[0] += v.x;
        tip[1] += v.y;
        tip[2] += v.z;
        n++;
      }
    ASSERT_GT(n, 0);
    for (float& t : tip) t /= float(n);
    float x = r.holdX * 0.01f - tip[0] * s, y = r.holdY * 0.01f + tip[1] * s, z = r.holdZ * 0.01f - tip[2] * s;
    EXPECT_NEAR(x, r.muzzleX * 0.01f, 0.02f) << WeaponNames[w];
    EXPECT_NEAR(y, r.muzzleY * 0.01f, 0.02f) << WeaponNames[w];
    EXPECT_NEAR(z, r.muzzleZ * 0.01f, 0.02f) << WeaponNames[w];
    // The ejection port lies on the gun (within 3 hundredths of its bounds).
    if (r.ejectX || r.ejectY || r.ejectZ) {
      Box3 b = Bounds(m);
      float e[3] = {(r.holdX - r.ejectX) * 0.01f / s, (r.ejectY - r.holdY) * 0.01f / s,
                    (r.holdZ - r.ejectZ) * 0.01f / s};
      for (int k = 0; k < 3; k++) {
        EXPECT_GT(e[k], b.lo[k] - 0.03f / s) << WeaponNames[w] << " axis " << k;
        EXPECT_LT(e[k], b.hi[k] + 0.03f / s) << WeaponNames[w] << " axis " << k;
      }
    }
  }
}

// Articles are drawn at scale 0.5 with the origin `size` hundredths above the floor.
TEST(ContentMeshes, ArticlesStandOnTheFloor) {
  for (int k = 0; k < AddonArticleKind; k++) {
    XMeshData m = LoadSlot(ArticleKind[k].model);
    Box3 b = Bounds(m);
    EXPECT_NEAR(b.lo[1] * 0.5f + ArticleKind[k].size * 0.01f, 0.0f, 0.005f) << "kind " << k;
    EXPECT_GT(b.hi[1] * 0.5f + ArticleKind[k].size * 0.01f, 0.1f) << "kind " << k;
  }
}

// The sky is drawn around the eye at scale 20; the far plane is at 80.
TEST(ContentMeshes, SkyDomeStaysInsideTheFarPlane) {
  XMeshData m = LoadSlot(SkyMesh);
  float nearest = 1e9f, farthest = 0;
  for (const XMeshVertex& v : m.vertices) {
    float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * 20;
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  EXPECT_LT(farthest, 80.0f);
  EXPECT_GT(nearest, 40.0f);
  Box3 b = Bounds(m);
  EXPECT_LT(b.lo[1], 0.0f);  // it reaches below the horizon
}
