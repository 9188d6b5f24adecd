// Turning, the player's mouse look, the movement keys and the leg cycle.
#include <cmath>

#include "ai/noise.h"
#include "combat/control_word.h"
#include "combat/motion.h"
#include "core/angles.h"
#include "core/input_state.h"

namespace {

constexpr float TurnStep = 0.013962631f;  // a held key settles at five times this per frame
constexpr float QuarterTurn = 1.5707964f;
constexpr float EighthTurn = 0.78539819f;

// One row of the movement table.  Velocity is added along (or, when
// `backward`, against) yaw + angle; the legs ease toward yaw + legAngle.
struct MoveRow {
  uint8_t motion;
  int8_t counterStep;
  int8_t spread;
  float speed;
  float angle;
  bool backward;
  float legAngle;
  float noise;  // footstep radius, 0 = silent
};

constexpr MoveRow Walk{2, 1, 4, 0.035f, 0.0f, false, 0.0f, 0.0f};
constexpr MoveRow RunLeft{1, 4, 8, 0.06f, -EighthTurn, false, -EighthTurn, 4.0f};
constexpr MoveRow RunRight{1, 4, 8, 0.06f, EighthTurn, false, EighthTurn, 4.0f};
constexpr MoveRow Run{1, 4, 8, 0.07f, 0.0f, false, 0.0f, 4.0f};
constexpr MoveRow BackLeft{1, -2, 6, 0.038f, EighthTurn, true, EighthTurn, 3.0f};
constexpr MoveRow BackRight{1, -2, 6, 0.038f, -EighthTurn, true, -EighthTurn, 3.0f};
constexpr MoveRow Back{1, -2, 6, 0.038f, 0.0f, true, 0.0f, 3.0f};
constexpr MoveRow SideLeft{1, 3, 7, 0.05f, -QuarterTurn, false, -QuarterTurn, 3.5f};
constexpr MoveRow SideRight{1, 3, 7, 0.05f, QuarterTurn, false, QuarterTurn, 3.5f};

// The first row whose keys are all held; null when no movement key is.
const MoveRow* MovementRow(uint16_t c) {
  const bool left = c & ControlStrafeLeft, right = c & ControlStrafeRight;
  if (c & ControlWalk) return &Walk;
  if (c & ControlForward) return left ? &RunLeft : right ? &RunRight : &Run;
  if (c & ControlBackward) return left ? &BackLeft : right ? &BackRight : &Back;
  if (left) return &SideLeft;
  if (right) return &SideRight;
  return nullptr;
}

// A pair of opposite keys cancels; a released key stops the turn at once.
void Steer(float& rate, bool more, bool less) {
  if (more) rate += TurnStep;
  if (less) rate -= TurnStep;
  if (more == less) rate = 0.0f;
}

}  // namespace

void TurnAndLook(Human& h) {
  Steer(h.pitchRate, h.control & ControlLookUp, h.control & ControlLookDown);
  Steer(h.yawRate, h.control & ControlTurnRight, h.control & ControlTurnLeft);
  h.yaw += h.yawRate;
  h.pitch += h.pitchRate;
  h.yawRate *= 0.8f;
  h.pitchRate *= 0.8f;
}

void MouseLook(Human& h) {
  h.yaw -= MouseTurnX * MouseGain * OneDegree;
  h.pitch += MouseTurnY * MouseGain * OneDegree;
}

void ApplyMovementBits(Human& h) {
  const float facing = h.yaw;
  const MoveRow* row = MovementRow(h.control);
  if (!row) {
    h.motion = 0;
    h.moveSpread = 0;
    h.legYaw = 0.85f * h.legYaw + 0.15f * facing;
    return;
  }
  h.motion = row->motion;
  h.animCounter = static_cast<int8_t>(h.animCounter + row->counterStep);
  h.moveSpread = row->spread;
  const float a = facing + row->angle;
  if (row->backward) {
    h.vx -= std::sin(a) * row->speed;
    h.vz -= std::cos(a) * row->speed;
  } else {
    h.vx += std::sin(a) * row->speed;
    h.vz += std::cos(a) * row->speed;
  }
  h.legYaw = 0.85f * h.legYaw + 0.15f * (facing + row->legAngle);
  if (row->noise > 0.0f) MakeNoise(h.x, h.y, h.z, row->noise, NoiseSourceOf(h.team));
}

void AnimateLegs(Human& h) {
  if (h.motion == 1) {
    if (h.animCounter > 6) {
      h.animFrame = static_cast<int8_t>(h.animFrame + 1);
      if (h.animFrame >= 13) h.animFrame = 1;
      h.animCounter = 0;
    }
    if (h.animCounter < 0) {
      h.animFrame = static_cast<int8_t>(h.animFrame - 1);
      if (h.animFrame < 1) h.animFrame = 12;
      h.animCounter = 6;
    }
  } else if (h.motion == 2) {
    // Eight walking poses held three frames each.
    const int c = h.animCounter;
    if (c > 0 && c <= 24 && c % 3 == 0) h.animFrame = static_cast<int8_t>(12 + c / 3);
    if (c == 24) h.animCounter = 0;
  } else {
    h.animFrame = 0;
  }
}
