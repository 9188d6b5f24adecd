// Weapons lying in the world: dropped by characters or placed by point data.
// A pick-up falls until the point just below it is inside a block, and the
// first character with an empty hand that stands on it takes it.
#pragma once
#include <cstdint>

constexpr int MaxPickups = 200;

struct Pickup {
  float x, y, z;
  float yaw;         // heading of the lying weapon
  float vx, vy, vz;  // per frame, while falling
  int8_t weapon;     // WeaponTable row; 0 = free slot
  uint8_t magazine;
  uint8_t spare;
  uint8_t falling;   // 1 until it has landed
};

extern Pickup Pickups[MaxPickups];

// Puts a weapon into the lowest free slot, thrown along heading `direction`
// at `speed` with upward speed `rise`.  Returns the slot, or -1 when the
// weapon is an empty hand, not a known weapon, or the table is full.
int SpawnPickup(float x, float y, float z, float yaw, int weapon, int magazine, int spare,
                float direction, float speed, float rise);
// Lets every pick-up fall and hands it to the first character that can take it.
void UpdatePickups();
// Frees every slot (mission load).
void ClearPickups();
