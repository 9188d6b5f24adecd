// A dying character falls over away from the hit for fifteen frames and
// then lies dead; a robot bursts into smoke at the end.  The body itself
// never moves: no velocity and no gravity, so one killed in mid-air stays there.
#include <cmath>

#include "combat/effects.h"
#include "combat/motion.h"
#include "core/angles.h"
#include "core/random.h"
#include "world/vecmath.h"

namespace {

constexpr float QuarterTurn = 1.5707964f;
constexpr float FallAcceleration = 0.013089966f;  // per frame of the fall, 0.75 degrees
constexpr float HeadDrop = 0.1047197f;            // 6 degrees a frame
constexpr int DyingFrames = 15;

void RobotSmoke(const Human& h) {
  for (int k = 0; k < 3; k++) {
    // Draws in the order the arguments are listed.
    const float x = h.x + 0.01f * static_cast<float>(Random() % 11 - 5);
    const float z = h.z + 0.01f * static_cast<float>(Random() % 11 - 5);
    const float rotation = static_cast<float>(Random() % 360) * OneDegree;
    const float size = 2.0f + 0.1f * static_cast<float>(Random() % 21 - 10);
    const float vx = 0.01f * static_cast<float>(Random() % 11 - 5);
    const float vy = 0.01f + 0.01f * static_cast<float>(Random() % 5 - 2);
    const float vz = 0.01f * static_cast<float>(Random() % 11 - 5);
    SpawnEffect({.x = x, .y = h.y + 0.2f, .z = z, .rotation = rotation, .size = size, .darkness = 0,
                 .opacity = 80, .vx = vx, .vy = vy, .vz = vz, .fall = 0.0f, .spin = 0.0f,
                 .growth = 0.01f, .darknessChange = 0, .opacityChange = -1, .life = 80,
                 .texture = EffectSmokeTexture});
  }
}

}  // namespace

void UpdateDying(int i) {
  Human& h = Humans[i];
  h.legYaw = h.yaw;
  if (h.tilt == 0.0f) {
    // Falls backward when hit from the front half, forward otherwise.
    const float a = WrapAngle(h.hitFrom * OneDegree - h.yaw);
    h.tilt = std::fabs(a) < QuarterTurn ? OneDegree : -OneDegree;
  } else {
    const float more = h.stateTimer * FallAcceleration;
    h.tilt += h.tilt > 0.0f ? more : -more;
  }
  h.pitch += h.pitch > 0.0f ? HeadDrop : -HeadDrop;
  if (h.pitch > QuarterTurn) h.pitch = QuarterTurn;
  if (h.pitch < -QuarterTurn) h.pitch = -QuarterTurn;
  if (h.stateTimer >= DyingFrames) {
    h.state = HumanDead;
    h.stateTimer = 0;
    if (HumanKindOf(h) == KindRobot) RobotSmoke(h);
  }
}
