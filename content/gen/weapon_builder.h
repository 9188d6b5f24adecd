// A small vocabulary for building guns out of boxes, prisms and cylinders.
#pragma once
#include <vector>

#include "gen/weapons.h"

struct GunBuilder {
  kit::Mesh m;
  float density = 1;
  // A box with chamfered long edges along z.
  void Box(float x0, float x1, float y0, float y1, float z0, float z1, int tag, float chamfer = 0.005f);
  // A side outline (points (z, y)) extruded from -w/2 to w/2 about cx.
  void Profile(const std::vector<kit::Vec2>& zy, float w, int tag, float cx = 0);
  // A cylinder along z at (x, y).
  void Barrel(float z0, float z1, float y, float r, int tag, int seg = 8, float x = 0, float r1 = -1);
  void Rod(kit::Vec3 a, kit::Vec3 b, float r, int tag, int seg = 6);
  // A pistol grip: from (z, yTop) down `len`, raked back by `rake` (z per y).
  void Grip(float z, float yTop, float len, float rake, float depth, float w, int tag, float cx = 0);
  // A magazine hanging from (z, yTop): straight or curved forward.
  void Magazine(float z, float yTop, float len, float depth, float w, float curve, int tag, float cx = 0);
  // Front post and rear notch.
  void IronSights(float zFront, float zRear, float yBase, float h, int tag);
  // Telescopic sight on mounts.
  void Scope(float z0, float z1, float y, float r, int tag);
  void TriggerGuard(float zFront, float zBack, float yTop, float depth, int tag);
};
