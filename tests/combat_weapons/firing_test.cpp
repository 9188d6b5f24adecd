// Firing through the real character update: rates, bullets and pellets,
// the player's count, scatter, recoil and spread recovery, noise and looks.
#include <cmath>

#include "combat_bullets/combat_fixture.h"

namespace {

class Firing : public CombatTest {};

TEST_F(Firing, EachWeaponFiresAtItsInterval) {
  struct Case {
    int weapon;
    int interval;
    int bulletsPerShot;
  };
  const Case cases[] = {{1, 4, 1}, {16, 3, 1}, {19, 8, 17}, {4, 5, 1}};
  for (const Case& c : cases) {
    SetUp();
    Human& h = Armed(0, c.weapon, 200, 0);
    std::vector<int> shots;
    for (int f = 0; f < 25; f++) {
      const int before = h.magazine[1];
      Frame(0, ControlFire);
      if (h.magazine[1] != before) shots.push_back(f);
    }
    ASSERT_GE(shots.size(), 3u) << "weapon " << c.weapon;
    for (size_t k = 0; k < shots.size(); k++) {
      EXPECT_EQ(shots[k], static_cast<int>(k) * c.interval) << "weapon " << c.weapon;
    }
    EXPECT_EQ(BulletCount(), static_cast<int>(shots.size()) * c.bulletsPerShot);
  }
}

TEST_F(Firing, ABulletStartsAtTheEyeWithTheWeaponsValues) {
  Human& h = Armed(0, 9, 30, 0, 3);  // M4
  h.x = 1;
  h.z = 2;
  h.yaw = 0.5f;
  h.spread = 0;
  Frame(0, ControlFire);
  ASSERT_EQ(BulletCount(), 1);
  const Bullet& b = Bullets[0];
  EXPECT_FLOAT_EQ(b.x, 1);
  EXPECT_FLOAT_EQ(b.y, 1.9f);
  EXPECT_FLOAT_EQ(b.z, 2);
  EXPECT_EQ(b.steps, 11);
  EXPECT_EQ(b.life, 40);
  EXPECT_EQ(b.power, 61);
  EXPECT_EQ(b.pierce, 1);
  EXPECT_EQ(b.team, 3);
  EXPECT_EQ(b.tally, TallyNone);
  // Rested and standing still: no scatter at all.
  EXPECT_EQ(b.yaw, 0.5f);
  EXPECT_EQ(b.pitch, 0.0f);
  EXPECT_EQ(RoundsFired, 0) << "not the player";
}

TEST_F(Firing, ThePlayersShotsAreCountedAndTagged) {
  Armed(0, 1, 30, 0);
  PlayerIndex = 0;
  for (int f = 0; f < 9; f++) Frame(0, ControlFire);  // frames 0, 4 and 8
  EXPECT_EQ(RoundsFired, 3);
  for (int b = 0; b < 3; b++) EXPECT_EQ(Bullets[b].tally, TallyBullet);

  SetUp();
  Armed(0, 19, 7, 0);
  PlayerIndex = 0;
  Frame(0, ControlFire);
  EXPECT_EQ(RoundsFired, 1) << "a shotgun shot counts once";
  ASSERT_EQ(BulletCount(), 17);
  for (int b = 0; b < 17; b++) {
    EXPECT_EQ(Bullets[b].tally, TallyPellet);
    EXPECT_EQ(Bullets[b].power, 24);
    EXPECT_EQ(Bullets[b].steps, b < 3 ? 9 : 8) << "pellet " << b;
  }
}

TEST_F(Firing, ShotgunPelletsFormAWideningThenClosingRing) {
  for (uint32_t seed = 1; seed < 30; seed++) {
    SetUp();
    SeedRandom(seed);
    Human& h = Armed(0, 19, 7, 0);
    h.yaw = 1.0f;
    h.spread = 0;  // standing and rested: no scatter, the ring sits on the aim
    Frame(0, ControlFire);
    ASSERT_EQ(BulletCount(), 17);
    float rho[17], theta[17];
    for (int b = 0; b < 17; b++) {
      const float dy = Bullets[b].yaw - 1.0f, dp = Bullets[b].pitch;
      rho[b] = std::sqrt(dy * dy + dp * dp);
      theta[b] = std::atan2(dp, dy);
    }
    EXPECT_LE(rho[0], 9 * 0.00017453288f + 1e-6f);
    for (int k = 0; k < 16; k++) {
      EXPECT_NEAR(rho[k + 1] - rho[k], 0.012217302f - k * 0.0013962631f, 2e-6f) << "pellet " << k;
      // Each pellet turns 80 to 159 degrees on round the ring (the first
      // may sit on the centre, with no direction of its own).
      if (k == 0) continue;
      float turn = std::fmod(theta[k + 1] - theta[k] + 4.0f * 3.1415927f, 2.0f * 3.1415927f);
      EXPECT_GE(turn, 1.3962631f - 1e-3f) << "pellet " << k;
      EXPECT_LE(turn, 159 * 0.017453289f + 1e-3f) << "pellet " << k;
    }
    // About 3.4 degrees at the ninth extra pellet, about 1.6 at the last
    // (each plus the first pellet's 0 to 0.09).
    EXPECT_GE(rho[9] / 0.017453289f, 3.42f - 1e-3f);
    EXPECT_LE(rho[9] / 0.017453289f, 3.51f + 1e-3f);
    EXPECT_GE(rho[16] / 0.017453289f, 1.6f - 1e-3f);
    EXPECT_LE(rho[16] / 0.017453289f, 1.69f + 1e-3f);
  }
}

TEST_F(Firing, TheSniperRifleFromTheHipAndThroughTheScope) {
  for (int scope = 0; scope < 2; scope++) {
    for (uint32_t seed = 0; seed < 40; seed++) {
      SetUp();
      SeedRandom(seed);
      Human& h = Armed(0, 2, 5, 10);  // PSG1
      PlayerIndex = 0;
      ScopeOn = scope;
      h.spread = 0;
      Frame(0, ControlFire);
      ASSERT_EQ(BulletCount(), 1);
      const float off = std::fmax(std::fabs(Bullets[0].yaw), std::fabs(Bullets[0].pitch));
      if (scope) {
        EXPECT_EQ(off, 0.0f) << "no scatter through the scope at rest";
      } else {
        EXPECT_LE(off, 20 * SpreadStep + 1e-6f);
      }
      // The aim jumps up 2.4 to 3.6 degrees, the spread stays (recovering to 19).
      EXPECT_GE(h.pitch, 2.4f * 0.017453289f - 1e-6f);
      EXPECT_LE(h.pitch, 3.6f * 0.017453289f + 1e-6f);
      EXPECT_LE(std::fabs(h.yaw), 0.6f * 0.017453289f + 1e-6f);
      EXPECT_EQ(h.spread, scope ? 0 : 19);
      EXPECT_FLOAT_EQ(h.kick, 0.06981317f);
    }
  }
  // Held by the AI the rifle never widens to 20.
  SetUp();
  Human& h = Armed(1, 2, 5, 10);
  h.spread = 0;
  Frame(1, ControlFire);
  EXPECT_EQ(h.spread, 0);
}

TEST_F(Firing, ALowPowerScopeJumpsTheAimOnlyForThePlayerLooking) {
  Human& h = Armed(0, 11, 30, 0);  // AUG
  PlayerIndex = 0;
  ScopeOn = 1;
  h.spread = 2;
  Frame(0, ControlFire);
  EXPECT_GE(h.pitch, 1.2f * 0.017453289f - 1e-6f);
  EXPECT_LE(h.pitch, 2.0f * 0.017453289f + 1e-6f);
  EXPECT_EQ(h.spread, 2) << "spread not raised (then held at the minimum)";
  EXPECT_FLOAT_EQ(h.kick, 7 * 0.0087266f);

  SetUp();
  Human& g = Armed(0, 11, 30, 0);
  PlayerIndex = 0;
  ScopeOn = 0;
  g.spread = 2;
  Frame(0, ControlFire);
  EXPECT_FLOAT_EQ(g.pitch, 0.0f);
  EXPECT_EQ(g.spread, 2 + 7 - 1);
}

TEST_F(Firing, SpreadBuildsUpToItsMaximumAndFallsOneStepAFrame) {
  Human& h = Armed(0, 1, 100, 0);  // MP5: recoil 6, spread 2..21
  std::vector<int> spread;
  for (int f = 0; f < 40; f++) {
    Frame(0, ControlFire);
    spread.push_back(h.spread);
    ASSERT_LE(h.spread, 21);
    ASSERT_GE(h.spread, 2);
  }
  EXPECT_EQ(spread[0], 5);  // 0 + 6 - 1
  EXPECT_EQ(spread.back(), 21 - 3);  // pinned at the top, three frames since the shot
  for (int f = 1; f < 19; f++) {
    const int before = h.spread;
    Frame(0, 0);
    EXPECT_EQ(h.spread, std::max(before - 1, 2));
  }
  EXPECT_EQ(h.spread, 2);
  // With an empty hand the spread goes straight to 0.
  h.weapon[1] = 0;
  Frame(0, 0);
  EXPECT_EQ(h.spread, 0);
}

TEST_F(Firing, ScatterCoversMovementAndWounds) {
  // Running adds 8 steps; the scatter stays within spread + moveSpread.
  float widest = 0;
  for (uint32_t seed = 0; seed < 60; seed++) {
    SetUp();
    SeedRandom(seed);
    Human& h = Armed(0, 1, 30, 0);
    h.spread = 2;
    Frame(0, ControlFire | ControlForward);
    widest = std::fmax(widest, std::fabs(Bullets[0].pitch));
  }
  EXPECT_LE(widest, 10 * SpreadStep + 1e-6f);
  EXPECT_GT(widest, 7 * SpreadStep);
}

TEST_F(Firing, NoRoundNoShotAndSomeWeaponsNeverFire) {
  for (int weapon : {0, 15, 1}) {
    SetUp();
    Human& h = Armed(0, weapon, 0, 30);
    for (int f = 0; f < 10; f++) Frame(0, ControlFire);
    EXPECT_EQ(BulletCount(), 0) << "weapon " << weapon;
    EXPECT_EQ(EffectCount(), 0);
    EXPECT_EQ(h.spare[1], 30);
  }
}

TEST_F(Firing, AShotIsHeardAsFarAsItsWeaponIsLoud) {
  struct Case {
    int weapon;
    float radius;
    int flashOpacity;
  };
  const Case cases[] = {{1, 12.0f, 160}, {14, 3.0f, 120}, {22, 3.0f, 120}, {21, 12.0f, 160}};
  for (const Case& c : cases) {
    SetUp();
    Armed(0, c.weapon, 10, 0, 4);
    Frame(0, ControlFire);
    int heard = 0;
    for (const NoiseEvent& e : NoiseEvents) {
      if (e.source == 5) {
        heard++;
        EXPECT_EQ(e.radius, c.radius) << "weapon " << c.weapon;
      }
    }
    EXPECT_EQ(heard, 1);
    // Flash, two puffs of smoke and the case.
    EXPECT_EQ(EffectCount(EffectFlashTexture), 1);
    EXPECT_EQ(EffectCount(EffectSmokeTexture), 2);
    EXPECT_EQ(EffectCount(EffectCaseTexture), 1);
    for (const Effect& e : Effects) {
      if (e.life != 0 && e.texture == EffectFlashTexture) {
        EXPECT_EQ(e.opacity, c.flashOpacity);
      }
    }
  }
}

TEST_F(Firing, TheMuzzleSitsAheadOfTheEyeInTheHands) {
  Human& h = Armed(0, 1, 10, 0);  // MP5 muzzle (8, 15, 68) hundredths
  h.yaw = 1.5707964f;             // facing +x
  const Vec3 m = WeaponPoint(0, 8, 15, 68);
  EXPECT_NEAR(m.x, 0.68f, 1e-5f);
  EXPECT_NEAR(m.y, 1.75f, 1e-5f);
  EXPECT_NEAR(m.z, -0.08f, 1e-5f);
  h.pitch = 1.5707964f;  // straight up: the muzzle rises above the shoulder
  const Vec3 up = WeaponPoint(0, 0, 0, 68);
  EXPECT_NEAR(up.y, 1.6f + 0.68f, 1e-5f);
  EXPECT_NEAR(up.x, 0.0f, 1e-5f);
}

TEST_F(Firing, AFullBulletTableLosesTheShotButNotTheRound) {
  for (int b = 0; b < BulletSlotCount; b++) SpawnBullet(0, 50, 0, 0, 0, 0, 40, 1, 0, 9);
  Human& h = Armed(0, 1, 10, 0);
  PlayerIndex = 0;
  Frame(0, ControlFire);
  EXPECT_EQ(h.magazine[1], 9);
  EXPECT_EQ(RoundsFired, 1);
  for (const Bullet& b : Bullets) EXPECT_EQ(b.tally, TallyNone);
}

}  // namespace
