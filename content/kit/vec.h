// Small vector and rotation helpers for the content generators.  Model space
// is the game's: left-handed, x right, y up, z forward; models face -z.
#pragma once
#include <cmath>

namespace kit {

constexpr float kPi = 3.14159265f;

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

inline Vec3 V3(float x, float y, float z) { return Vec3{x, y, z}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalize(Vec3 a) {
  float l = Length(a);
  return l > 1e-12f ? a * (1.0f / l) : Vec3{0, 1, 0};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Saturate(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline float SmoothStep(float e0, float e1, float x) {
  float t = Saturate((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// A rotation as three orthonormal columns: p' = c0*x + c1*y + c2*z.
struct Mat3 {
  Vec3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1};
};
inline Vec3 operator*(const Mat3& m, Vec3 p) { return m.c0 * p.x + m.c1 * p.y + m.c2 * p.z; }
inline Mat3 operator*(const Mat3& a, const Mat3& b) { return {a * b.c0, a * b.c1, a * b.c2}; }
inline Mat3 Transpose(const Mat3& m) {
  return {{m.c0.x, m.c1.x, m.c2.x}, {m.c0.y, m.c1.y, m.c2.y}, {m.c0.z, m.c1.z, m.c2.z}};
}
// Rotations about the axes, right-hand rule about each axis (as numbers, in
// the left-handed space: RotX(+a) takes +y towards +z).
inline Mat3 RotX(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
}
inline Mat3 RotY(float a) {  // takes +z towards +x
  float c = std::cos(a), s = std::sin(a);
  return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
}
inline Mat3 RotZ(float a) {  // takes +x towards +y
  float c = std::cos(a), s = std::sin(a);
  return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}
// Rotation about a unit axis by angle a (Rodrigues).
inline Mat3 RotAxis(Vec3 k, float a) {
  float c = std::cos(a), s = std::sin(a);
  auto r = [&](Vec3 v) { return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1 - c)); };
  return {r({1, 0, 0}), r({0, 1, 0}), r({0, 0, 1})};
}
// The rotation that takes unit vector a onto unit vector b.
inline Mat3 RotBetween(Vec3 a, Vec3 b) {
  Vec3 k = Cross(a, b);
  float s = Length(k), c = Dot(a, b);
  if (s < 1e-7f) {
    if (c > 0) return Mat3{};
    Vec3 p = std::fabs(a.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    return RotAxis(Normalize(Cross(a, p)), kPi);
  }
  return RotAxis(k * (1.0f / s), std::atan2(s, c));
}

// A rigid transform.
struct Xform {
  Mat3 r;
  Vec3 t;
};
inline Vec3 operator*(const Xform& x, Vec3 p) { return x.r * p + x.t; }
inline Xform operator*(const Xform& a, const Xform& b) { return {a.r * b.r, a.r * b.t + a.t}; }
inline Xform Translate(Vec3 t) { return {Mat3{}, t}; }
inline Xform Rotate(const Mat3& r) { return {r, Vec3{}}; }

}  // namespace kit
