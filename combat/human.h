// The character record and the built-in weapon and character-type tables.
#pragma once
#include <cstdint>

constexpr int MaxHumans = 96;

// Human::state
constexpr uint8_t HumanFree = 0;
constexpr uint8_t HumanDead = 1;       // the body lies; only stateTimer runs
constexpr uint8_t HumanActive = 2;     // the only state that can fire, reload, change or take
constexpr uint8_t HumanReloading = 3;
constexpr uint8_t HumanDying = 4;      // falls over for 15 frames, then dead
constexpr uint8_t HumanChanging = 5;   // raises the other weapon for 10 frames

// Human::hitFrom when no hit is waiting to be reacted to.
constexpr int16_t NoHitFrom = -180;

struct Human {
  float x, y, z;  // feet
  float yaw;      // 0 faces +z; forward is (sin yaw, 0, cos yaw)
  float tilt;     // fall-over angle while dying
  float pitch;    // aim elevation, up is positive
  float kick;     // tip of the drawn weapon; halves every frame
  float legYaw;
  float vy;
  float vx, vz;
  float yawRate, pitchRate;
  int8_t animFrame;    // 0 standing, 1..12 running, 13..20 walking
  int8_t animCounter;
  uint8_t motion;      // 0 standing, 1 running, 2 walking
  uint8_t state;       // Human* above
  uint8_t stateTimer;  // frames in this state, wraps at 256
  int8_t type;         // HumanTypeTable row
  uint8_t team;
  int16_t hp;
  int8_t slot;         // current weapon slot, 0 or 1
  int8_t fireDelay;
  int8_t spread;       // steps of 0.15 degrees
  int8_t moveSpread;
  int8_t weapon[2];    // WeaponTable row per slot; 0 = empty hand
  uint8_t magazine[2];
  uint8_t spare[2];    // rounds, not magazines
  uint16_t control;    // the ControlWord
  uint8_t skill;
  int16_t pathPoint;
  int16_t hitFrom;     // whole degrees in (-180, 180] toward the attacker; NoHitFrom = none
};

extern Human Humans[MaxHumans];

// ---- weapons ----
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

// ---- character types ----
constexpr int HumanTypeCount = 43;

// HumanType::kind
constexpr int16_t KindOrdinary = 0;
constexpr int16_t KindRobot = 1;   // stops every bullet, no blood, bursts into smoke when dead
constexpr int16_t KindZombie = 2;  // unarmed melee attacker; never takes a pick-up

struct HumanType {
  int16_t skin, upperModel, hitPoints, skill, weapon0, weapon1, kind;
};

extern const HumanType HumanTypeTable[HumanTypeCount];

// ---- numbers that come from files ----
// Point files (and anything else read from disk) can hold any byte.  Every
// weapon or type number that came from outside goes through these before it
// is stored or used as an index, so the tables are never read out of range.

// The weapon number when it names a row, else 0: an unknown weapon is an empty hand.
inline int ValidWeapon(int n) { return n >= 0 && n < WeaponCount ? n : WeaponNone; }
// Whether n names a character type; a character of an unknown type is not created.
inline bool ValidHumanType(int n) { return n >= 0 && n < HumanTypeCount; }
