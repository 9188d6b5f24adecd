#include "combat/human.h"

// Filled in with the real rows by the tables work.
const WeaponSpec WeaponTable[WeaponCount] = {};
const char WeaponNames[WeaponCount][13] = {};
const HumanType HumanTypeTable[HumanTypeCount] = {};
