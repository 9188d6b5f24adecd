// The order of the weapon steps, and the ones that only change state:
// dropping, reloading, changing weapons, the fire mode and spread recovery.
#include "combat/weapons.h"

#include <cmath>

#include "combat/control_word.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "core/angles.h"
#include "core/game.h"
#include "core/input_state.h"

namespace {

constexpr float LoweredForReload = -0.34906584f;  // the weapon is held 20 degrees down

void Drop(Human& h) {
  const int w = h.weapon[h.slot];
  if ((h.control & ControlDrop) == 0 || w == WeaponNone || h.state != HumanActive) return;
  SpawnPickup(h.x + 0.5f * std::sin(h.yaw), h.y + 1.6f, h.z + 0.5f * std::cos(h.yaw),
              h.yaw + 3.1415927f, w, h.magazine[h.slot], h.spare[h.slot], h.yaw, 0.15f, 0.0f);
  h.weapon[h.slot] = WeaponNone;
  h.magazine[h.slot] = 0;
  h.spare[h.slot] = 0;
}

void Reload(Human& h) {
  const int w = h.weapon[h.slot];
  // A full magazine is reloaded too.
  if ((h.control & ControlReload) != 0 && w != WeaponNone && h.state == HumanActive &&
      h.spare[h.slot] > 0) {
    h.state = HumanReloading;
    h.stateTimer = 0;
  }
  if (h.state != HumanReloading) return;
  h.kick = LoweredForReload;
  const WeaponSpec& spec = WeaponTable[w];
  if (h.stateTimer < spec.reloadFrames) return;
  // What was left in the old magazine is lost.
  if (h.spare[h.slot] >= spec.magazineSize) {
    h.magazine[h.slot] = static_cast<uint8_t>(spec.magazineSize);
    h.spare[h.slot] = static_cast<uint8_t>(h.spare[h.slot] - spec.magazineSize);
  } else {
    h.magazine[h.slot] = h.spare[h.slot];
    h.spare[h.slot] = 0;
  }
  h.state = HumanActive;
  h.stateTimer = 0;
}

void ChangeWeapon(int i) {
  Human& h = Humans[i];
  if ((h.control & ControlChangeWeapon) != 0 && h.state == HumanActive) {
    h.state = HumanChanging;
    h.stateTimer = 0;
    h.slot = static_cast<int8_t>(1 - h.slot);
    if (i == PlayerIndex) ScopeOn = 0;
  }
  if (h.state != HumanChanging) return;
  // The new weapon comes up from 20 degrees down.
  h.kick = (2.0f * static_cast<float>(h.stateTimer) - 20.0f) * OneDegree;
  if (h.stateTimer >= ChangeFrames) {
    h.state = HumanActive;
    h.stateTimer = 0;
  }
}

void SwitchFireMode(Human& h) {
  if ((h.control & ControlFireMode) == 0) return;
  int8_t& w = h.weapon[h.slot];
  if (w == WeaponGlockSemi) {
    w = WeaponGlockFull;
  } else if (w == WeaponGlockFull) {
    w = WeaponGlockSemi;
  }
}

void RecoverSpread(Human& h) {
  const WeaponSpec& spec = WeaponTable[h.weapon[h.slot]];
  int spread = h.spread - 1;
  if (spread < spec.spreadMin) spread = spec.spreadMin;
  if (spread > spec.spreadMax) spread = spec.spreadMax;
  h.spread = static_cast<int8_t>(spread);
}

}  // namespace

void UpdateWeapon(int i) {
  Human& h = Humans[i];
  Drop(h);
  if (h.fireDelay > 0) h.fireDelay--;
  FireWeapon(i);
  UseLauncher(i);
  Reload(h);
  ChangeWeapon(i);
  SwitchFireMode(h);
  RecoverSpread(h);
}
