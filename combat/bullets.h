// Bullets: each flies in 0.25-unit sub-steps along a fixed direction, and
// hits characters (legs, body, head), articles and walls on the way.
#pragma once
#include <cstdint>

#include "world/vecmath.h"

constexpr int BulletSlotCount = 120;
constexpr int BulletLife = 40;         // frames every weapon's bullet flies
constexpr float BulletSubStep = 0.25f;
constexpr int8_t NoLastHit = -1;       // stored as the byte 255

// Bullet::tally: which of the player's statistics a hit counts for.
constexpr uint8_t TallyNone = 0;
constexpr uint8_t TallyBullet = 1;
constexpr uint8_t TallyPellet = 2;

struct Bullet {
  float x, y, z;
  float yaw;       // forward is (sin yaw, 0, cos yaw)
  float pitch;     // up is positive
  int8_t steps;    // sub-steps per frame: the speed
  uint8_t life;    // frames left; 0 = free slot
  uint8_t power;   // damage base; shrinks at every penetration
  int8_t pierce;   // bodies or walls it may still pass through
  int8_t lastHit;  // character it passed through last and cannot hit again
  int8_t team;     // the shooter's; never hits this team
  uint8_t tally;   // TallyNone, TallyBullet, TallyPellet
};

extern Bullet Bullets[BulletSlotCount];

// Takes the lowest free slot and returns it, or -1 when all are flying.
int SpawnBullet(float x, float y, float z, float yaw, float pitch, int steps, int life, int power,
                int pierce, int team);
// One sub-step of the bullet's flight.
Vec3 BulletStep(const Bullet& b);
// Advances every live bullet one frame.
void UpdateBullets();
// Frees every slot (mission load).
void ClearBullets();

// The pieces of one sub-step, for the flight loop.
// Tests character c against the bullet at its position; 1 when the bullet
// stopped in it.
int BulletHitsCharacter(Bullet& b, int c, Vec3 step);
// Tests article a against the bullet at its position (the bullet never stops).
void BulletHitsArticle(Bullet& b, int a, Vec3 step);
