// The shared vector and angle operations.
#include <gtest/gtest.h>

#include <cmath>

#include "world/vecmath.h"

namespace {

TEST(VecMath, NormalizeKeepsZeroAndScalesTheRest) {
  Vec3 v{3, 0, 4};
  NormalizeVec3(v);
  EXPECT_EQ(v.x, 3.0f / 5.0f);
  EXPECT_EQ(v.z, 4.0f / 5.0f);
  Vec3 zero{0, 0, 0};
  NormalizeVec3(zero);
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.y, 0.0f);
  EXPECT_EQ(zero.z, 0.0f);
}

TEST(VecMath, AngleBetweenClampsPastMinusOneAndOne) {
  // Find a unit vector whose dot product with its opposite rounds below -1.
  bool found = false;
  for (int i = 1; i < 2000 && !found; i++) {
    Vec3 a = Normalized({1.0f, static_cast<float>(i) * 0.37f, static_cast<float>(i % 17) + 0.5f});
    Vec3 b{-a.x, -a.y, -a.z};
    if (Dot(a, b) < -1.0f) {
      found = true;
      EXPECT_EQ(AngleBetween(a, b), std::acos(-1.0f));
      EXPECT_FALSE(std::isnan(AngleBetween(a, b)));
    }
    if (Dot(a, a) > 1.0f) {
      EXPECT_EQ(AngleBetween(a, a), 0.0f);
    }
  }
  EXPECT_TRUE(found);
  EXPECT_NEAR(AngleBetween({1, 0, 0}, {0, 1, 0}), 1.5707964f, 1e-7);
}

TEST(VecMath, EdgeCrossIsTheCrossOfTwoEdges) {
  // (Q - R) x (P - Q)
  Vec3 c = EdgeCross({1, 1, 0}, {1, 0, 0}, {0, 0, 0});
  EXPECT_EQ(c.x, 0.0f);
  EXPECT_EQ(c.y, 0.0f);
  EXPECT_EQ(c.z, 1.0f);
}

TEST(VecMath, TriangleNotFlat) {
  struct Case {
    Vec3 a, b, c;
    bool notFlat;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true},
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, false},        // collinear, C - A longest
      {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, false},        // A - B longest
      {{1, 0, 0}, {0, 0, 0}, {2, 0, 0}, false},        // B - C longest
      {{0, 0, 0}, {1, 0, 0}, {2, 0.001f, 0}, false},   // bent, but the gap is 2.5e-7
      {{0, 0, 0}, {1, 0, 0}, {2, 0.03f, 0}, true},     // gap 0.000225
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, true},         // every side ties at zero
      {{0, 0, 0}, {1, 0, 0}, {0.5f, 0.8660254f, 0}, true},  // equilateral: a tie
      {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, false},        // C - A longest, two equal others
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TriangleNotFlat(c.a, c.b, c.c), c.notFlat)
        << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y << " " << c.c.x << "," << c.c.y;
  }
}

TEST(VecMath, RotatePairAndVectors) {
  float a = 0, b = 1;  // heading 0, forward +z
  RotatePair(a, b, 1.5707964f);
  EXPECT_NEAR(a, 1.0f, 1e-6);
  EXPECT_NEAR(b, 0.0f, 1e-6);
  float za = 0, zb = 0;
  RotatePair(za, zb, 1.0f);
  EXPECT_EQ(za, 0.0f);
  EXPECT_EQ(zb, 0.0f);

  Vec3 start{0.3f, -1.2f, 2.5f};
  Vec3 v = start;
  RotateVec(v, 0.4f, -1.1f, 2.9f);
  RotateVecReverse(v, -2.9f, 1.1f, -0.4f);
  EXPECT_NEAR(v.x, start.x, 1e-5);
  EXPECT_NEAR(v.y, start.y, 1e-5);
  EXPECT_NEAR(v.z, start.z, 1e-5);
}

TEST(VecMath, RotateAboutAxis) {
  struct Case {
    Vec3 v, axis;
    float t;
    Vec3 expected;
  } cases[] = {
      {{0, 0, 1}, {0, 1, 0}, 1.5707964f, {1, 0, 0}},   // about y: heading grows
      {{0, 0, 1}, {0, 5, 0}, 3.1415927f, {0, 0, -1}},  // the axis need not be unit
      {{1, 0, 0}, {1, 0, 0}, 2.0f, {1, 0, 0}},         // on the axis: unchanged
      {{0, 2, 0}, {0, 0, 1}, 1.5707964f, {-2, 0, 0}},  // about z: y turns to -x
      {{0, 0, 3}, {1, 0, 0}, 1.5707964f, {0, -3, 0}},  // about x: z turns to -y
  };
  for (const Case& c : cases) {
    Vec3 v = c.v;
    RotateAboutAxis(v, c.axis, c.t);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5);
    EXPECT_NEAR(v.y, c.expected.y, 1e-5);
    EXPECT_NEAR(v.z, c.expected.z, 1e-5);
  }
}

TEST(VecMath, SafeAtan2) {
  EXPECT_EQ(SafeAtan2(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(SafeAtan2(-0.0f, -0.0f), 0.0f);
  EXPECT_EQ(SafeAtan2(0.0f, -1.0f), std::atan2(0.0f, -1.0f));
  EXPECT_EQ(SafeAtan2(1.0f, 0.0f), std::atan2(1.0f, 0.0f));
}

TEST(VecMath, WrapAngleAtTheWrapPoints) {
  struct Case {
    float theta;
    int hundredths;  // of a degree, after wrapping
  } cases[] = {
      {0.0f, 0},
      {3.1415927f, 18000},      // pi stays pi (18000 is not above 18000)
      {-3.1415927f, -18000},
      {3.1418f, -17999},        // 18001 wraps round
      {-3.1418f, 17999},
      {6.2831855f, 0},
      {1.0f, 5729},             // truncated towards zero
      {-1.0f, -5729},
      {9.5f, 18431 - 36000},    // 54431 % 36000 = 18431, then wrapped
      {-9.5f, -18431 + 36000},
      {62.831856f, 0},
      {1e10f, 0},               // filled in below: far past the int range
      {NAN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theta);
    float expected = static_cast<float>(c.hundredths) * 0.00017453288f;
    if (c.theta == 1e10f) {
      // 1e10 * 5729.579 is a whole float; its remainder by 36000, wrapped.
      double whole = static_cast<double>(1e10f * 5729.579f);
      int i = static_cast<int>(std::fmod(whole, 36000.0));
      if (i > 18000) i -= 36000;
      expected = static_cast<float>(i) * 0.00017453288f;
    }
    EXPECT_EQ(WrapAngle(c.theta), expected);
  }
  EXPECT_EQ(WrapAngle(62.831856f), WrapAngle(62.831856f - 0.0f));
}

}  // namespace
