// The alternative build's shotgun in use: 1 + 37 pellets a shot, each with
// the pierce byte that reads -1, so every pellet stops in what it hits.
#include "combat_bullets/combat_fixture.h"

namespace {

using AltShotgun = CombatTest;

TEST_F(AltShotgun, OneShotIsThirtyEightPelletsThatStopInTheirTarget) {
  Human& h = Place(0, 0, 0, 0);
  h.pitch = 0;
  h.weapon[1] = WeaponShotgun;
  h.magazine[1] = 255;
  PlayerIndex = 0;
  h.control = ControlFire;
  UpdateHumans();
  ASSERT_EQ(BulletCount(), 38);
  EXPECT_EQ(RoundsFired, 1);
  for (int b = 0; b < 38; b++) {
    EXPECT_EQ(Bullets[b].pierce, -1);
    EXPECT_EQ(Bullets[b].power, 24);
    EXPECT_EQ(Bullets[b].tally, TallyPellet);
    EXPECT_EQ(Bullets[b].steps, b < 3 ? 9 : 8);
  }
  // Every three frames another shot, until the bullet table is full.
  for (int f = 1; f < 10; f++) UpdateHumans();
  EXPECT_EQ(BulletCount(), BulletSlotCount);
  EXPECT_EQ(RoundsFired, 4);  // the fourth shot found room for only six

  // A pellet that reaches an enemy stops in it.
  ClearOtherMissionTables();
  Place(1, 0, 0, 0, 0, 2, 2);
  const int b = SpawnBullet(0, 1.5f, -0.25f, 0, 0, 1, 40, 24, WeaponTable[WeaponShotgun].pierce, 1);
  UpdateBullets();
  EXPECT_EQ(Bullets[b].life, 0);
  EXPECT_LT(Humans[1].hp, 110);
}

}  // namespace
