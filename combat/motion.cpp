// The per-character frame: the order of the steps, the check that undoes an
// impossible movement, and the start of dying.
#include "combat/motion.h"

#include <cmath>

#include "combat/pickups.h"
#include "combat/weapons.h"
#include "core/angles.h"
#include "core/game.h"
#include "core/random.h"
#include "world/collision.h"

int SlideTimer[MaxHumans];

namespace {

constexpr float PitchLimit = 1.2217302f;  // 70 degrees up or down while alive

void NormalUpdate(int i) {
  Human& h = Humans[i];
  const Vec3 old{h.x, h.y, h.z};
  h.moveSpread = 0;
  TurnAndLook(h);
  if (i == PlayerIndex) MouseLook(h);
  if (h.pitch < -PitchLimit) h.pitch = -PitchLimit;
  if (h.pitch > PitchLimit) h.pitch = PitchLimit;
  ApplyMovementBits(h);
  AnimateLegs(h);
  h.x += h.vx;
  h.z += h.vz;
  h.vx *= 0.5f;
  h.vz *= 0.5f;
  PushApart(i);
  StrikeBlow(i);
  if (Length(Vec3{h.x, h.y, h.z} - old) > 0.0f || h.vy != 0.0f) CollideWithWorld(i, old);
  if (SlideTimer[i] > 0) SlideTimer[i]--;
  MoveVertically(i);
  CheckMovement(i, old);
  if (h.hp < 40) h.moveSpread = static_cast<int8_t>(h.moveSpread + 3);
  UpdateWeapon(i);
  if (h.hp <= 0) StartDying(i);
}

}  // namespace

void CheckMovement(int i, Vec3 old) {
  Human& h = Humans[i];
  const Vec3 moved = Vec3{h.x, h.y, h.z} - old;
  bool undo = false;
  if (Length(moved) > 1.2f) {
    undo = true;
  } else {
    // Collision may shorten a step but never make it longer than the
    // (already halved) velocity explains.
    const float across = Length(Vec3{moved.x, 0.0f, moved.z});
    const float explained = Length(Vec3{2.0f * h.vx, 0.0f, 2.0f * h.vz});
    if (across - explained > 0.1f) {
      undo = true;
    } else if (i == PlayerIndex) {
      // The player's eye must never end up on the far side of a wall.
      undo = SegmentBlocked(Vec3{old.x, old.y + 1.7f, old.z}, Vec3{h.x, h.y + 1.7f, h.z}) != 0;
    }
  }
  if (undo) {
    h.x = old.x;
    h.y = old.y;
    h.z = old.z;
  }
}

void StartDying(int i) {
  Human& h = Humans[i];
  h.state = HumanDying;
  h.stateTimer = 0;
  for (int s = 0; s < 2; s++) {
    // The draws in this order: lying heading, direction, speed, rise.
    const float yaw = static_cast<float>(Random() % 360) * OneDegree;
    const float direction = static_cast<float>(Random() % 360) * OneDegree;
    const float speed = 0.03f + 0.01f * static_cast<float>(Random() % 10);
    const float rise = 0.01f * static_cast<float>(Random() % 20);
    SpawnPickup(h.x, h.y + 1.6f, h.z, yaw, h.weapon[s], h.magazine[s], h.spare[s], direction,
                speed, rise);
    h.weapon[s] = WeaponNone;
  }
}

void UpdateHumans() {
  BeginContactPass();
  for (int i = 0; i < MaxHumans; i++) {
    Human& h = Humans[i];
    if (h.state == HumanFree) continue;
    h.kick *= 0.5f;
    switch (h.state) {
      case HumanActive:
      case HumanReloading:
      case HumanChanging: NormalUpdate(i); break;
      case HumanDying: UpdateDying(i); break;
      default: break;  // the dead only count time
    }
    h.stateTimer = static_cast<uint8_t>(h.stateTimer + 1);
  }
  EndContactPass();
}
