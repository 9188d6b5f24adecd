// The AI pass: the head and tail every driven character goes through, the
// measures and helpers the modes share, and the reset at mission load.
#include "ai/ai.h"

#include <cmath>

#include "ai/ai_tables.h"
#include "ai/noise.h"
#include "core/game.h"
#include "core/random.h"
#include "world/collision.h"
#include "world/points.h"
#include "world/vecmath.h"

uint8_t AiMode[MaxHumans];
int8_t AiTarget[MaxHumans];
int32_t AlertFrames[MaxHumans];
int32_t PointTimer[MaxHumans];
int16_t PostTimer[MaxHumans];
float PostX[MaxHumans], PostZ[MaxHumans];
float LastX[MaxHumans], LastY[MaxHumans], LastZ[MaxHumans];

const SkillRow SkillTable[SkillLevels] = {
    // turnOdds, fireOdds, looks, aimSlack
    {1, 99, 1, 0},   // 0: never driven
    {1, 18, 2, 2},   // 1
    {2, 16, 3, 0},   // 2
    {3, 14, 4, -1},  // 3
    {4, 12, 5, -2},  // 4
    {5, 10, 6, -3},  // 5
};

// ---- measures --------------------------------------------------------------------

float YawError(const Human& h, float px, float pz) {
  // SafeAtan2 gives the bearing from the point back to the character, so half a turn is added to
  // the yaw before the two are compared. At yaw 0 with the point one unit along +x, that is -90 -
  // 180 = -270 degrees, which wraps to 90, a right turn.
  return WrapAngle(SafeAtan2(h.x - px, h.z - pz) - (h.yaw + 3.141592f));
}

float PitchError(const Human& h, float px, float py, float pz, float height, float ref) {
  const float dx = h.x - px;
  const float dz = h.z - pz;
  const float flat = std::sqrt(dx * dx + dz * dz);
  // Flat distance against height difference gives the angle from the vertical, where a level view
  // is 90 degrees. A point one unit away and one unit above the eye gives 135 - 90 = 45 degrees
  // up, less ref.
  return WrapAngle(SafeAtan2(flat, (h.y + height) - py) - (ref + 1.570796f));
}

void SteerBy(Human& h, float error, float band) {
  if (error < -band) SetBits(h, ControlTurnLeft);
  if (error > band) SetBits(h, ControlTurnRight);
}

float HorizontalDistance(const Human& h, float px, float pz) {
  const float dx = h.x - px;
  const float dz = h.z - pz;
  return std::sqrt(dx * dx + dz * dz);
}

float Distance3(const Human& a, const Human& b) {
  return Length(Vec3{a.x - b.x, a.y - b.y, a.z - b.z});
}

bool LineOfSightClear(const Human& a, const Human& b) {
  return SegmentBlocked({a.x, a.y + 1.9f, a.z}, {b.x, b.y + 1.9f, b.z}) == 0;
}

int CurrentWeapon(const Human& h) { return ValidWeapon(h.weapon[h.slot & 1]); }

const WeaponSpec& CurrentWeaponSpec(const Human& h) { return WeaponTable[CurrentWeapon(h)]; }

int KindOf(const Human& h) { return ValidHumanType(h.type) ? HumanTypeTable[h.type].kind : KindOrdinary; }

int SkillIndex(const Human& h) { return h.skill < SkillLevels ? h.skill : SkillLevels - 1; }

bool OtherSlotHasRounds(const Human& h) {
  const int other = (h.slot & 1) ^ 1;
  return h.magazine[other] + h.spare[other] > 0;
}

int LeaderOfPoint(int pathPoint) {
  if (!PointValid(pathPoint)) return -1;
  return CharacterOfPoint(MapPoints[pathPoint].p3);
}

// ---- random release --------------------------------------------------------------

namespace {

constexpr uint16_t ReleaseBits[9] = {ControlFire,        ControlForward,   ControlBackward,
                                     ControlStrafeLeft,  ControlStrafeRight, ControlLookUp,
                                     ControlLookDown,    ControlTurnLeft,  ControlTurnRight};
// Row by AiMode value, column by ReleaseBits: each frame a bit is let go with a chance of 1 in n.
// Forward at 12 on patrol lasts about 12 frames if nothing sets it again, but about 6 or 4 in the
// fighting modes.
constexpr int ReleaseOdds[4][9] = {
    {5, 12, 12, 12, 12, 15, 15, 18, 18},  // Patrol
    {5, 10, 10, 10, 10, 14, 14, 20, 20},  // Alert
    {7, 6, 6, 7, 7, 5, 5, 6, 6},          // CloseCombat
    {5, 4, 4, 5, 5, 3, 3, 4, 4},          // RangedCombat
};

// One-frame bits: they act in the frame they are set and are then let go.
constexpr uint16_t OneFrameBits =
    ControlJump | ControlReload | ControlChangeWeapon | ControlDrop | ControlFireMode;

void Head(Human& h) {
  ClearBits(h, OneFrameBits);
  if (CurrentWeaponSpec(h).semiAuto) ClearBits(h, ControlFire);  // every shot a fresh press
  if (Random() % 3 == 0) ClearBits(h, ControlWalk);
}

void Tail(int i) {
  Human& h = Humans[i];
  // Leaving Alert by any route restarts the calm count, so the next alarm is not cut short by the
  // old one.
  if (AiMode[i] != AiAlert) AlertFrames[i] = 0;
  if (CurrentWeapon(h) == WeaponCase) {
    SetBits(h, ControlLookDown);
    ClearBits(h, ControlLookUp);
  }
  // Comes after the mode step and the case rule because it rewrites the look, move and fire bits
  // they set.
  if (KindOf(h) == KindZombie) MeleeTail(i);
  // UnstickStep compares the position in the next pass with this one to tell whether the character
  // moved.
  LastX[i] = h.x;
  LastY[i] = h.y;
  LastZ[i] = h.z;
}

}  // namespace

void RandomRelease(Human& h, int mode) {
  for (int b = 0; b < 9; b++) {
    if (Random() % ReleaseOdds[mode][b] == 0) ClearBits(h, ReleaseBits[b]);
  }
}

// ---- the pass ----------------------------------------------------------------------

void UpdateAi(int all) {
  if (all == 0) {
    for (int i = 0; i < MaxHumans; i++) {
      AiMode[i] = AiPatrol;
      AlertFrames[i] = 0;
      PointTimer[i] = 0;
      PostTimer[i] = 0;
    }
    return;
  }
  for (int i = 0; i < MaxHumans; i++) {
    Human& h = Humans[i];
    if (h.state == HumanFree || h.state == HumanDead) continue;
    if (i == PlayerIndex || h.skill == 0) continue;
    Head(h);
    // The mode is read once: a change made by the step runs its own step only in the next pass,
    // though Tail already sees it.
    switch (AiMode[i]) {
      case AiPatrol: PatrolStep(i); break;
      case AiAlert: AlertStep(i); break;
      case AiCloseCombat: CloseCombatStep(i); break;
      case AiRangedCombat: RangedCombatStep(i); break;
      default: break;
    }
    Tail(i);
  }
  // Cleared after the loop, so a character's place in the table does not decide whether it hears a
  // noise.
  ClearNoiseEvents();
}
