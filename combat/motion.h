// Character motion and actions: every used character is advanced one frame
// by its ControlWord, against the block map, in index order.
#pragma once
#include "combat/human.h"
#include "world/vecmath.h"

// Per character slot: frames left in which the character, just off ground
// too steep to stand on, can neither jump nor step up.  Never cleared.
extern int SlideTimer[MaxHumans];

// Advances characters 0..95 one frame; each is finished before the next, so
// a push given to a later character already moves it this frame.
void UpdateHumans();

// The kind of a character's type (ordinary, robot, zombie); an unknown type
// counts as ordinary.
inline int HumanKindOf(const Human& h) {
  return ValidHumanType(h.type) ? HumanTypeTable[h.type].kind : KindOrdinary;
}

// ---- the pieces of one character's frame, in the order they run ----
// Turning keys, with the steady rate and the immediate stop.
void TurnAndLook(Human& h);
// The player's mouse: MouseTurnX / MouseTurnY at MouseGain degrees a unit.
void MouseLook(Human& h);
// Run, walk, back and side-steps: velocity, legs, footstep noise, spread.
void ApplyMovementBits(Human& h);
void AnimateLegs(Human& h);
// Characters closer than 0.5 push each other apart.
void PushApart(int i);
// Around the motion pass: who is present at its start, so that pushing
// looks at those alone.  Outside the pass PushApart looks at every slot.
void BeginContactPass();
void EndContactPass();
// A zombie's blow at every enemy in reach.
void StrikeBlow(int i);
// Wall probes, leaving the world, stepping up and head room, after a
// frame's movement from `old`.
void CollideWithWorld(int i, Vec3 old);
// Up to three vertical sub-steps: gravity, landing, jumping and sliding.
void MoveVertically(int i);
// Whether character i stands on something after a vertical sub-step.
bool OnGround(int i);
// Undoes a movement from `old` that the velocity cannot explain.
void CheckMovement(int i, Vec3 old);
// The angle of face f (a global face number) from level ground.
float GroundTilt(int face);
// Both weapons fall out of the hands and the character starts to die.
void StartDying(int i);
// The fall-over of a dying character, and the smoke of a robot at the end.
void UpdateDying(int i);
