// The built-in weapon table and its names, one row per weapon number.
#pragma once
#include <cstdint>

constexpr int WeaponCount = 23;

// Weapon numbers with rules of their own.
constexpr int WeaponNone = 0;       // the empty hand
constexpr int WeaponGlockSemi = 4;  // 4 and 16 are one pistol in two fire modes
constexpr int WeaponLauncher = 13;  // fires grenades, not bullets
constexpr int WeaponCase = 15;      // a carried mission item; cannot fire
constexpr int WeaponGlockFull = 16;
constexpr int WeaponShotgun = 19;   // fires PelletCount pellets

// Distances in hundredths of a world unit.
struct WeaponSpec {
  int16_t power, pierce, fireInterval, bulletSteps, magazineSize, reloadFrames;
  int16_t recoil, spreadMin, spreadMax;
  int16_t holdX, holdY, holdZ;
  int16_t muzzleX, muzzleY, muzzleZ;
  int16_t ejectX, ejectY, ejectZ;
  int16_t armsModel, semiAuto, scope, texture, model, modelScale;
  int16_t ejectUp, ejectSide, fireSound, fireVolume, suppressed;
};
static_assert(sizeof(WeaponSpec) == 29 * sizeof(int16_t), "29 fields, no padding");

extern const WeaponSpec WeaponTable[WeaponCount];

// Twelve characters and a terminator ("PF89" is stored unpadded).
constexpr int WeaponNameSize = 13;
extern const char WeaponNames[WeaponCount][WeaponNameSize];

// Pellets of one shotgun shot, the first included (differs in the alternative build).
extern const int PelletCount;

// Point files (and anything else read from disk) can hold any byte.  Every
// weapon or type number that came from outside goes through these before it
// is stored or used as an index, so the tables are never read out of range.

// The weapon number when it names a row, else 0: an unknown weapon is an empty hand.
inline int ValidWeapon(int n) { return n >= 0 && n < WeaponCount ? n : WeaponNone; }
