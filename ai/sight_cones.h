// Whether another character lies inside a sight cone, decided without the arc
// tangents of YawError and PitchError when it is plainly inside or outside:
// only a target within a small margin of the cone's edge gets the exact
// measure, so every answer is the one the measures would give.
#pragma once
#include "combat/human.h"

struct SightCone {
  float limit;              // |error| below this is inside
  float cosInner, cosOuter;  // cosines of the limit minus and plus the margin
  float sinInner, sinOuter;  // sines of the same
};
SightCone MakeSightCone(float limit);

// The looker's heading, worked out once for many looks.
struct Facing {
  float sinYaw, cosYaw;
  bool usable;  // false: a heading too far from the wrapped range to trust
};
Facing FacingOf(const Human& h);

// |YawError(h, px, pz)| < cone.limit.
bool YawInside(const Human& h, const Facing& f, float px, float pz, const SightCone& cone);
// |PitchError(h, px, py, pz, 0, h.tilt)| < cone.limit.
bool PitchInside(const Human& h, float px, float py, float pz, const SightCone& cone);
