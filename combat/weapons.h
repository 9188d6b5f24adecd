// The weapon half of the character update: drop, fire, grenade, reload,
// change, fire mode and spread recovery of one character.
#pragma once

// Runs the weapon steps of character i (state 2, 3 or 5), after its motion
// and before its death test.
void UpdateWeapon(int i);
