// Matrices and planes: row vectors, left-handed, the game's multiplication order.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/maths.h"

namespace {

// Checks the matrix and plane helpers by pushing known points through them and comparing the
// results with answers worked out by hand. Most tests build a matrix, apply it with TransformPoint
// and pass the outcome to ExpectNear. The composition tests also compare matrices element by
// element, and the plane test needs no matrix.
constexpr float HalfPi = 1.5707964f;

// The tolerance is absolute and per component, because HalfPi is a rounded float and a quarter
// turn leaves tiny residues where the exact answer is 0.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Maths, RotationsTurnTheLeftHandedWay) {
  struct Case {
    Matrix m;
    Vector3 in, out;
  };
  const Case cases[] = {
      {MatrixRotationY(HalfPi), {0, 0, 1}, {1, 0, 0}},   // heading: +z turns to +x
      {MatrixRotationX(HalfPi), {0, 1, 0}, {0, 0, 1}},
      {MatrixRotationX(HalfPi), {0, 0, 1}, {0, -1, 0}},  // the nose goes down
      {MatrixRotationZ(HalfPi), {1, 0, 0}, {0, 1, 0}},
      {MatrixScaling(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
      {MatrixTranslation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
  };
  for (const Case& c : cases) ExpectNear(TransformPoint(c.in, c.m), c.out);
}

TEST(Maths, MultiplyAppliesTheLeftMatrixFirst) {
  // The origin first moves to (0, 0, 1), then the yaw swings +z onto +x, giving (1, 0, 0). In the
  // other order the rotation leaves the origin alone and only the move shows.
  Matrix tr = MatrixMultiply(MatrixTranslation(0, 0, 1), MatrixRotationY(HalfPi));
  ExpectNear(TransformPoint({0, 0, 0}, tr), {1, 0, 0});
  Matrix rt = MatrixMultiply(MatrixRotationY(HalfPi), MatrixTranslation(0, 0, 1));
  ExpectNear(TransformPoint({0, 0, 0}, rt), {0, 0, 1});
  Matrix id = MatrixMultiply(MatrixIdentity(), tr);
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) EXPECT_FLOAT_EQ(id.m[i][j], tr.m[i][j]);
}

TEST(Maths, YawPitchRollIsRollThenPitchThenYaw) {
  // Three different non-zero angles, so that a wrong order or a swapped argument changes the
  // matrix.
  const float yaw = 0.7f, pitch = -0.4f, roll = 1.1f;
  Matrix a = MatrixRotationYawPitchRoll(yaw, pitch, roll);
  Matrix b = MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)),
                            MatrixRotationY(yaw));
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-6f);
  // A model's nose (+z) with yaw a and no pitch points along (sin a, 0, cos a).
  ExpectNear(TransformNormal({0, 0, 1}, MatrixRotationYawPitchRoll(yaw, 0, 0)),
             {std::sin(yaw), 0, std::cos(yaw)});
}

TEST(Maths, LookAtPutsTheTargetOnPlusZ) {
  // The eye looks straight along +z, so this view only subtracts the eye position.
  Matrix v = MatrixLookAtLH({1, 2, 3}, {1, 2, 4}, {0, 1, 0});
  ExpectNear(TransformPoint({1, 2, 3}, v), {0, 0, 0});
  ExpectNear(TransformPoint({1, 2, 5}, v), {0, 0, 2});
  ExpectNear(TransformPoint({2, 2, 3}, v), {1, 0, 0});  // +x stays on the right
  Matrix side = MatrixLookAtLH({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  ExpectNear(TransformPoint({3, 0, 0}, side), {0, 0, 3});
  ExpectNear(TransformPoint({0, 0, -1}, side), {1, 0, 0});  // looking along +x, right is -z
}

TEST(Maths, PerspectiveMapsNearToZeroAndFarToOne) {
  const float fov = 65 * 0.017453289f;
  Matrix p = MatrixPerspectiveFovLH(fov, 1.3333334f, 0.1f, 80.0f);
  float w;
  // The result is still undivided; z / w gives the depth.
  Vector3 nearPoint = TransformPoint({0, 0, 0.1f}, p, &w);
  EXPECT_NEAR(nearPoint.z / w, 0, 1e-6f);
  Vector3 farPoint = TransformPoint({0, 0, 80}, p, &w);
  EXPECT_NEAR(farPoint.z / w, 1, 1e-6f);
  // The top of the field of view lands on y = 1.
  Vector3 top = TransformPoint({0, std::tan(fov / 2) * 10, 10}, p, &w);
  EXPECT_NEAR(top.y / w, 1, 1e-5f);
  Vector3 right = TransformPoint({std::tan(fov / 2) * 10 * 1.3333334f, 0, 10}, p, &w);
  EXPECT_NEAR(right.x / w, 1, 1e-5f);
  // These two entries make w equal the view-space z, so the points at depth 10 above are divided
  // by 10.
  EXPECT_FLOAT_EQ(p.m[2][3], 1.0f);
  EXPECT_FLOAT_EQ(p.m[3][3], 0.0f);
}

TEST(Maths, Planes) {
  // d is minus the dot product of normal and point: -(1 * 2) = -2. A point at y = 3 then gives 3 -
  // 2 = 1, its signed height.
  Plane floor = PlaneFromPointNormal({0, 2, 0}, {0, 1, 0});
  EXPECT_FLOAT_EQ(floor.d, -2);
  EXPECT_FLOAT_EQ(PlaneDotCoord(floor, {5, 3, 5}), 1);
  Vector3 hit;
  // Each step adds (0, -1, 1), so y falls from 5 to 2 after three steps, past the second point,
  // and z reaches 4.
  ASSERT_TRUE(PlaneIntersectLine(floor, {1, 5, 1}, {1, 4, 2}, &hit));
  ExpectNear(hit, {1, 2, 4});  // the line, not only the segment
  ASSERT_TRUE(PlaneIntersectLine(floor, {0, 0, 0}, {0, 4, 0}, &hit));
  ExpectNear(hit, {0, 2, 0});
  EXPECT_FALSE(PlaneIntersectLine(floor, {0, 3, 0}, {1, 3, 1}, &hit));  // parallel
  // The normal has unit length and d is -1.4. With z = 1, 0.6x + 0.8 - 1.4 = 0 gives x = 1.
  Plane slanted = PlaneFromPointNormal({1, 1, 1}, {0.6f, 0, 0.8f});
  ASSERT_TRUE(PlaneIntersectLine(slanted, {-10, 1, 1}, {10, 1, 1}, &hit));
  ExpectNear(hit, {1, 1, 1});
}

}  // namespace
