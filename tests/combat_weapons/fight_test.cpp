// Whole fights through the mission steps in their frame order: characters
// (with their weapons), then grenades, then bullets.
#include <cmath>

#include "combat_bullets/combat_fixture.h"

namespace {

class Fight : public CombatTest {
 protected:
  static void Frames(int n, uint16_t playerBits) {
    for (int f = 0; f < n; f++) {
      Humans[0].control = playerBits;
      UpdateHumans();
      UpdateGrenades();
      UpdateBullets();
    }
  }
};

TEST_F(Fight, ThePlayerShootsAnEnemyDownAndTheResultCountsIt) {
  Human& player = Place(0, 0, 0, 0, 0, 9, 0);  // MP5 in slot 1
  Human& enemy = Place(1, 0, 0, 10, 0, 2, 1);
  PlayerIndex = 0;
  player.pitch = std::atan2(-0.4f, 10.0f);  // at the enemy's chest
  Frames(40, ControlFire);
  EXPECT_EQ(enemy.state == HumanDying || enemy.state == HumanDead, true);
  EXPECT_EQ(Kills, 1);
  EXPECT_GE(BulletHits, 3);  // 110 hit points against 44 and more a hit
  EXPECT_EQ(RoundsFired, 10);
  EXPECT_LE(BulletHits, RoundsFired);
  EXPECT_EQ(HeadShots, 0);
  EXPECT_GE(std::abs(enemy.hitFrom), 170) << "toward the player, behind its back";
  EXPECT_EQ(player.hp, 120) << "nobody shot back";
  // The enemy's MP5 fell where it stood (its other hand was empty).
  int dropped = 0;
  for (const Pickup& p : Pickups) dropped += p.weapon == 1;
  EXPECT_EQ(dropped, 1);
}

TEST_F(Fight, TeamMatesInTheLineOfFireAreShotThrough) {
  Human& player = Place(0, 0, 0, 0, 0, 9, 0);
  Human& mate = Place(1, 0, 0, 3, 0, 2, 0);
  Human& enemy = Place(2, 0, 0, 10, 0, 2, 1);
  PlayerIndex = 0;
  player.pitch = std::atan2(-0.4f, 10.0f);
  Frames(40, ControlFire);
  EXPECT_EQ(mate.hp, 110);
  EXPECT_LE(enemy.hp, 0);
}

TEST_F(Fight, APlayersGrenadeAgainstTheWallBehindAnEnemy) {
  LoadMap({Floor(), Box(-5, 0, 8, 5, 4, 9)});
  Human& player = Place(0, 0, 0, 0, 0, 9, 0);
  Human& enemy = Place(1, 0, 0, 6, 0, 2, 1);
  PlayerIndex = 0;
  player.pitch = 0;
  player.weapon[1] = 13;
  player.magazine[1] = 1;
  player.spare[1] = 0;
  Frames(1, ControlFire);
  EXPECT_EQ(player.weapon[1], 0) << "its only grenade is gone";
  EXPECT_EQ(enemy.hp, 110) << "still in flight";
  Frames(1, 0);
  EXPECT_LE(enemy.hp, 0);
  EXPECT_EQ(Kills, 1);
  EXPECT_LT(player.hp, 120) << "close enough to be hurt too";
  EXPECT_GT(player.hp, 0);
  EXPECT_LT(player.vz, 0.0f) << "thrown back";
}

}  // namespace
