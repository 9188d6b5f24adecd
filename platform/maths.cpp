/*
 * Builds the transforms that take points from model to screen space, and the plane tests that go
 * with them. Each function returns a new value and shares no state, so the only order that matters
 * is the one in which matrices are multiplied. The translation sits in the last row, and the
 * perspective matrix puts depth in w, which TransformPoint hands back for the caller to divide by.
 */
#include "platform/maths.h"

#include <cmath>

namespace {

Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 Normalize(const Vector3& v) {
  float len = std::sqrt(Dot(v, v));
  // A vector of no length stays zero instead of turning into NaNs through a division by zero.
  if (len == 0.0f) return {0.0f, 0.0f, 0.0f};
  return {v.x / len, v.y / len, v.z / len};
}

}  // namespace

Matrix MatrixIdentity() {
  Matrix r{};
  r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
  return r;
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
  return r;
}

Matrix MatrixTranslation(float x, float y, float z) {
  Matrix r = MatrixIdentity();
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix MatrixScaling(float x, float y, float z) {
  Matrix r = MatrixIdentity();
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

Matrix MatrixRotationX(float angle) {
  float s = std::sin(angle), c = std::cos(angle);
  Matrix r = MatrixIdentity();
  // A quarter turn has c = 0 and s = 1, so (0, 1, 0) picks out row 1 and becomes (0, 0, 1).
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

Matrix MatrixRotationY(float angle) {
  float s = std::sin(angle), c = std::cos(angle);
  Matrix r = MatrixIdentity();
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

Matrix MatrixRotationZ(float angle) {
  float s = std::sin(angle), c = std::cos(angle);
  Matrix r = MatrixIdentity();
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
  // Leftmost is applied first, so swapping the factors would change the orientation whenever more
  // than one angle is in play.
  return MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)),
                        MatrixRotationY(yaw));
}

Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
  Vector3 z = Normalize(Sub(at, eye));
  // up need be neither unit length nor square to the view, because y is rebuilt from z and x. It
  // must not be parallel to the view direction, or x and y become zero.
  Vector3 x = Normalize(Cross(up, z));
  Vector3 y = Cross(z, x);
  Matrix r = MatrixIdentity();
  r.m[0][0] = x.x; r.m[0][1] = y.x; r.m[0][2] = z.x;
  r.m[1][0] = x.y; r.m[1][1] = y.y; r.m[1][2] = z.y;
  r.m[2][0] = x.z; r.m[2][1] = y.z; r.m[2][2] = z.z;
  // Moves the eye to the origin, measured along the new axes. With the eye at (0, 0, -5) looking
  // at the origin, z is (0, 0, 1) and this row gets depth 5, so the origin lands 5 in front.
  r.m[3][0] = -Dot(x, eye);
  r.m[3][1] = -Dot(y, eye);
  r.m[3][2] = -Dot(z, eye);
  return r;
}

Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  float yScale = 1.0f / std::tan(fovY / 2.0f);
  float xScale = yScale / aspect;
  Matrix r{};
  r.m[0][0] = xScale;
  r.m[1][1] = yScale;
  // After division by w = z the depth is m22 + m32 / z. With near 1 and far 101 these are 1.01 and
  // -1.01, giving 0 at z = 1 and 1 at z = 101. The two distances must differ.
  r.m[2][2] = zFar / (zFar - zNear);
  r.m[2][3] = 1.0f;
  r.m[3][2] = -zNear * zFar / (zFar - zNear);
  return r;
}

Vector3 TransformPoint(const Vector3& p, const Matrix& m, float* w) {
  Vector3 r{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
  // The returned point is not divided by w; after a perspective matrix the caller has to do it.
  if (w) *w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
  return r;
}

Vector3 TransformNormal(const Vector3& v, const Matrix& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

Plane PlaneFromPointNormal(const Vector3& point, const Vector3& normal) {
  // d is chosen so that point itself gives 0. The normal is not scaled to unit length, so
  // PlaneDotCoord gives a true distance only if the caller passed a unit normal.
  return {normal.x, normal.y, normal.z, -Dot(point, normal)};
}

float PlaneDotCoord(const Plane& plane, const Vector3& p) {
  return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}

bool PlaneIntersectLine(const Plane& plane, const Vector3& p1, const Vector3& p2, Vector3* out) {
  Vector3 dir = Sub(p2, p1);
  Vector3 n{plane.a, plane.b, plane.c};
  float denom = Dot(n, dir);
  if (denom == 0.0f) return false;
  // t is 0 at p1 and 1 at p2, and may lie outside that range. For the plane y = 0 with heights 2
  // and 1, denom is -1 and t is 2, beyond p2.
  float t = -(Dot(n, p1) + plane.d) / denom;
  *out = {p1.x + t * dir.x, p1.y + t * dir.y, p1.z + t * dir.z};
  return true;
}
