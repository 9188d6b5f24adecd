// Gravity in three sub-steps, the ground test, landing damage, jumping and
// sliding off ground too steep to stand on.
#include <cmath>

#include "core/game.h"
#include "core/random.h"
#include "combat/control_word.h"
#include "combat/motion.h"
#include "world/collision.h"

namespace {

constexpr float SteepGround = 0.8726644515991211f;  // 50 degrees from level
constexpr float EighthTurn = 0.78539819f;
constexpr float Gravity = 0.0066f;      // per sub-step
constexpr float FastestFall = -0.7f;
constexpr float SafeLanding = -0.38f;  // a harder landing costs hit points
constexpr float JumpSpeed = 0.22f;

// The player stands only on a ground that holds four points round the feet,
// either close in or a little wider.
bool PlayerFeetHeld(const Human& h, float d) {
  const float y = h.y - 0.05f;
  const float angles[3] = {h.yaw, h.yaw + EighthTurn, h.yaw - EighthTurn};
  for (float a : angles)
    if (!PointInBlocks(h.x + d * std::sin(a), y, h.z + d * std::cos(a))) return false;
  return PointInBlocks(h.x - d * std::sin(h.yaw), y, h.z - d * std::cos(h.yaw)) != 0;
}

// hp minus a float amount, truncated, held inside the 16-bit range.
int16_t LessHp(int16_t hp, float amount) {
  const float left = static_cast<float>(hp) - amount;
  if (left <= -32768.0f) return -32768;
  return static_cast<int16_t>(static_cast<int>(left));
}

void SlideOffSteepGround(int i) {
  Human& h = Humans[i];
  const int f = RayFirstFace(Vec3{h.x, h.y + 0.25f, h.z}, Vec3{h.x, h.y - 0.1f, h.z}, nullptr);
  if (f == -1) return;
  const float a = GroundTilt(f);
  if (a < SteepGround) return;
  const Vec3& n = FaceNormal(f);
  h.vx = 0.12f * n.x;
  h.vz = 0.12f * n.z;
  h.vy = -0.05f * std::sin(a);
  if (PointInBlocks(h.x + 3.0f * h.vx, h.y + 3.0f * h.vy, h.z + 3.0f * h.vz)) {
    h.vy = 0.0f;
    if (PointInBlocks(h.x + 3.0f * h.vx, h.y, h.z + 3.0f * h.vz)) {
      h.vx = 0.0f;
      h.vz = 0.0f;
    }
  }
  SlideTimer[i] = 8;
}

void LandOrStand(int i) {
  Human& h = Humans[i];
  if (h.vy < SafeLanding)
    h.hp = LessHp(h.hp, (-h.vy + SafeLanding) * 375.0f + static_cast<float>(Random() % 5));
  h.vy = 0.0f;
  if ((h.control & ControlJump) && SlideTimer[i] <= 0) h.vy = JumpSpeed;
  // Standing still, the ground is looked at only about one frame in four.
  const bool look = Random() % 4 == 0;
  if (look || (h.control & ControlMoveBits) || SlideTimer[i] > 0) SlideOffSteepGround(i);
}

}  // namespace

bool OnGround(int i) {
  const Human& h = Humans[i];
  if (i == PlayerIndex) return PlayerFeetHeld(h, 0.015f) || PlayerFeetHeld(h, 0.05f);
  return PointInBlocks(h.x, h.y - 0.05f, h.z) ||
         PointInBlocks(h.x - 0.03f * std::sin(h.yaw), h.y - 0.05f, h.z - 0.03f * std::cos(h.yaw));
}

void MoveVertically(int i) {
  Human& h = Humans[i];
  for (int step = 0; step < 3; step++) {
    h.y += 0.33f * h.vy;
    if (OnGround(i)) {
      LandOrStand(i);
      return;
    }
    h.vy -= Gravity;
    if (h.vy < FastestFall) h.vy = FastestFall;
    h.moveSpread = 22;
  }
}
