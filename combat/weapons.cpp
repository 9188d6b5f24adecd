#include "combat/weapons.h"

// The weapon steps arrive with the weapons work; until then a character
// carries its weapon without using it.
void UpdateWeapon(int) {}
