// The weapon half of the character update: drop, fire, grenade, reload,
// change, fire mode and spread recovery of one character.
#pragma once

#include "world/vecmath.h"

// One step of inaccuracy, 0.15 degrees: a shot scatters each of its angles
// by a whole number of steps drawn from -s..s.
constexpr float SpreadStep = 0.0026179934f;
// Frames a weapon change takes.
constexpr int ChangeFrames = 10;
// A pellet of the shotgun carries this share of its power.
constexpr float PelletPowerShare = 0.26666668f;

// Runs the weapon steps of character i (state 2, 3 or 5), after its motion
// and before its death test.
void UpdateWeapon(int i);

// The pieces, for the step order above and for the tests.
// A point given in hundredths in the weapon's frame (the muzzle, the
// ejection port) placed in the world for character i.
Vec3 WeaponPoint(int i, float x, float y, float z);
// Fires the current weapon of character i when the fire bit allows it
// (every weapon but the empty hand and the launcher).
void FireWeapon(int i);
// The grenade launcher's fire and its loading of the next grenade.
void UseLauncher(int i);
