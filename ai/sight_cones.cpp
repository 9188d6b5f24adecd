#include "ai/sight_cones.h"

#include <cmath>

#include "ai/ai.h"

namespace {

// The measures wrap to whole hundredths of a degree (at most 0.00018 off)
// and round in float; this margin is far wider than both.
constexpr float Margin = 0.005f;

}  // namespace

SightCone MakeSightCone(float limit) {
  return {limit, std::cos(limit - Margin), std::cos(limit + Margin), std::sin(limit - Margin),
          std::sin(limit + Margin)};
}

Facing FacingOf(const Human& h) {
  return {std::sin(h.yaw), std::cos(h.yaw), std::fabs(h.yaw) < 64.0f};
}

bool YawInside(const Human& h, const Facing& f, float px, float pz, const SightCone& cone) {
  if (f.usable) {
    // The angle between the heading and the way to the point, by its cosine.
    const float vx = px - h.x, vz = pz - h.z;
    const float len = std::sqrt(vx * vx + vz * vz);
    const float along = f.sinYaw * vx + f.cosYaw * vz;
    if (len > 1e-3f) {
      if (along > len * cone.cosInner) return true;
      if (along < len * cone.cosOuter) return false;
    }
  }
  return std::fabs(YawError(h, px, pz)) < cone.limit;
}

bool PitchInside(const Human& h, float px, float py, float pz, const SightCone& cone) {
  if (h.tilt == 0.0f) {
    // Against the horizon: the elevation of the point, by its sine.
    const float dx = h.x - px, dz = h.z - pz, up = std::fabs(py - h.y);
    const float len = std::sqrt(dx * dx + dz * dz + (py - h.y) * (py - h.y));
    if (len > 1e-3f) {
      if (up < len * cone.sinInner) return true;
      if (up > len * cone.sinOuter) return false;
    }
  }
  return std::fabs(PitchError(h, px, py, pz, 0.0f, h.tilt)) < cone.limit;
}
