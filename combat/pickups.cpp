#include "combat/pickups.h"

#include <cmath>

#include "combat/human.h"
#include "world/collision.h"

Pickup Pickups[MaxPickups];

namespace {
constexpr float Gravity = 0.015f;
constexpr float FastestFall = -0.18f;
constexpr float Drag = 0.98f;
constexpr float GroundProbe = 0.08f;  // landed when this far below is solid
constexpr float TakeReach = 0.38f;    // horizontal
constexpr float TakeBelow = -0.1f;    // pick-up height above the feet, exclusive
constexpr float TakeAbove = 2.0f;

void Fall(Pickup& p) {
  for (int half = 0; half < 2; ++half) {
    p.y += 0.5f * p.vy;
    p.x += 0.5f * p.vx;
    p.z += 0.5f * p.vz;
    // Into a wall: the sideways move is undone, the drop kept.
    if (PointInBlocks(p.x, p.y, p.z)) {
      p.x -= 0.5f * p.vx;
      p.z -= 0.5f * p.vz;
    }
    if (PointInBlocks(p.x, p.y - GroundProbe, p.z)) {
      p.falling = 0;
      return;
    }
    p.vy -= Gravity;
    if (p.vy < FastestFall) p.vy = FastestFall;
    p.vx *= Drag;
    p.vz *= Drag;
  }
}

bool CanTake(const Human& h, const Pickup& p) {
  if (h.state != HumanActive || h.weapon[h.slot] != WeaponNone) return false;
  const float dx = p.x - h.x;
  const float dz = p.z - h.z;
  if (std::sqrt(dx * dx + dz * dz) >= TakeReach) return false;
  const float dy = p.y - h.y;
  if (dy <= TakeBelow || dy >= TakeAbove) return false;
  return HumanTypeTable[h.type].kind != KindZombie;
}
}  // namespace

int SpawnPickup(float x, float y, float z, float yaw, int weapon, int magazine, int spare,
                float direction, float speed, float rise) {
  // Dropping an empty hand creates nothing; neither does a weapon number
  // from a file that names no weapon.
  if (ValidWeapon(weapon) == WeaponNone) return -1;
  for (int i = 0; i < MaxPickups; ++i) {
    Pickup& p = Pickups[i];
    if (p.weapon != WeaponNone) continue;
    p.x = x;
    p.y = y;
    p.z = z;
    p.yaw = yaw;
    p.vx = std::sin(direction) * speed;
    p.vz = std::cos(direction) * speed;
    p.vy = rise;
    p.weapon = static_cast<int8_t>(weapon);
    p.magazine = static_cast<uint8_t>(magazine);
    p.spare = static_cast<uint8_t>(spare);
    p.falling = 1;
    return i;
  }
  return -1;
}

void UpdatePickups() {
  for (Pickup& p : Pickups) {
    if (p.weapon == WeaponNone) continue;
    if (p.falling) Fall(p);
    // Taken even in the air, by whoever comes first in the table.
    for (Human& h : Humans) {
      if (!CanTake(h, p)) continue;
      h.weapon[h.slot] = p.weapon;
      h.magazine[h.slot] = p.magazine;
      h.spare[h.slot] = p.spare;
      h.state = HumanChanging;
      h.stateTimer = 0;
      p.weapon = WeaponNone;
      break;
    }
  }
}

void ClearPickups() {
  for (Pickup& p : Pickups) p.weapon = WeaponNone;
}
