// The controller of every computer-driven character.  It steers only through
// the character's ControlWord; motion and weapon handling then act on the
// bits exactly as they do for the player.
#pragma once
#include <cstdint>

#include "combat/control_word.h"
#include "combat/human.h"
#include "world/vecmath.h"

// all 0: reset the AI tables (mission load); 1: one pass over every character.
void UpdateAi(int all);

// ---- the pieces of the pass (ai_*.cpp) ----------------------------------------

inline void SetBits(Human& h, uint16_t bits) { h.control = static_cast<uint16_t>(h.control | bits); }
inline void ClearBits(Human& h, uint16_t bits) { h.control = static_cast<uint16_t>(h.control & ~bits); }
inline bool Held(const Human& h, uint16_t bits) { return (h.control & bits) != 0; }

// The signed turn toward the point (negative: it lies to the left).
float YawError(const Human& h, float px, float pz);
// The signed change of elevation to look from height above the own feet at
// the point, measured against the reference angle (positive: look up).
float PitchError(const Human& h, float px, float py, float pz, float height, float ref);
// Turn left below -band, right above band.
void SteerBy(Human& h, float error, float band);
float HorizontalDistance(const Human& h, float px, float pz);
float Distance3(const Human& a, const Human& b);
// The eye-to-eye line between two characters enters no block.
bool LineOfSightClear(const Human& a, const Human& b);

int CurrentWeapon(const Human& h);
const WeaponSpec& CurrentWeaponSpec(const Human& h);
int KindOf(const Human& h);
int SkillIndex(const Human& h);
// The slot that is not current has rounds in its magazine or spare.
bool OtherSlotHasRounds(const Human& h);
// The character created at the character point a follow point names, or -1.
int LeaderOfPoint(int pathPoint);

// Each mode first lets go of held bits at random, with its own odds.
void RandomRelease(Human& h, int mode);

void PatrolStep(int i);
void AlertStep(int i);
void CloseCombatStep(int i);
void RangedCombatStep(int i);
// The random looks for an enemy (Patrol or Alert row).
void LookForEnemies(int i, int mode);
// Where a fighter aims at target t, d away (lead, or the launcher's lob).
Vec3 CombatAimPoint(const Human& h, const Human& t, float d, bool ranged);
// |yaw error| + |pitch error| below this lets the fighter fire.
float FireTolerance(const Human& h, bool ranged);
// What to do about an empty magazine, by mode.
void AmmunitionRule(int i, int mode);
// A character keeps off edges while fighting.
void LedgeCheck(int i);
// A fighter without a weapon (not a zombie) facing target t.
void UnarmedRule(int i, int t);
// The zombie's bits, after the mode step.
void MeleeTail(int i);
// Whether any noise of the list reaches the character's ear.
bool HearsNoise(const Human& h);
