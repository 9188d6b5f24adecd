/*
 * Turns a row of the weapon table into model space and grows a mesh from simple solids. FitWeapon
 * puts the origin at the hold point, with the muzzle towards negative z, and works out the muzzle,
 * port and hand points that parts are placed by. The GunBuilder methods append to the shared mesh
 * m at the current density, so density has to be set before the parts it should affect. Larger
 * parts such as Grip, Magazine and Scope are composed from Profile, Barrel and Rod.
 */
#include "gen/weapon_builder.h"

#include <cmath>

#include "gen/body.h"

using namespace kit;

WeaponFit FitWeapon(const WeaponRow& r) {
  WeaponFit f;
  f.scale = r.scale * 0.01f;
  // Dividing by the scale gives unscaled model units, so the scale must not be zero. x and z
  // change sign and y does not: for mp5, hold {8, 9, 35} and muzzle {8, 15, 68} at scale 75 give a
  // tip of (0, 0.08, -0.44).
  auto rel = [&](const int* p) {
    return Vec3{(r.hold[0] - p[0]) * 0.01f / f.scale, (p[1] - r.hold[1]) * 0.01f / f.scale,
                (r.hold[2] - p[2]) * 0.01f / f.scale};
  };
  f.tip = rel(r.muzzle);
  f.port = (r.eject[0] || r.eject[1] || r.eject[2]) ? rel(r.eject) : Vec3{0, 0.05f, 0};
  int pose = r.arms == 9 ? 2 : (r.arms == 27 ? 0 : 1);
  Vec3 g{-r.hold[0] * 0.01f, r.hold[1] * 0.01f, -r.hold[2] * 0.01f};
  // g is the hold point with x and z already flipped, so subtracting it makes the hand target
  // relative to the model's origin.
  f.handR = (ArmHandTarget(pose, true) * 0.9f - g) * (1.0f / f.scale);
  f.handL = (ArmHandTarget(pose, false) * 0.9f - g) * (1.0f / f.scale);
  return f;
}

void GunBuilder::Box(float x0, float x1, float y0, float y1, float z0, float z1, int tag, float chamfer) {
  if (chamfer > 0)
    m.Append(ChamferBox({x0, y0, z0}, {x1, y1, z1}, 2, chamfer, tag, density));
  else
    m.Append(kit::Box({x0, y0, z0}, {x1, y1, z1}, tag, EDGE_ALL, density));
}

void GunBuilder::Profile(const std::vector<Vec2>& zy, float w, int tag, float cx) {
  m.Append(ExtrudeX(zy, cx - w * 0.5f, cx + w * 0.5f, tag, density));
}

void GunBuilder::Barrel(float z0, float z1, float y, float r, int tag, int seg, float x, float r1) {
  m.Append(Cylinder({x, y, z0}, {x, y, z1}, r, r1 < 0 ? r : r1, seg, tag, true, true, true, density));
}

void GunBuilder::Rod(Vec3 a, Vec3 b, float r, int tag, int seg) {
  m.Append(Cylinder(a, b, r, r, seg, tag, true, true, true, density));
}

void GunBuilder::Grip(float z, float yTop, float len, float rake, float depth, float w, int tag, float cx) {
  float zb = z + rake * len, yb = yTop - len, d = depth * 0.5f;
  std::vector<Vec2> q = {{z - d, yTop}, {z + d, yTop}, {zb + d, yb + 0.012f}, {zb + d * 0.6f, yb},
                         {zb - d * 0.7f, yb}, {zb - d, yb + 0.01f}, {z - d + rake * len * 0.5f, yTop - len * 0.5f - 0.004f}};
  Profile(q, w, tag, cx);
}

void GunBuilder::Magazine(float z, float yTop, float len, float depth, float w, float curve, int tag, float cx) {
  std::vector<Vec2> front, back;
  const int n = 5;
  for (int i = 0; i <= n; i++) {
    float t = float(i) / n;
    // The forward offset grows with the square of t, so the bend gathers towards the bottom: a
    // curve of 0.12 gives 0.019 at t = 0.4 and the full 0.12 at the end.
    float zc = z - curve * t * t, y = yTop - len * t;
    front.push_back({zc - depth * 0.5f, y});
    back.push_back({zc + depth * 0.5f, y});
  }
  std::vector<Vec2> q;
  for (auto& p : front) q.push_back(p);
  // The back edge goes in reverse so the outline closes without crossing itself.
  for (int i = n; i >= 0; i--) q.push_back(back[size_t(i)]);
  Profile(q, w, tag, cx);
}

void GunBuilder::IronSights(float zFront, float zRear, float yBase, float h, int tag) {
  Profile({{zFront - 0.012f, yBase}, {zFront + 0.012f, yBase}, {zFront + 0.004f, yBase + h}, {zFront - 0.004f, yBase + h}},
          0.008f, tag);
  for (int s = -1; s <= 1; s += 2)
    Box(s * 0.012f - 0.004f, s * 0.012f + 0.004f, yBase, yBase + h * 0.8f, zRear - 0.01f, zRear + 0.01f, tag, 0);
  Box(-0.016f, 0.016f, yBase - 0.004f, yBase + h * 0.3f, zRear - 0.012f, zRear + 0.012f, tag, 0);
}

void GunBuilder::Scope(float z0, float z1, float y, float r, int tag) {
  float len = z1 - z0;
  Barrel(z0, z0 + len * 0.22f, y, r * 1.45f, tag, 10, 0, r);
  Barrel(z0 + len * 0.22f, z1 - len * 0.25f, y, r, tag, 10);
  Barrel(z1 - len * 0.25f, z1, y, r, tag, 10, 0, r * 1.3f);
  Barrel(z0 - 0.002f, z0, y, r * 1.3f, W_LENS, 10);
  Barrel(z1, z1 + 0.002f, y, r * 1.1f, W_LENS, 10);
  // Turrets.
  Barrel(z0 + len * 0.45f, z0 + len * 0.55f, y + r * 1.3f, r * 0.45f, tag, 8);
  Rod({0, y, z0 + len * 0.5f}, {0, y + r * 1.5f, z0 + len * 0.5f}, r * 0.5f, tag, 8);
  Rod({-r * 1.5f, y, z0 + len * 0.5f}, {r * 1.5f, y, z0 + len * 0.5f}, r * 0.45f, tag, 8);
}

void GunBuilder::TriggerGuard(float zf, float zb, float yTop, float depth, int tag) {
  float t = 0.008f;
  Box(-0.006f, 0.006f, yTop - depth, yTop - depth + t, zf, zb, tag, 0);
  Box(-0.006f, 0.006f, yTop - depth, yTop, zf, zf + t, tag, 0);
  // The trigger.
  Profile({{zf + 0.02f, yTop}, {zf + 0.03f, yTop}, {zf + 0.032f, yTop - depth * 0.7f}, {zf + 0.026f, yTop - depth * 0.75f}},
          0.006f, W_BLUED);
}
