#include "world/vecmath.h"

#include <cmath>

float AngleBetween(Vec3 a, Vec3 b) {
  float c = Dot(a, b);
  // Unit vectors that are opposite can round just past -1; acos would give NaN.
  if (c > 1.0f) c = 1.0f;
  if (c < -1.0f) c = -1.0f;
  return std::acos(c);
}

Vec3 EdgeCross(Vec3 p, Vec3 q, Vec3 r) { return Cross(q - r, p - q); }

bool TriangleNotFlat(Vec3 a, Vec3 b, Vec3 c) {
  float d1 = Length(a - b);
  float d2 = Length(b - c);
  float d3 = Length(c - a);
  float gap;
  if (d1 > d2 && d1 > d3) {
    gap = d1 - (d2 + d3);
  } else if (d2 > d1 && d2 > d3) {
    gap = d2 - (d1 + d3);
  } else if (d3 > d1 && d3 > d2) {
    gap = d3 - (d1 + d2);
  } else {
    return true;  // a tie for the longest side
  }
  return std::fabs(gap) >= 0.0001f;
}

void RotatePair(float& a, float& b, float t) {
  if (a == 0.0f && b == 0.0f) return;
  float r = std::sqrt(a * a + b * b);
  float phi = std::atan2(a, b);
  a = r * std::sin(phi + t);
  b = r * std::cos(phi + t);
}

void RotateVec(Vec3& v, float a, float b, float c) {
  RotatePair(v.x, v.y, a);
  RotatePair(v.y, v.z, b);
  RotatePair(v.x, v.z, c);
}

void RotateVecReverse(Vec3& v, float a, float b, float c) {
  RotatePair(v.x, v.z, a);
  RotatePair(v.y, v.z, b);
  RotatePair(v.x, v.y, c);
}

float SafeAtan2(float y, float x) {
  if (y == 0.0f && x == 0.0f) return 0.0f;
  return std::atan2(y, x);
}

float WrapAngle(float theta) {
  float hundredths = theta * 5729.579f;
  int i;
  if (std::fabs(hundredths) < 2147483520.0f) {
    i = static_cast<int>(hundredths) % 36000;
  } else if (std::isfinite(hundredths)) {
    // Past the int range a float is a whole number already, and fmod is exact,
    // so this is the same remainder without the overflowing conversion.
    i = static_cast<int>(std::fmod(hundredths, 36000.0f));
  } else {
    i = 0;  // no direction to keep
  }
  if (i > 18000) i -= 36000;
  if (i < -18000) i += 36000;
  return static_cast<float>(i) * 0.00017453288f;
}

void RotateAboutAxis(Vec3& v, Vec3 axis, float t) {
  float d = SafeAtan2(std::sqrt(axis.x * axis.x + axis.z * axis.z), axis.y);
  float e = SafeAtan2(axis.x, axis.z);
  RotatePair(v.x, v.z, -e);
  RotatePair(v.z, v.y, -d);
  RotatePair(v.x, v.z, t);
  RotatePair(v.z, v.y, d);
  RotatePair(v.x, v.z, e);
}
