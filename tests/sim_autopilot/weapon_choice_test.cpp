// The autopilot's choice of a weapon lying on its way against the two it
// carries: which hand to free, or to leave the weapon lying.
#include <gtest/gtest.h>

#include "tools/sim/weapon_choice.h"

namespace {

// Weapon rows by name, as the table numbers them.
constexpr int None = 0, Mp5 = 1, Psg1 = 2, Eagle = 5, M4 = 9, Ak47 = 10, M249 = 12, Pf89 = 13,
              Case = 15, Glock17 = 18, M1 = 19;

struct SwapCase {
  const char* what;
  HeldWeapon held[2];
  HeldWeapon lying;
  int giveUp;
};

const SwapCase Cases[] = {
    // The trooper's Desert Eagle and a half-spent M4 against robots: the
    // machine gun from the stores takes the pistol's hand, the rifle stays.
    {"machine gun for the pistol", {{Eagle, 7, 14}, {M4, 20, 30}}, {M249, 100, 100}, 0},
    {"machine gun for the pistol, hands the other way", {{M4, 20, 30}, {Eagle, 7, 14}}, {M249, 100, 100}, 1},
    // A grenade at a time does less than a rifle or a pistol held on one body.
    {"launcher left lying", {{Eagle, 7, 14}, {M4, 30, 60}}, {Pf89, 1, 7}, -1},
    // Taking a weapon no better than the weaker one would only swap back and forth.
    {"rifle as good as those in hand", {{Ak47, 30, 60}, {M4, 30, 60}}, {M4, 30, 60}, -1},
    {"pistol for a pistol", {{Glock17, 19, 38}, {M4, 30, 60}}, {Glock17, 19, 38}, -1},
    // An empty hand takes any weapon that can fire, the other hand kept.
    {"empty hand first", {{M4, 30, 60}, {None, 0, 0}}, {Glock17, 19, 38}, 1},
    {"empty hand before a weak weapon", {{None, 0, 0}, {Glock17, 5, 0}}, {Mp5, 30, 60}, 0},
    // A weapon with nothing in it, or the case, is no weapon.
    {"emptied rifle left lying", {{None, 0, 0}, {Glock17, 19, 38}}, {M4, 0, 0}, -1},
    {"the case is no weapon", {{Eagle, 7, 14}, {M4, 30, 60}}, {Case, 0, 0}, -1},
    // A rifle run dry is the weaker weapon, however strong when loaded.
    {"spent rifle for a loaded pistol", {{M4, 0, 0}, {Eagle, 7, 14}}, {Glock17, 19, 38}, 0},
    {"nearly spent rifle for a full one", {{Eagle, 7, 14}, {M4, 4, 0}}, {Ak47, 30, 60}, 1},
    // A weapon number from outside the table is an empty hand.
    {"unknown weapon is an empty hand", {{M4, 30, 60}, {99, 5, 5}}, {Mp5, 30, 60}, 1},
};

TEST(WeaponChoice, GivesUpTheRightHandOrNone) {
  for (const SwapCase& c : Cases) EXPECT_EQ(SlotToGiveUp(c.held, c.lying), c.giveUp) << c.what;
}

TEST(WeaponChoice, WorthFollowsRateDamageAndRounds) {
  // Held on the trigger, a rifle outdoes a pistol, a machine gun's long belt
  // outdoes a rifle's reloads, and a bolt sniper rifle is slow work.
  EXPECT_GT(FightWorth({M4, 30, 60}), FightWorth({Eagle, 7, 14}));
  EXPECT_GT(FightWorth({M249, 100, 100}), FightWorth({M4, 30, 60}));
  EXPECT_GT(FightWorth({M4, 30, 60}), FightWorth({Psg1, 5, 10}));
  EXPECT_GT(FightWorth({Eagle, 7, 14}), FightWorth({Pf89, 1, 7}));
  // The shotgun's pellets count, not only one of them.
  EXPECT_GT(FightWorth({M1, 7, 14}), FightWorth({Eagle, 7, 14}));
  // Rounds for less than a fight lower the worth; beyond that they add nothing.
  EXPECT_LT(FightWorth({M4, 10, 0}), FightWorth({M4, 30, 30}));
  EXPECT_FLOAT_EQ(FightWorth({M4, 30, 30}), FightWorth({M4, 30, 60}));
  EXPECT_EQ(FightWorth({M4, 0, 0}), 0.0f);
  EXPECT_EQ(FightWorth({None, 0, 0}), 0.0f);
  EXPECT_EQ(FightWorth({-3, 5, 5}), 0.0f);
}

}  // namespace

namespace {

TEST(WeaponChoice, ShortOfRoundsOnlyAgainstToughEnemies) {
  const HeldWeapon trooper[2] = {{Eagle, 7, 14}, {M4, 30, 60}};
  // Eight guards of 100 and two robots of 2500: the trooper's rounds, every
  // one a hit, come to about 7300, short at one hit in two.
  EXPECT_TRUE(ShortForTheFight(trooper, 8 * 100 + 2 * 2500));
  // Ten soldiers of 110 are well within them.
  EXPECT_FALSE(ShortForTheFight(trooper, 10 * 110));
  // With the hands empty or holding the case, any enemy is too many; none is never.
  const HeldWeapon empty[2] = {{None, 0, 0}, {Case, 0, 0}};
  EXPECT_TRUE(ShortForTheFight(empty, 1));
  EXPECT_FALSE(ShortForTheFight(empty, 0));
  // Spent rounds count for nothing; the machine gun's belt for a great deal.
  const HeldWeapon spent[2] = {{M4, 0, 0}, {Eagle, 0, 0}};
  EXPECT_EQ(RoundsDamage(spent), 0.0f);
  const HeldWeapon belt[2] = {{M249, 100, 100}, {M4, 30, 60}};
  EXPECT_GT(RoundsDamage(belt), 2.0f * RoundsDamage(trooper));
}

}  // namespace
