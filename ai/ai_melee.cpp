// The zombie: no weapon, head hanging until it has a victim, then a shambling
// chase with a lead, a lunge before each blow and a grip that holds the
// victim in front of it.
#include <algorithm>
#include <cmath>

#include "ai/ai.h"
#include "ai/ai_tables.h"
#include "world/vecmath.h"
#include "core/random.h"

namespace {

constexpr float LeadFactor[4] = {0.13f, 0.1f, 0.17f, 0.05f};

void Grip(const Human& h, Human& t) {
  t.vx *= 0.1f;
  t.vz *= 0.1f;
  t.vy *= 0.8f;
  // Dragged toward a point half a unit in front of the attacker.
  const float vx = h.x + 0.5f * std::sin(h.yaw) - t.x;
  const float vz = h.z + 0.5f * std::cos(h.yaw) - t.z;
  const float g = SafeAtan2(vx, vz);
  const float s = std::min(std::sqrt(vx * vx + vz * vz), 0.042f);
  t.vx += s * std::sin(g);
  t.vz += s * std::cos(g);
  // And shaken, up to 3 degrees each way.
  t.pitch += static_cast<float>(Random() % 61 - 30) * 0.0017453289f;
  t.yaw += static_cast<float>(Random() % 61 - 30) * 0.0017453289f;
}

}  // namespace

void MeleeTail(int i) {
  Human& h = Humans[i];
  ClearBits(h, ControlBackward | ControlStrafeLeft | ControlStrafeRight | ControlFire);
  if (Held(h, ControlForward)) {
    ClearBits(h, ControlForward);
    SetBits(h, ControlWalk);
  }
  ClearBits(h, ControlLookUp | ControlLookDown);
  if (AiMode[i] == AiPatrol || AiMode[i] == AiAlert) {
    // The head hangs.
    if (h.pitch < -1.0821041f) SetBits(h, ControlLookUp);
    if (h.pitch > -1.012291f) SetBits(h, ControlLookDown);
    return;
  }
  if (AiTarget[i] < 0 || AiTarget[i] >= MaxHumans) return;
  Human& t = Humans[AiTarget[i]];
  ClearBits(h, ControlTurnLeft | ControlTurnRight);
  if (h.pitch < -0.24434605f) SetBits(h, ControlLookUp);
  if (h.pitch > -0.17453289f) SetBits(h, ControlLookDown);
  const float flat = HorizontalDistance(h, t.x, t.z);
  const float lead = std::min(flat * 28.571428f, 180.0f) * LeadFactor[(h.type & 0xff) % 4];
  const float cx = t.x + 2.0f * lead * t.vx;
  const float cz = t.z + 2.0f * lead * t.vz;
  const float a = YawError(h, cx, cz);
  if (a < 0.0f && Random() % 6 != 1) SetBits(h, ControlTurnLeft);
  if (a > 0.0f && Random() % 6 != 1) SetBits(h, ControlTurnRight);
  if (std::fabs(a) < 0.43633223f) {
    if (std::fabs(a) < 0.26179934f && flat < 2.4f && h.fireDelay < 20) {
      ClearBits(h, ControlWalk);  // the lunge
      SetBits(h, ControlForward);
    } else {
      SetBits(h, ControlWalk);
    }
  }
  if (h.pitch > -0.34906578f && flat < 0.9f && std::fabs(h.y - t.y) < 1.0f &&
      std::fabs(YawError(h, t.x, t.z)) < (0.9f - flat) * 0.5235987f + 0.34906578f) {
    Grip(h, t);
  }
  h.fireDelay = static_cast<int8_t>(h.fireDelay - 1);
  if (h.fireDelay <= 0) {
    SetBits(h, ControlFire);
    h.fireDelay = 50;
  }
}
