// The character record; the weapon and character-type tables it names live in data/.
#pragma once
#include <cstdint>

#include "data/human_types.h"
#include "data/weapons.h"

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

// Human::hitFrom for an attack coming from direction a (radians, any number
// of turns): whole degrees in (-180, 180], -180 turned to 180 so that a hit
// never reads as NoHitFrom.
int16_t HitFromDirection(float a);
