// The shortcuts of the queries (the cheap face test, the segment cull, the
// quick on-segment test, the per-band block lists) against plain loops, on
// the inputs where a shortcut could go wrong: points almost level with a
// face plane as seen from its centre, segments whose ends sit just ahead of
// a plane, twisted blocks whose faces are not flat, tiny, huge and NaN
// coordinates, and a block count changed behind the loader's back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "map_fixture.h"
#include "plain_queries.h"
#include "platform/maths.h"

namespace {

bool SameBits(Vec3 a, Vec3 b) { return memcmp(&a, &b, sizeof a) == 0; }

// Every query on p, and on the segments from p to q, against the plain loops.
void ExpectSameAnswers(Vec3 p, Vec3 q, int slot) {
  ASSERT_EQ(PointInBlocks(p.x, p.y, p.z), RefPointInBlocks(p)) << p.x << " " << p.y << " " << p.z;
  int face = -1, refFace = -1;
  ASSERT_EQ(FindBlockAt(p.x, p.y, p.z, slot, &face), RefFindBlockAt(p, slot, &refFace));
  ASSERT_EQ(face, refFace);
  Vec3 hit{0, 0, 0}, refHit{0, 0, 0};
  int expected = RefRay(p, q, &refHit, false);
  ASSERT_EQ(RayFirstFace(p, q, &hit), expected)
      << p.x << " " << p.y << " " << p.z << " -> " << q.x << " " << q.y << " " << q.z;
  if (expected >= 0) {
    ASSERT_TRUE(SameBits(hit, refHit));
  }
  ASSERT_EQ(SegmentBlocked(p, q), RefRay(p, q, &refHit, true) >= 0 ? 1 : 0);
}

// Boxes, twisted boxes (every corner moved, so most faces are not flat), a
// sliver, a block squashed flat, one with a zero-area face, and blocks far
// out and tiny, all scaled by `scale` world units.
std::vector<Block> AwkwardMap(std::mt19937& rng, float scale) {
  std::uniform_real_distribution<float> pos(-4, 4), size(0.3f, 3), jitter(-0.4f, 0.4f);
  std::vector<Block> blocks;
  for (int i = 0; i < 40; i++) {
    float x0 = pos(rng), y0 = pos(rng), z0 = pos(rng);
    Block b = MakeBox(x0 * scale, y0 * scale, z0 * scale, (x0 + size(rng)) * scale, (y0 + size(rng)) * scale,
                      (z0 + size(rng)) * scale);
    switch (i % 5) {
      case 1:
      case 2:
        for (int c = 0; c < 8; c++) {
          b.x[c] += jitter(rng) * 10.0f * scale;
          b.y[c] += jitter(rng) * 10.0f * scale;
          b.z[c] += jitter(rng) * 10.0f * scale;
        }
        break;
      case 3:  // squashed flat: top and bottom meet
        for (int c = 0; c < 4; c++) b.y[c] = b.y[c + 4];
        break;
      case 4:  // one top edge pulled to a point
        b.x[1] = b.x[0];
        b.z[1] = b.z[0];
        b.y[1] = b.y[0];
        break;
      default:
        break;
    }
    blocks.push_back(b);
  }
  return blocks;
}

// A unit vector at right angles to n (n need not be unit).
Vec3 Across(Vec3 n, float turn) {
  Vec3 helper = std::fabs(n.x) < 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  Vec3 u = Normalized(Cross(n, helper));
  Vec3 w = Normalized(Cross(n, u));
  return Normalized(u * std::cos(turn) + w * std::sin(turn));
}

TEST(CollisionShortcuts, PointsAlmostLevelWithAFaceAgreeWithThePlainTest) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> block(0, 39), face(0, 5), slot(0, 31);
  std::uniform_real_distribution<float> unit(0, 1), turn(0, 6.2831853f), shell(-8, 8);
  for (float scale : {0.001f, 1.0f, 1000.0f, 3e6f}) {
    SCOPED_TRACE(scale);
    UseBlocks(AwkwardMap(rng, scale));
    memset(RefCache, 0, sizeof RefCache);
    for (int i = 0; i < 6000; i++) {
      int b = block(rng), f = face(rng);
      Vec3 c = FaceCentres[b][f], n = FaceNormals[b][f];
      // Distance R from the centre, almost across the normal: the height
      // above the plane is a few millionths of R, where the cheap test has
      // to give up, and sometimes a few ulps, where the exact test decides.
      float r = scale * std::pow(10.0f, unit(rng) * 8.0f - 6.0f);
      float lift = i % 3 == 0 ? shell(rng) * 1e-6f : shell(rng) * 6e-8f;
      Vec3 p = c + Across(n, turn(rng)) * r + n * (lift * r);
      Vec3 q = c + Across(n, turn(rng)) * r - n * (lift * r);
      ASSERT_NO_FATAL_FAILURE(ExpectSameAnswers(p, q, slot(rng)));
    }
    ASSERT_EQ(memcmp(FaceCache, RefCache, sizeof FaceCache), 0);
  }
}

TEST(CollisionShortcuts, SegmentsEndingJustAheadOfAFaceAgreeWithThePlainLoop) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> block(0, 39), face(0, 5);
  std::uniform_real_distribution<float> unit(0, 1), turn(0, 6.2831853f), spread(-1, 1);
  for (float scale : {0.01f, 1.0f, 50.0f, 1e5f}) {
    SCOPED_TRACE(scale);
    UseBlocks(AwkwardMap(rng, scale));
    memset(RefCache, 0, sizeof RefCache);
    for (int i = 0; i < 6000; i++) {
      int b = block(rng), f = face(rng);
      Vec3 c = FaceCentres[b][f], n = FaceNormals[b][f];
      // Both ends at heights around the cull margin (0.0011 + 0.011 L),
      // sometimes one just behind the plane, spread along the face.
      float along = scale * unit(rng) * 4.0f;
      Vec3 a = c + Across(n, turn(rng)) * (scale * unit(rng));
      Vec3 e = a + Across(n, turn(rng)) * along;
      float length = Length(e - a);
      float margin = 0.0011f + 0.011f * length;
      float h1 = margin * (1.0f + spread(rng)), h2 = margin * (1.0f + spread(rng));
      if (i % 4 == 0) h2 = -0.002f * unit(rng);
      if (i % 7 == 0) h1 = h2 = 0.0005f * spread(rng);  // grazing the plane
      Vec3 p = a + n * h1, q = e + n * h2;
      ASSERT_NO_FATAL_FAILURE(ExpectSameAnswers(p, q, 0));
      // Short steps into the face from just outside, as bullets make.
      Vec3 s = c + n * (0.0011f * unit(rng)) + Across(n, turn(rng)) * (0.3f * scale * unit(rng));
      ASSERT_NO_FATAL_FAILURE(ExpectSameAnswers(s, s - n * (0.25f * unit(rng)), 1));
    }
  }
}

TEST(CollisionShortcuts, HugeTinyAndNanCoordinatesAgreeWithThePlainLoops) {
  std::mt19937 rng(17);
  UseBlocks(AwkwardMap(rng, 1.0f));
  memset(RefCache, 0, sizeof RefCache);
  const float odd[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 1e-42f, 3e-20f, 1e15f, -1e15f, 3e18f, 1e30f,
                       3e38f, -3e38f, INFINITY, -INFINITY, NAN, 2.5f, -2.5f, 1.0f};
  std::uniform_int_distribution<int> pick(0, sizeof odd / sizeof odd[0] - 1);
  std::uniform_real_distribution<float> near(-5, 5);
  for (int i = 0; i < 4000; i++) {
    Vec3 p{odd[pick(rng)], near(rng), odd[pick(rng)]};
    if (i % 2) p.y = odd[pick(rng)];
    Vec3 q = i % 3 ? Vec3{near(rng), near(rng), near(rng)} : Vec3{p.x, p.y - 3.0f, p.z};
    if (i % 5 == 0) q = {p.x + 1e-9f, p.y, p.z};  // far too short to cross anything but on paper
    ASSERT_NO_FATAL_FAILURE(ExpectSameAnswers(p, q, i % 16));
    ASSERT_NO_FATAL_FAILURE(ExpectSameAnswers(q, p, i % 16));
  }
  ASSERT_EQ(memcmp(FaceCache, RefCache, sizeof FaceCache), 0);
}

TEST(CollisionShortcuts, ABlockCountChangedWithoutPreparingStillAnswersByTheMasks) {
  std::mt19937 rng(3);
  std::vector<Block> blocks = AwkwardMap(rng, 1.0f);
  UseBlocks(blocks);
  memset(RefCache, 0, sizeof RefCache);
  std::uniform_real_distribution<float> any(-6, 6);
  auto sweep = [&]() {
    for (int i = 0; i < 1500; i++) {
      Vec3 p{any(rng), any(rng), any(rng)}, q{any(rng), any(rng), any(rng)};
      ASSERT_NO_FATAL_FAILURE(ExpectSameAnswers(p, q, i % 8));
    }
  };
  BlockCount = 12;  // lowered, as screens without a mission do
  ASSERT_NO_FATAL_FAILURE(sweep());
  // A smaller map prepared, then the count raised over the blocks that
  // keep the earlier map's derived data.
  UseBlocks(std::vector<Block>(blocks.begin(), blocks.begin() + 5));
  memset(RefCache, 0, sizeof RefCache);
  BlockCount = 40;
  ASSERT_NO_FATAL_FAILURE(sweep());
  BlockCount = 0;
  ASSERT_NO_FATAL_FAILURE(sweep());
}

}  // namespace
