// The character record and the built-in weapon and character-type tables.
#pragma once
#include <cstdint>

constexpr int MaxHumans = 96;

struct Human {
  float x, y, z;  // feet
  float yaw;
  float tilt;
  float pitch;
  float kick;
  float legYaw;
  float vy;
  float vx, vz;
  float yawRate, pitchRate;
  int8_t animFrame;
  int8_t animCounter;
  uint8_t motion;
  uint8_t state;  // 0 free, 1 dead, 2 active, 3 reloading, 4 dying, 5 changing weapon
  uint8_t stateTimer;
  int8_t type;
  uint8_t team;
  int16_t hp;
  int8_t slot;
  int8_t fireDelay;
  int8_t spread;
  int8_t moveSpread;
  int8_t weapon[2];
  uint8_t magazine[2];
  uint8_t spare[2];
  uint16_t control;  // the ControlWord
  uint8_t skill;
  int16_t pathPoint;
  int16_t hitFrom;
};

extern Human Humans[MaxHumans];

constexpr int WeaponCount = 23;

struct WeaponSpec {
  int16_t power, pierce, fireInterval, bulletSteps, magazineSize, reloadFrames;
  int16_t recoil, spreadMin, spreadMax;
  int16_t holdX, holdY, holdZ;
  int16_t muzzleX, muzzleY, muzzleZ;
  int16_t ejectX, ejectY, ejectZ;
  int16_t armsModel, semiAuto, scope, texture, model, modelScale;
  int16_t ejectUp, ejectSide, fireSound, fireVolume, suppressed;
};

extern const WeaponSpec WeaponTable[WeaponCount];
extern const char WeaponNames[WeaponCount][13];

constexpr int HumanTypeCount = 43;

struct HumanType {
  int16_t skin, upperModel, hitPoints, skill, weapon0, weapon1, kind;
};

extern const HumanType HumanTypeTable[HumanTypeCount];
