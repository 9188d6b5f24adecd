// The built-in character types that point data creates characters from.
#pragma once
#include <cstdint>

constexpr int HumanTypeCount = 43;

// HumanType::kind
constexpr int16_t KindOrdinary = 0;
constexpr int16_t KindRobot = 1;   // stops every bullet, no blood, bursts into smoke when dead
constexpr int16_t KindZombie = 2;  // unarmed melee attacker; never takes a pick-up

struct HumanType {
  int16_t skin, upperModel, hitPoints, skill, weapon0, weapon1, kind;
};

extern const HumanType HumanTypeTable[HumanTypeCount];

// Numbers read from files go through this before they index the table.
// Whether n names a character type; a character of an unknown type is not created.
inline bool ValidHumanType(int n) { return n >= 0 && n < HumanTypeCount; }
