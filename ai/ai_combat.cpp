// The two fighting modes: close in and shoot from near, or keep the distance
// and shoot with a longer lead; both aim with the error of their skill.
#include <cmath>

#include "ai/ai.h"
#include "ai/ai_tables.h"
#include "core/random.h"

namespace {

// The target slot a combat mode fights; a number outside the table (never
// set by a sighting) ends the fight like an emptied slot would.
bool TargetValid(int i) { return AiTarget[i] >= 0 && AiTarget[i] < MaxHumans; }

// Turning and elevation each take their own draw; a 0 skips them this frame.
void Aim(Human& h, float a, float e, int odds) {
  if (Random() % odds != 0) SteerBy(h, a, 0.0f);
  if (Random() % odds != 0) {
    if (e > 0.0f) SetBits(h, ControlLookUp);
    if (e < 0.0f) SetBits(h, ControlLookDown);
  }
}

float ScopeTolerance(int scope, float plain, float one, float two) {
  return scope == 2 ? two : scope == 1 ? one : plain;
}

void Restless(Human& h, int run, int back, int left, int right) {
  if (Random() % run == 1) SetBits(h, ControlForward);
  if (Random() % back == 1) SetBits(h, ControlBackward);
  if (Random() % left == 1) SetBits(h, ControlStrafeLeft);
  if (Random() % right == 1) SetBits(h, ControlStrafeRight);
}

// A fighting mode's first step: back to Alert when the target is gone,
// else the random release of the keys the mode holds.
bool OpenFight(int i, uint8_t mode) {
  if (!TargetValid(i)) {
    AiMode[i] = AiAlert;
    return false;
  }
  RandomRelease(Humans[i], mode);
  return true;
}

// What both fighting modes start from: the target, its distance and the
// fighter's skill, after the mode's random release of held keys.
struct Fight {
  int t;
  const Human& o;
  const SkillRow& skill;
  float d;
};

// Turns and looks toward where the mode aims at the target; true when the
// aim is within the tolerance to fire.
Fight FightOf(int i) {
  const Human& h = Humans[i];
  const int t = AiTarget[i];
  return {t, Humans[t], SkillTable[SkillIndex(h)], Distance3(h, Humans[t])};
}

bool AimAtTarget(Human& h, const Fight& f, bool ranged, int odds) {
  const Vec3 aim = CombatAimPoint(h, f.o, f.d, ranged);
  const float a = YawError(h, aim.x, aim.z);
  const float e = PitchError(h, aim.x, aim.y, aim.z, 0.0f, h.tilt + h.pitch);
  Aim(h, a, e, odds);
  return std::fabs(a) + std::fabs(e) < FireTolerance(h, ranged);
}

}  // namespace

Vec3 CombatAimPoint(const Human& h, const Human& t, float d, bool ranged) {
  if (CurrentWeapon(h) == WeaponLauncher) {
    // Lob above a target beyond 20 units, below a nearer one.
    return {t.x, t.y + (d - 20.0f) * (ranged ? 0.4f : 0.12f), t.z};
  }
  // Lead a moving target: 1.5 frames up close, more with the distance at range.
  const float lead = ranged ? d * 0.12f : 1.5f;
  return {t.x + lead * t.vx, t.y, t.z + lead * t.vz};
}

float FireTolerance(const Human& h, bool ranged) {
  const int scope = CurrentWeaponSpec(h).scope;
  const SkillRow& skill = SkillTable[SkillIndex(h)];
  if (ranged) {
    return ScopeTolerance(scope, 0.069813155f, 0.05235987f, 0.034906577f) +
           static_cast<float>(skill.aimSlack) * 0.0034906578f;
  }
  return ScopeTolerance(scope, 0.13962631f, 0.10471974f, 0.069813155f) +
         static_cast<float>(skill.aimSlack) * 0.008726644f;
}

void CloseCombatStep(int i) {
  Human& h = Humans[i];
  if (!OpenFight(i, AiCloseCombat)) return;
  const Fight f = FightOf(i);
  const int t = f.t;
  const Human& o = f.o;
  const float d = f.d;
  Restless(h, 80, 90, 70, 70);
  if (d < 2.0f) {
    ClearBits(h, ControlForward);
    if (Random() % 70 == 1) SetBits(h, ControlBackward);
  }
  LedgeCheck(i);
  const int weapon = CurrentWeapon(h);
  if (AimAtTarget(h, f, false, f.skill.turnOdds + 1) && Random() % f.skill.fireOdds == 1)
    SetBits(h, ControlFire);
  AmmunitionRule(i, AiCloseCombat);
  if (weapon == WeaponGlockSemi) SetBits(h, ControlFireMode);  // full automatic up close
  if (weapon == WeaponLauncher && Random() % 100 == 0 && OtherSlotHasRounds(h)) SetBits(h, ControlChangeWeapon);
  UnarmedRule(i, t);
  if (d > 20.0f) AiMode[i] = AiRangedCombat;
  if (o.state == HumanDead || o.state == HumanFree) AiMode[i] = AiAlert;
  if (!LineOfSightClear(h, o) && Random() % 40 == 1) AiMode[i] = AiAlert;
  if (Random() % 550 == 1) AiMode[i] = AiAlert;
}

void RangedCombatStep(int i) {
  Human& h = Humans[i];
  if (!OpenFight(i, AiRangedCombat)) return;
  const Fight f = FightOf(i);
  const int t = f.t;
  const float d = f.d;
  Restless(h, 120, 150, 130, 130);
  LedgeCheck(i);
  const int weapon = CurrentWeapon(h);
  if (AimAtTarget(h, f, true, f.skill.turnOdds + 2) && Random() % (f.skill.fireOdds + 1) == 1)
    SetBits(h, ControlFire);
  AmmunitionRule(i, AiRangedCombat);
  if (weapon == WeaponGlockFull) SetBits(h, ControlFireMode);  // back to single shots at range
  if (weapon == WeaponLauncher && Random() % 66 == 0 && OtherSlotHasRounds(h)) SetBits(h, ControlChangeWeapon);
  UnarmedRule(i, t);
  // A nearer threat in the close cone takes over.
  for (int k = 0; k < 3; k++) {
    const int c = Random() % MaxHumans;
    const Human& n = Humans[c];
    if (n.state == HumanFree || n.state == HumanDead || n.team == h.team) continue;
    // The sight line last: it is the dear test and draws no number.
    if (Distance3(h, n) < 20.0f && std::fabs(YawError(h, n.x, n.z)) < 0.87266445f &&
        std::fabs(PitchError(h, n.x, n.y, n.z, 0.0f, h.tilt)) < 0.45378561f &&
        LineOfSightClear(h, n)) {
      AiMode[i] = AiCloseCombat;
      AiTarget[i] = static_cast<int8_t>(c);
      break;
    }
  }
  if (d < 20.0f) AiMode[i] = AiCloseCombat;
  if (d > 62.0f) AiMode[i] = AiAlert;
  const Human& now = Humans[AiTarget[i]];
  if (now.state == HumanDead || now.state == HumanFree) AiMode[i] = AiAlert;
  if (!LineOfSightClear(h, now) && Random() % 30 == 1) AiMode[i] = AiAlert;
  if (Random() % 450 == 1) AiMode[i] = AiAlert;
}
