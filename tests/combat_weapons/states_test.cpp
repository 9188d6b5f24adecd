// Reloading, changing weapons, dropping, the fire mode and the grenade
// launcher's rounds, through the real character update.
#include <cmath>

#include "combat_bullets/combat_fixture.h"

namespace {

class WeaponStates : public CombatTest {
 protected:
  static int GrenadeCount() {
    int n = 0;
    for (const Grenade& g : Grenades) n += g.active != 0;
    return n;
  }
};

TEST_F(WeaponStates, AReloadTakesItsFramesAndLosesTheOldMagazine) {
  struct Case {
    int weapon, magazine, spare;
    int frames;  // after the press
    int magazineAfter, spareAfter;
  };
  const Case cases[] = {
      {9, 10, 30, 54, 30, 0},   // M4: the 10 rounds are gone
      {9, 0, 12, 54, 12, 0},    // fewer spare rounds than a magazine
      {9, 30, 70, 54, 30, 40},  // a full magazine is reloaded too
      {19, 2, 20, 100, 7, 13},  // M1
  };
  for (const Case& c : cases) {
    SetUp();
    Human& h = Armed(0, c.weapon, c.magazine, c.spare);
    Frame(0, ControlReload);
    EXPECT_EQ(h.state, HumanReloading);
    EXPECT_FLOAT_EQ(h.kick, -0.34906584f);
    for (int f = 1; f < c.frames; f++) {
      Frame(0, ControlFire);  // no firing while reloading
      ASSERT_EQ(h.state, HumanReloading) << "frame " << f;
    }
    EXPECT_EQ(h.magazine[1], c.magazine);
    EXPECT_EQ(BulletCount(), 0);
    Frame(0, 0);
    EXPECT_EQ(h.state, HumanActive);
    EXPECT_EQ(h.magazine[1], c.magazineAfter) << "weapon " << c.weapon;
    EXPECT_EQ(h.spare[1], c.spareAfter);
  }
}

TEST_F(WeaponStates, NoSpareRoundsNoReload) {
  Human& h = Armed(0, 9, 5, 0);
  Frame(0, ControlReload);
  EXPECT_EQ(h.state, HumanActive);
  Human& e = Armed(1, 0, 0, 0);
  e.spare[1] = 30;  // an empty hand cannot reload whatever it holds
  Frame(1, ControlReload);
  EXPECT_EQ(e.state, HumanActive);
}

TEST_F(WeaponStates, ChangingFlipsTheSlotAtOnceAndBlocksFiringTenFrames) {
  Human& h = Armed(0, 1, 30, 60);
  h.weapon[0] = 3;  // M92F
  h.magazine[0] = 15;
  PlayerIndex = 0;
  ScopeOn = 1;
  Frame(0, ControlChangeWeapon);
  EXPECT_EQ(h.slot, 0);
  EXPECT_EQ(h.state, HumanChanging);
  EXPECT_EQ(ScopeOn, 0);
  EXPECT_FLOAT_EQ(h.kick, -20 * 0.017453289f);
  int firstShot = -1;
  for (int f = 1; f < 15 && firstShot < 0; f++) {
    Frame(0, ControlFire | ControlChangeWeapon);  // holding change does nothing more
    if (h.magazine[0] != 15) firstShot = f;
    if (f < 10) {
      EXPECT_NEAR(h.kick, (2.0f * f - 20) * 0.017453289f, 1e-6f);
    }
  }
  EXPECT_EQ(firstShot, 11);
  EXPECT_EQ(h.slot, 1) << "back again once it was ready";
}

TEST_F(WeaponStates, ChangeDoesNothingWhileReloading) {
  Human& h = Armed(0, 1, 3, 60);
  Frame(0, ControlReload);
  Frame(0, ControlChangeWeapon);
  EXPECT_EQ(h.slot, 1);
  EXPECT_EQ(h.state, HumanReloading);
  // Reload and change pressed together: the reload wins.
  SetUp();
  Human& g = Armed(0, 1, 3, 60);
  Frame(0, ControlReload | ControlChangeWeapon);
  EXPECT_EQ(g.slot, 1);
  EXPECT_EQ(g.state, HumanReloading);
}

TEST_F(WeaponStates, TheFireModeBitSwapsTheGlockEveryFrameItIsHeld) {
  Human& h = Armed(0, 4, 19, 38);
  Frame(0, ControlFireMode);
  EXPECT_EQ(h.weapon[1], 16);
  Frame(0, ControlFireMode);
  EXPECT_EQ(h.weapon[1], 4);
  Frame(0, 0);
  EXPECT_EQ(h.weapon[1], 4);
  h.weapon[1] = 1;
  Frame(0, ControlFireMode);
  EXPECT_EQ(h.weapon[1], 1) << "other weapons have one mode";
}

TEST_F(WeaponStates, DroppingThrowsTheWeaponAheadWithItsRounds) {
  Human& h = Armed(0, 9, 17, 44);
  h.yaw = 1.5707964f;
  Frame(0, ControlDrop);
  EXPECT_EQ(h.weapon[1], 0);
  EXPECT_EQ(h.magazine[1], 0);
  EXPECT_EQ(h.spare[1], 0);
  const Pickup& p = Pickups[0];
  ASSERT_EQ(p.weapon, 9);
  EXPECT_EQ(p.magazine, 17);
  EXPECT_EQ(p.spare, 44);
  EXPECT_NEAR(p.x, 0.5f, 1e-5f);
  EXPECT_NEAR(p.y, 1.6f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  EXPECT_GT(p.vx, 0.0f);  // thrown the way the character faces
  EXPECT_EQ(BulletCount(), 0);
  // Drop and fire together: nothing is left to fire.
  SetUp();
  Armed(0, 1, 30, 0);
  Frame(0, ControlDrop | ControlFire);
  EXPECT_EQ(BulletCount(), 0);
}

TEST_F(WeaponStates, OnlyAReadyCharacterDrops) {
  Human& h = Armed(0, 9, 17, 44);
  Frame(0, ControlReload);
  Frame(0, ControlDrop);
  EXPECT_EQ(h.weapon[1], 9);
  EXPECT_EQ(Pickups[0].weapon, 0);
}

TEST_F(WeaponStates, TheLauncherFiresItsGrenadesSixtyFramesApart) {
  Human& h = Armed(0, 13, 1, 2);
  PlayerIndex = 0;
  std::vector<int> shots;
  for (int f = 0; f < 200; f++) {
    const int before = GrenadeCount();
    Frame(0, ControlFire);
    if (GrenadeCount() > before) {
      shots.push_back(f);
      // Take it out of the air at once: grenades are not updated here.
      for (Grenade& g : Grenades) {
        if (g.active) {
          EXPECT_EQ(g.byPlayer, 1);
          EXPECT_EQ(g.fuse, 153);
          EXPECT_NEAR(std::sqrt(g.vx * g.vx + g.vy * g.vy + g.vz * g.vz), 5.0f, 1e-4f);
          EXPECT_FLOAT_EQ(g.y, 1.9f);
          g.active = 0;
        }
      }
      EXPECT_FLOAT_EQ(h.kick, 0.34906584f);
    }
  }
  EXPECT_EQ(shots, (std::vector<int>{0, 60, 120}));
  EXPECT_EQ(h.weapon[1], 0) << "the slot is empty after the last one";
  EXPECT_EQ(h.magazine[1], 0);
  EXPECT_EQ(h.spare[1], 0);
  EXPECT_EQ(RoundsFired, 0);
  EXPECT_EQ(BulletCount(), 0);
}

TEST_F(WeaponStates, TheLauncherLoadsTheNextGrenadeAtOnce) {
  Human& h = Armed(0, 13, 0, 3);
  Frame(0, 0);
  EXPECT_EQ(h.magazine[1], 1);
  EXPECT_EQ(h.spare[1], 2);
  // Another character's grenade is not the player's.
  Armed(1, 13, 1, 0);
  Frame(1, ControlFire);
  EXPECT_EQ(Grenades[0].active, 1);
  EXPECT_EQ(Grenades[0].byPlayer, 0);
}

}  // namespace
