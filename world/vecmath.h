// The vector and angle operations every part of the game shares.  All
// arithmetic is single precision, in the order written here, so that every
// caller gets bit-identical answers.
#pragma once
#include <cmath>

struct Vec3 {
  float x, y, z;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 u, Vec3 w) {
  return {u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
}
// sqrt(x*x + y*y + z*z) in floats.  Inline: the collision queries call
// these in their innermost loops.
inline float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// v divided by its length, in place; a zero vector stays zero.
inline void NormalizeVec3(Vec3& v) {
  float len = Length(v);
  if (len == 0.0f) {
    v = {0.0f, 0.0f, 0.0f};
    return;
  }
  v.x /= len;
  v.y /= len;
  v.z /= len;
}
// The same, on a copy.
inline Vec3 Normalized(Vec3 v) {
  NormalizeVec3(v);
  return v;
}
// Arc cosine of a . b with the dot product clamped to [-1, 1]: 0 for a dot
// product of 1 or more, pi for -1 or less.
float AngleBetween(Vec3 a, Vec3 b);
// (Q - R) x (P - Q).
Vec3 EdgeCross(Vec3 p, Vec3 q, Vec3 r);
// False only when one side is strictly the longest and is within 0.0001 of
// the sum of the other two (the corners are collinear).
bool TriangleNotFlat(Vec3 a, Vec3 b, Vec3 c);
// Rotates the pair (a, b) by t, a being the sine side; (0, 0) stays.
void RotatePair(float& a, float& b, float t);
// (x, y) by a, then (y, z) by b, then (x, z) by c.
void RotateVec(Vec3& v, float a, float b, float c);
// (x, z) by a, then (y, z) by b, then (x, y) by c:
// RotateVecReverse(v, -c, -b, -a) undoes RotateVec(v, a, b, c).
void RotateVecReverse(Vec3& v, float a, float b, float c);
// atan2(y, x), 0 when both are exactly 0.
float SafeAtan2(float y, float x);
// Holds an angle to 0.01 degree and brings it into [-pi, pi].
float WrapAngle(float theta);
// Rotates v by t about the axis through the origin.
void RotateAboutAxis(Vec3& v, Vec3 axis, float t);
