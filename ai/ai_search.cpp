// Looking for enemies, keeping off ledges, managing the magazine, and what a
// character without a weapon does in a fight.
#include <cmath>

#include "ai/ai.h"
#include "ai/ai_tables.h"
#include "ai/sight_cones.h"
#include "core/random.h"
#include "world/collision.h"

namespace {

struct SightCones {
  SightCone closeYaw, closePitch, farYaw, farPitch;
  float farBase, scopeBonus2, scopeBonus1, perLook;
};
// An alerted character looks in wider cones and farther.
const SightCones PatrolCones{MakeSightCone(0.9599311f), MakeSightCone(0.5235987f),
                             MakeSightCone(0.5235987f), MakeSightCone(0.34906578f),
                             35.0f, 5.0f, 2.5f, 1.2f};
const SightCones AlertCones{MakeSightCone(1.1344638f), MakeSightCone(0.6981316f),
                            MakeSightCone(0.6981316f), MakeSightCone(0.43633223f),
                            42.0f, 8.0f, 4.0f, 1.5f};

}  // namespace

void LookForEnemies(int i, int mode) {
  Human& h = Humans[i];
  const SightCones& cones = mode == AiAlert ? AlertCones : PatrolCones;
  const int looks = SkillTable[SkillIndex(h)].looks;
  // At skill 3, looks is 4: 16 draws on patrol and 20 in Alert. Slots are drawn at random and may
  // repeat, so an enemy in plain view can be missed for a frame.
  const int n = mode == AiAlert ? 4 * looks + 4 : 4 * looks;
  const int scope = CurrentWeaponSpec(h).scope;
  const float bonus = scope == 2 ? cones.scopeBonus2 : scope == 1 ? cones.scopeBonus1 : 0.0f;
  // The skill 1 row, with 2 looks, gets no extra range. At skill 3 with scope 2 on patrol it is 35
  // + 5 + 2 * 1.2 = 42.4 units.
  const float farRange = cones.farBase + bonus + static_cast<float>(looks - 2) * cones.perLook;
  const Facing facing = FacingOf(h);
  for (int k = 0; k < n; k++) {
    const int c = Random() % MaxHumans;
    const Human& o = Humans[c];
    if (o.state == HumanFree || o.state == HumanDead || o.team == h.team) continue;
    // The sight line is the dear test and draws no number: it comes last.
    const float d = Distance3(h, o);
    const bool close = d < 20.0f && YawInside(h, facing, o.x, o.z, cones.closeYaw) &&
                       PitchInside(h, o.x, o.y, o.z, cones.closePitch);
    const bool far = d < farRange && YawInside(h, facing, o.x, o.z, cones.farYaw) &&
                     PitchInside(h, o.x, o.y, o.z, cones.farPitch);
    if (!close && !far) continue;
    const bool clear = LineOfSightClear(h, o);
    // Close wins when both cones hold the enemy, and it needs no draw. A far sighting counts only
    // half the time, and a failed draw goes on to the next pick.
    if (close && clear) {
      AiMode[i] = AiCloseCombat;
      AiTarget[i] = static_cast<int8_t>(c);
      return;
    }
    if (far && clear && Random() % 2 == 1) {
      AiMode[i] = AiRangedCombat;
      AiTarget[i] = static_cast<int8_t>(c);
      return;
    }
  }
}

void LedgeCheck(int i) {
  Human& h = Humans[i];
  // A character with a move bit held is checked every time, others in about a third of the calls.
  if (!(Random() % 3 == 0 ||
        Held(h, ControlForward | ControlBackward | ControlStrafeLeft | ControlStrafeRight)))
    return;
  // A probe just below the feet; nothing solid there means an edge.
  auto ground = [&h](float bearing, float reach) {
    return PointInBlocks(h.x + reach * std::sin(bearing), h.y - 0.2f, h.z + reach * std::cos(bearing)) != 0;
  };
  // Each call tests one axis only, front and back or left and right, so an edge on the other axis
  // waits for a later call.
  if (Random() % 2 == 0) {
    if (!ground(h.yaw, 0.2f)) {
      ClearBits(h, ControlForward);
      SetBits(h, ControlBackward);
    }
    if (!ground(h.yaw, -0.2f)) {
      ClearBits(h, ControlBackward);
      SetBits(h, ControlForward);
    }
  } else {
    if (!ground(h.yaw - 1.570796f, 0.2f)) {
      ClearBits(h, ControlStrafeLeft);
      SetBits(h, ControlStrafeRight);
    }
    if (!ground(h.yaw + 1.570796f, 0.2f)) {
      ClearBits(h, ControlStrafeRight);
      SetBits(h, ControlStrafeLeft);
    }
  }
}

void AmmunitionRule(int i, int mode) {
  Human& h = Humans[i];
  const int s = h.slot & 1;
  if (h.magazine[s] != 0) return;
  const int weapon = CurrentWeapon(h);
  if (mode == AiPatrol) {
    // An empty weapon is only reloaded or dropped, never exchanged, on patrol.
    if (h.spare[s] > 0) {
      SetBits(h, ControlReload);
    } else if (weapon != WeaponCase) {
      SetBits(h, ControlDrop);
    }
    return;
  }
  // Outside patrol the rule acts in about 1 frame in 8, or 1 in 10 in Alert, so the reaction is
  // delayed. With spare rounds it then reloads in 4 of 5 cases, or 3 of 4 in close combat.
  int testOdds = 8, reloadOdds = 5, reloadAt = 3;
  if (mode == AiAlert) testOdds = 10;
  if (mode == AiCloseCombat) reloadOdds = 4, reloadAt = 2;
  if (Random() % testOdds != 1) return;
  if (h.spare[s] > 0 && Random() % reloadOdds <= reloadAt) {
    SetBits(h, ControlReload);
  } else if (OtherSlotHasRounds(h)) {
    SetBits(h, ControlChangeWeapon);
  } else if (h.spare[s] == 0 && (mode != AiAlert || weapon != WeaponCase)) {
    // Only a weapon with no spare rounds is dropped: one that merely lost the reload draw is kept
    // for another try. In Alert a case stays in hand; in the fighting modes it goes too.
    SetBits(h, ControlDrop);
  }
}

// Called after aiming and the ammunition rule, so its look bits override theirs. A zombie is left
// out because MeleeTail drives it.
void UnarmedRule(int i, int t) {
  Human& h = Humans[i];
  if (CurrentWeapon(h) != WeaponNone || KindOf(h) == KindZombie) return;
  if (CurrentWeapon(Humans[t]) != WeaponNone) {
    // Facing an armed enemy: stop advancing and raise the view.
    ClearBits(h, ControlForward | ControlLookDown);
    SetBits(h, ControlLookUp);
  } else {
    AiMode[i] = AiAlert;
    SetBits(h, ControlLookDown);
    ClearBits(h, ControlLookUp);
  }
  if (Random() % 80 == 1) SetBits(h, ControlBackward);
}
