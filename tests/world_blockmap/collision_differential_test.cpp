// The queries against plain loops written straight from their definitions
// (arc cosine face test, the maths seam's plane-line routine), on a random
// 160-block map with many points exactly on faces, corners and centres.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "map_fixture.h"
#include "plain_queries.h"
#include "platform/maths.h"

namespace {

// ---- the random map ----
float Snap(float v) { return std::round(v * 10.0f) / 10.0f; }

std::vector<Block> RandomMap(std::mt19937& rng) {
  std::uniform_real_distribution<float> pos(-40, 40), size(0.5f, 8), jitter(-0.6f, 0.6f);
  std::vector<Block> blocks;
  for (int i = 0; i < MaxBlocks; i++) {
    float x0 = Snap(pos(rng)), y0 = Snap(pos(rng) * 0.1f), z0 = Snap(pos(rng));
    Block b = MakeBox(x0, y0, z0, x0 + Snap(size(rng)), y0 + Snap(size(rng) * 0.5f), z0 + Snap(size(rng)),
                      i % 10);
    int kind = i % 4;
    if (kind == 1) {
      // A skewed block: every corner moved, in whole file units.
      for (int c = 0; c < 8; c++) {
        b.x[c] += std::round(jitter(rng) * 10.0f);
        b.y[c] += std::round(jitter(rng) * 10.0f);
        b.z[c] += std::round(jitter(rng) * 10.0f);
      }
    } else if (kind == 2) {
      // A ramp: the top slopes, one top edge down to the bottom.
      b.y[2] = b.y[6];
      b.y[3] = b.y[7];
    }
    blocks.push_back(b);
  }
  return blocks;
}

Vec3 Corner(int b, int c) { return {Blocks[b].x[c] * 0.1f, Blocks[b].y[c] * 0.1f, Blocks[b].z[c] * 0.1f}; }

// Points where answers are close: on the grid of the map, on corners, at
// centres, a little off them, and anywhere.
Vec3 RandomPoint(std::mt19937& rng) {
  std::uniform_real_distribution<float> any(-45, 45);
  std::uniform_int_distribution<int> kind(0, 5), block(0, MaxBlocks - 1), face(0, 5), corner(0, 7);
  std::uniform_real_distribution<float> nudge(-0.02f, 0.02f);
  switch (kind(rng)) {
    case 0:
      return {any(rng), any(rng) * 0.1f, any(rng)};
    case 1:
      return {Snap(any(rng)), Snap(any(rng) * 0.1f), Snap(any(rng))};
    case 2:
      return FaceCentres[block(rng)][face(rng)];
    case 3: {
      Vec3 c = FaceCentres[block(rng)][face(rng)];
      return {c.x + nudge(rng), c.y + nudge(rng), c.z + nudge(rng)};
    }
    case 4:
      return Corner(block(rng), corner(rng));
    default: {
      // Between a corner and a face centre of one block: inside or on its skin.
      int b = block(rng);
      Vec3 c = Corner(b, corner(rng)), m = FaceCentres[b][face(rng)];
      float t = std::uniform_real_distribution<float>(0, 1)(rng);
      return {c.x + (m.x - c.x) * t, c.y + (m.y - c.y) * t, c.z + (m.z - c.z) * t};
    }
  }
}

bool SameBits(float a, float b) { return memcmp(&a, &b, sizeof a) == 0; }

TEST(CollisionDifferential, FaceTestLimitMatchesTheArcCosine) {
  float limit = FaceTestDotLimit();
  EXPECT_GT(limit, 2.0e-7f);
  EXPECT_LT(limit, 4.0e-7f);
  uint32_t bits;
  memcpy(&bits, &limit, sizeof bits);
  // Every float from a quarter to four times the limit, and a spread beyond.
  for (uint32_t b = bits - (2u << 23); b <= bits + (2u << 23); b++) {
    float c;
    memcpy(&c, &b, sizeof c);
    ASSERT_EQ(std::acos(c) <= 1.570796f, c >= limit) << c;
  }
  for (float c : {-2.0f, -1.0f, -1e-30f, 0.0f, 1e-30f, 0.5f, 1.0f, 2.0f, NAN}) {
    float clamped = c > 1 ? 1 : (c < -1 ? -1 : c);
    EXPECT_EQ(std::acos(clamped) <= 1.570796f, c >= limit) << c;
  }
}

TEST(CollisionDifferential, QueriesMatchThePlainLoops) {
  std::mt19937 rng(20240611);
  for (int map = 0; map < 3; map++) {
    SCOPED_TRACE(map);
    UseBlocks(RandomMap(rng));
    memset(RefCache, 0, sizeof RefCache);
    int inside = 0, hits = 0;
    std::uniform_int_distribution<int> slot(0, 15);
    for (int i = 0; i < 6000; i++) {
      Vec3 p = RandomPoint(rng);
      int expected = RefPointInBlocks(p);
      ASSERT_EQ(PointInBlocks(p.x, p.y, p.z), expected) << p.x << " " << p.y << " " << p.z;
      inside += expected;
      int s = slot(rng), face = -1, refFace = -1;
      ASSERT_EQ(FindBlockAt(p.x, p.y, p.z, s, &face), RefFindBlockAt(p, s, &refFace));
      ASSERT_EQ(face, refFace);
    }
    ASSERT_EQ(memcmp(FaceCache, RefCache, sizeof FaceCache), 0);
    for (int i = 0; i < 3000; i++) {
      Vec3 a = RandomPoint(rng), b = RandomPoint(rng);
      if (i % 5 == 0) b = {a.x, a.y - 3.0f, a.z};  // straight down, the ground probe
      if (i % 50 == 1) b = a;                       // zero length
      Vec3 hit{0, 0, 0}, refHit{0, 0, 0};
      int expected = RefRay(a, b, &refHit, false);
      ASSERT_EQ(RayFirstFace(a, b, &hit), expected);
      if (expected >= 0) {
        hits++;
        ASSERT_TRUE(SameBits(hit.x, refHit.x) && SameBits(hit.y, refHit.y) && SameBits(hit.z, refHit.z));
      }
      ASSERT_EQ(SegmentBlocked(a, b), RefRay(a, b, &refHit, true) >= 0 ? 1 : 0);
    }
    // The map must give both answers plenty of times for the comparison to mean anything.
    EXPECT_GT(inside, 1000);
    EXPECT_GT(hits, 500);
  }
}

}  // namespace
