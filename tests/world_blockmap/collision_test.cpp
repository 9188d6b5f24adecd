// The edge cases that decide how the queries behave.
#include <gtest/gtest.h>

#include <cmath>

#include "map_fixture.h"

namespace {

TEST(PointQueries, PointsOnFacesAndAtCentresAreOutside) {
  UseBlocks({MakeBox(0, 0, 0, 2, 1, 2)});
  struct Case {
    const char* what;
    Vec3 p;
    int inside;
  } cases[] = {
      {"middle", {1, 0.5f, 1}, 1},
      {"on the top face", {1.3f, 1.0f, 0.7f}, 0},
      {"just under the top", {1.3f, 0.999f, 0.7f}, 1},
      {"top face centre", {1, 1, 1}, 0},
      {"on a side", {2, 0.5f, 1}, 0},
      {"above", {1, 1.001f, 1}, 0},
      {"far away", {50, 0.5f, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PointInBlocks(c.p.x, c.p.y, c.p.z), c.inside);
    int face = -1;
    EXPECT_EQ(FindBlockAt(c.p.x, c.p.y, c.p.z, 3, &face), c.inside ? 0 : -1);
  }
}

TEST(PointQueries, OverlapGivesTheHighestBlockAndTheFaceTheProbeCameIn) {
  UseBlocks({MakeBox(0, 0, 0, 2, 1, 2), MakeBox(9, 0, 9, 10, 1, 10), MakeBox(1, 0, 0, 3, 1, 2)});
  int face = -1;
  // Outside both, just beyond the +x face of block 2: the +x face separates it.
  EXPECT_EQ(FindBlockAt(3.2f, 0.5f, 1, 7, &face), -1);
  EXPECT_EQ(FaceCache[2][7], 3);
  // Moved in through that face, into the overlap of blocks 0 and 2.
  EXPECT_EQ(FindBlockAt(1.5f, 0.5f, 1, 7, &face), 2);
  EXPECT_EQ(face, 3);
  // Another slot has its own memory: fresh, it reports face 0.
  EXPECT_EQ(FindBlockAt(1.5f, 0.5f, 1, 8, &face), 2);
  EXPECT_EQ(face, 0);
  // Slot 799 is the last one.
  EXPECT_EQ(FindBlockAt(1.5f, 0.5f, 1, 799, &face), 2);
}

TEST(PointQueries, ProbeSlotOutsideTheCacheIsRefused) {
  UseBlocks({MakeBox(0, 0, 0, 2, 1, 2)});
  for (int slot : {-1, 800, 100000, -2147483647 - 1}) {
    SCOPED_TRACE(slot);
    int face = -9;
    EXPECT_EQ(FindBlockAt(1, 0.5f, 1, slot, &face), -1);
    EXPECT_EQ(face, -9);
    float x = 1, y = 0.5f, z = 1;
    EXPECT_EQ(SlideOutOfBlock(1, 0.5f, 1, x, y, z, 3, 0.5f, 1, slot, 0), 0);
    EXPECT_EQ(x, 1.0f);
  }
}

TEST(SegmentQueries, DownThroughTheTopAndStoppingShort) {
  UseBlocks({MakeBox(0, 0, 0, 2, 1, 2)});
  struct Case {
    const char* what;
    Vec3 a, b;
    int face;
    Vec3 hit;
  } cases[] = {
      {"down through", {0.5f, 3, 0.7f}, {0.5f, -2, 0.7f}, 0, {0.5f, 1, 0.7f}},
      {"down into", {0.5f, 3, 0.7f}, {0.5f, 0.5f, 0.7f}, 0, {0.5f, 1, 0.7f}},
      {"stops short of the top", {0.5f, 3, 0.7f}, {0.5f, 1.0001f, 0.7f}, -1, {}},
      {"slanting in at the side", {-1, 0.5f, 1}, {1, 0.25f, 1}, 5, {0, 0.375f, 1}},
      {"up through the bottom", {1, -1, 1}, {1, 0.5f, 1}, 1, {1, 0, 1}},
      {"starts inside, leaves", {1, 0.5f, 1}, {1, 5, 1}, -1, {}},
      {"passes beside", {3, 0.5f, -1}, {3, 0.5f, 3}, -1, {}},
      {"zero length inside", {1, 0.5f, 1}, {1, 0.5f, 1}, -1, {}},
      {"zero length on the top", {1, 1, 1}, {1, 1, 1}, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec3 hit{-99, -99, -99};
    EXPECT_EQ(RayFirstFace(c.a, c.b, &hit), c.face);
    EXPECT_EQ(SegmentBlocked(c.a, c.b), c.face >= 0 ? 1 : 0);
    EXPECT_EQ(RayFirstFace(c.a, c.b, nullptr), c.face);
    if (c.face >= 0) {
      EXPECT_NEAR(hit.x, c.hit.x, 1e-6);
      EXPECT_NEAR(hit.y, c.hit.y, 1e-6);
      EXPECT_NEAR(hit.z, c.hit.z, 1e-6);
    } else {
      EXPECT_EQ(hit.x, -99.0f);  // untouched
    }
  }
}

TEST(SegmentQueries, NearestFaceWinsAndTiesGoToTheLowerBlock) {
  // Blocks 0 and 2 are the same box; block 1 stands in front of them on the way.
  Block far = MakeBox(4, 0, 0, 5, 1, 1);
  UseBlocks({far, MakeBox(1, 0, 0, 2, 1, 1), far});
  Vec3 hit;
  EXPECT_EQ(RayFirstFace({0, 0.5f, 0.5f}, {6, 0.5f, 0.5f}, &hit), 6 * 1 + 5);
  EXPECT_NEAR(hit.x, 1.0f, 1e-6);
  // From the other side block 1 is farthest; 0 and 2 tie and 0 wins.
  EXPECT_EQ(RayFirstFace({6, 0.5f, 0.5f}, {0, 0.5f, 0.5f}, &hit), 6 * 0 + 3);
  EXPECT_NEAR(hit.x, 5.0f, 1e-6);
  UseBlocks({far, far});
  EXPECT_EQ(RayFirstFace({6, 0.5f, 0.5f}, {0, 0.5f, 0.5f}, &hit), 3);
}

TEST(SegmentQueries, EndsInDifferentBandsExamineEveryBlock) {
  // Band limits 2.5 on both axes; block 0 lies in x band 2 only, z bands 1..2.
  UseBlocks({MakeBox(1, 0, -0.5f, 2, 1, 0.5f), MakeBox(-1, 0, 0, 0, 1, 1), MakeBox(-8, 0, 4, 4, 1, 5),
             MakeBox(-2, 0, -5, 2, 1, -4)});
  ASSERT_FLOAT_EQ(BandLimitX, 2.5f);
  ASSERT_EQ(BandMaskX[0], 0b0100);
  // x from band 1 (-1) to band 3 (+3): block 0's mask has neither, yet it is hit.
  Vec3 a{-0.5f, 0.5f, 0.0f}, b{3.0f, 0.5f, 0.0f};
  ASSERT_EQ(BandOf(a.x, BandLimitX), 1);
  ASSERT_EQ(BandOf(b.x, BandLimitX), 3);
  EXPECT_EQ(RayFirstFace(a, b, nullptr), 6 * 0 + 5);
  EXPECT_EQ(SegmentBlocked(a, b), 1);
  // Both ends in band 2: block 0 is examined through its mask.
  EXPECT_EQ(RayFirstFace({0.5f, 0.5f, 0.0f}, {1.5f, 0.5f, 0.0f}, nullptr), 5);
}

// Sight answers are kept between calls; a new map, the same blocks moved or
// a count cut by hand must each give the answer of the blocks of that moment.
TEST(SegmentQueries, KeptAnswersFollowTheBlocks) {
  const Vec3 a{-3.0f, 0.5f, 0.5f}, b{3.0f, 0.5f, 0.5f};
  UseBlocks({MakeBox(-0.5f, 0, 0, 0.5f, 1, 1)});
  EXPECT_EQ(SegmentBlocked(a, b), 1);
  EXPECT_EQ(SegmentBlocked(a, b), 1);
  UseBlocks({MakeBox(-0.5f, 0, 5, 0.5f, 1, 6)});  // the wall moved aside
  EXPECT_EQ(SegmentBlocked(a, b), 0);
  UseBlocks({MakeBox(-0.5f, 0, 5, 0.5f, 1, 6), MakeBox(-0.5f, 0, 0, 0.5f, 1, 1)});
  EXPECT_EQ(SegmentBlocked(a, b), 1);
  BlockCount = 1;  // as a reset does, without preparing again
  EXPECT_EQ(SegmentBlocked(a, b), 0);
  BlockCount = 2;
  EXPECT_EQ(SegmentBlocked(a, b), 1);
  // Another line, past the wall, is answered for itself.
  EXPECT_EQ(SegmentBlocked(a, {3.0f, 0.5f, 7.0f}), 0);
}

// SlideOutOfBlock: a wall whose +x face is at x = 2.
class Slide : public ::testing::Test {
 protected:
  void SetUp() override { UseBlocks({MakeBox(0, 0, 0, 2, 4, 4), MakeBox(-5, -1, -5, 10, 0, 10)}); }
};

TEST_F(Slide, NothingHappensOutsideTheBlocks) {
  float x = 3, y = 1, z = 1;
  EXPECT_EQ(SlideOutOfBlock(3, 1, 1, x, y, z, 4, 1, 1, 0, 0), 0);
  EXPECT_EQ(x, 3.0f);
}

TEST_F(Slide, HeadOnLeavesTheBodyWhereItWas) {
  // Outside first, so the slot remembers the +x face as the way in.
  int face;
  ASSERT_EQ(FindBlockAt(2.5f, 1, 1, 4, &face), -1);
  float x = 1.9f, y = 1, z = 1;
  EXPECT_EQ(SlideOutOfBlock(1.9f, 1, 1, x, y, z, 2.1f, 1, 1, 4, 0), 1);
  EXPECT_NEAR(x, 2.1f, 1e-6);
  EXPECT_NEAR(y, 1.0f, 1e-6);
  EXPECT_NEAR(z, 1.0f, 1e-6);
}

TEST_F(Slide, GrazingMovementSlidesAlongTheFace) {
  int face;
  ASSERT_EQ(FindBlockAt(2.5f, 1, 1, 5, &face), -1);
  // Moved 1 unit along +z and 0.05 into the wall.
  float x = 1.99f, y = 1, z = 2;
  EXPECT_EQ(SlideOutOfBlock(1.99f, 1, 2, x, y, z, 2.04f, 1, 1, 5, 0), 1);
  EXPECT_GT(x, 2.0f);      // back out of the wall
  EXPECT_GT(z, 1.9f);      // most of the movement kept
  EXPECT_EQ(PointInBlocks(x, y, z), 0);
}

TEST_F(Slide, RaisedBodyKeepsItsHeightInModesOneAndTwo) {
  // Down and sideways into the floor block (top at y = 0): the slide lifts the body.
  float freeY = 0;
  for (int mode : {0, 1, 2, 7}) {
    SCOPED_TRACE(mode);
    memset(FaceCache, 0, sizeof FaceCache);  // face 0, the top, is the way in
    float x = 5.3f, y = -0.05f, z = 5;
    ASSERT_EQ(SlideOutOfBlock(x, y, z, x, y, z, 5, 0.2f, 5, 9, mode), 1);
    if (mode == 0) {
      freeY = y;
      ASSERT_GT(freeY, -0.05f);
    } else if (mode == 1 || mode == 2) {
      EXPECT_EQ(y, -0.05f);  // never raised above where it was
    } else {
      EXPECT_EQ(y, freeY);   // any other mode leaves the height free
    }
  }
}

TEST(SlideHeight, LoweredBodyKeepsItsLowerHeightInModeOneOnly) {
  // A ceiling: moving up and sideways into its underside pushes the body down.
  UseBlocks({MakeBox(-5, 3, -5, 5, 4, 5)});
  float freeY = 0;
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    memset(FaceCache, 0, sizeof FaceCache);
    FaceCache[0][2] = 1;  // came in through the underside
    float x = 0.3f, y = 3.05f, z = 0;
    ASSERT_EQ(SlideOutOfBlock(x, y, z, x, y, z, 0, 2.8f, 0, 2, mode), 1);
    if (mode == 0) {
      freeY = y;
      ASSERT_LT(freeY, 3.05f);
    } else if (mode == 1) {
      EXPECT_EQ(y, freeY);  // lowering is allowed
    } else {
      EXPECT_EQ(y, 3.05f);
    }
  }
}

TEST(SlideBack, IntoAnotherBlockGoesBackToTheOldPosition) {
  // A corner: the wall at x <= 2 and another wall at z >= 3 in the slide's way.
  UseBlocks({MakeBox(0, 0, 0, 2, 4, 4), MakeBox(2, 0, 3, 6, 4, 4)});
  int face;
  ASSERT_EQ(FindBlockAt(2.5f, 1, 1, 6, &face), -1);
  float x = 1.95f, y = 1, z = 3.2f;
  ASSERT_EQ(SlideOutOfBlock(1.95f, 1, 3.2f, x, y, z, 2.2f, 1, 2.8f, 6, 0), 1);
  EXPECT_EQ(x, 2.2f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_EQ(z, 2.8f);
}

}  // namespace

namespace {

TEST(FaceNumbers, NormalOfAFaceNumberOutsideTheTableIsZero) {
  UseBlocks({MakeBox(0, 0, 0, 1, 1, 1)});
  EXPECT_EQ(FaceNormal(0).y, 1.0f);
  EXPECT_EQ(FaceNormal(3).x, 1.0f);
  for (int g : {-1, -6, 960, 100000}) {
    const Vec3& n = FaceNormal(g);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);
  }
  EXPECT_TRUE(PointInBlock(0, {0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(PointInBlock(1, {0.5f, 0.5f, 0.5f}));  // past the block count
  EXPECT_FALSE(PointInBlock(-1, {0.5f, 0.5f, 0.5f}));
}

}  // namespace
