#include "tools/sim/weapon_choice.h"

#include <algorithm>

#include "combat/grenades.h"
#include "combat/weapons.h"
#include "data/weapons.h"

namespace {

// A body hit does the round's power and 0-7 more on top.
constexpr float BodyHitExtra = 3.5f;
// A grenade bursting two units off: body and head both in the blast.
constexpr float GrenadeDamage = (BlastReach - 2.0f) * (BlastParts[0].damage + BlastParts[1].damage);
// A semi-automatic weapon fires only as fast as the trigger is pressed.
constexpr int PressFrames = 6;
// Of a shotgun's pellets, at fighting range about half strike the body.
constexpr float ShotgunStrikes = 0.5f;

float RoundDamage(int n) {
  const WeaponSpec& s = WeaponTable[n];
  if (n == WeaponLauncher) return GrenadeDamage;
  if (n == WeaponShotgun)
    return (static_cast<int>(s.power * PelletPowerShare) + BodyHitExtra) * PelletCount * ShotgunStrikes;
  return s.power + BodyHitExtra;
}

}  // namespace

float FightWorth(const HeldWeapon& w) {
  int n = ValidWeapon(w.weapon);
  const WeaponSpec& s = WeaponTable[n];
  int rounds = w.magazine + w.spare;
  if (n == WeaponNone || n == WeaponCase || s.magazineSize <= 0 || rounds <= 0) return 0;
  float perFrame;
  if (n == WeaponLauncher) {
    // One grenade at a time, loaded again in the same frame.
    perFrame = RoundDamage(n) / std::max<int>(1, s.fireInterval);
  } else {
    int interval = std::max<int>(s.fireInterval, s.semiAuto ? PressFrames : 1);
    perFrame = RoundDamage(n) * s.magazineSize / static_cast<float>(s.magazineSize * interval + s.reloadFrames);
  }
  float enough = std::min(1.0f, rounds / (2.0f * s.magazineSize));
  return perFrame * enough;
}

int SlotToGiveUp(const HeldWeapon held[2], const HeldWeapon& lying) {
  float gain = FightWorth(lying);
  if (gain <= 0) return -1;
  for (int s = 0; s < 2; s++)
    if (ValidWeapon(held[s].weapon) == WeaponNone) return s;
  float w0 = FightWorth(held[0]), w1 = FightWorth(held[1]);
  int weaker = w1 < w0 ? 1 : 0;
  return gain > SwapGain * std::min(w0, w1) ? weaker : -1;
}

float RoundsDamage(const HeldWeapon held[2]) {
  float total = 0;
  for (int k = 0; k < 2; k++) {
    int n = ValidWeapon(held[k].weapon);
    if (n == WeaponNone || n == WeaponCase || WeaponTable[n].magazineSize <= 0) continue;
    total += RoundDamage(n) * std::max(0, held[k].magazine + held[k].spare);
  }
  return total;
}

bool ShortForTheFight(const HeldWeapon held[2], int hitPoints) { return RoundsDamage(held) < 2.0f * hitPoints; }
