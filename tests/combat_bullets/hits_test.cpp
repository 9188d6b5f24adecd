// Bullets meeting characters: the three zones and their damage, pushing,
// penetration, teams, robots, the player's statistics and the looks.
#include <cmath>

#include "combat_fixture.h"

namespace {

class Hits : public CombatTest {
 protected:
  // A bullet whose single sub-step ends at (x, y, z), flying toward +z.
  static int ShootAt(float x, float y, float z, int power = 44, int pierce = 0, int team = 2,
                     uint8_t tally = TallyNone) {
    // One sub-step of 0.25 along +z brings the bullet from z - 0.25 exactly to z, so only the
    // given point is tested. Team 2 is the default because Place puts characters in team 1.
    const int b = SpawnBullet(x, y, z - 0.25f, 0, 0, 1, 40, power, pierce, team);
    // The tally must be set before the update, since the hit is counted during it.
    Bullets[b].tally = tally;
    UpdateBullets();
    return b;
  }
};

TEST_F(Hits, TheThreeZonesTheirDamageSpreadAndPush) {
  enum { Miss, Legs, Body, Head };
  struct Case {
    float dy, hd;
    int zone;
  };
  const Case cases[] = {
      {1.5f, 0.1f, Body},   {1.8f, 0.2f, Miss},   {1.8f, 0.1f, Head},  {2.04f, 0.0f, Miss},
      {2.03f, 0.0f, Head},  {1.75f, 0.0f, Head},  {1.7499f, 0.0f, Body}, {1.05f, 0.0f, Body},
      {1.0499f, 0.0f, Legs}, {0.5f, 0.25f, Legs}, {1.2f, 0.25f, Miss}, {0.02f, 0.0f, Legs},
      {0.5f, 0.26f, Miss},  {1.9f, 0.149f, Head},
  };
  // Indexed by zone, for power 44: legs 0.7 x 44 = 30 plus 0 to 5, body 44 plus 0 to 7, head 2 x
  // 44 = 88 plus 0 to 15.
  const int low[] = {0, 30, 44, 88}, high[] = {0, 35, 51, 103};
  const int8_t spread[] = {0, 8, 10, 15};
  const float push[] = {0.0f, 0.7f, 0.8f, 0.6f};
  for (const Case& c : cases) {
    for (int seed = 0; seed < 20; seed++) {
      SetUp();
      // SetUp seeds the generator with a fixed number, so the test's own seed must follow it, or
      // the 20 rounds would all be alike.
      SeedRandom(static_cast<uint32_t>(seed));
      Human& h = Place(0, 0, 0, 0);
      const int b = ShootAt(c.hd, c.dy, 0);
      const int lost = 110 - h.hp;
      SCOPED_TRACE(testing::Message() << "dy " << c.dy << " hd " << c.hd);
      if (c.zone == Miss) {
        ASSERT_EQ(lost, 0);
        ASSERT_EQ(Bullets[b].life, 39);
        ASSERT_EQ(h.hitFrom, NoHitFrom);
        continue;
      }
      ASSERT_GE(lost, low[c.zone]);
      ASSERT_LE(lost, high[c.zone]);
      ASSERT_EQ(h.spread, spread[c.zone]);
      // The push is the zone's factor times the bullet's sub-step, here 0.25 along z; a body hit
      // gives 0.8 x 0.25 = 0.2.
      ASSERT_FLOAT_EQ(h.vz, push[c.zone] * 0.25f);
      ASSERT_FLOAT_EQ(h.vx, 0.0f);
      ASSERT_EQ(Bullets[b].life, 0) << "no pierce: stops in the body";
    }
  }
}

TEST_F(Hits, DamageCoversItsWholeRange) {
  int seen[16] = {};
  for (int seed = 0; seed < 400; seed++) {
    SetUp();
    SeedRandom(static_cast<uint32_t>(seed));
    Human& h = Place(0, 0, 0, 0);
    ShootAt(0, 1.9f, 0);
    // Head damage of 88 to 103 maps to 0 to 15: a victim left with 10 has lost 100 and counts in
    // seen[12]. 400 shots give each value about 25 chances.
    seen[110 - h.hp - 88]++;
  }
  for (int k = 0; k < 16; k++) EXPECT_GT(seen[k], 0) << "head damage " << 88 + k;
}

TEST_F(Hits, TheVictimsPushIsSetNotAdded) {
  Human& h = Place(0, 0, 0, 0);
  h.vx = 0.5f;
  h.vz = -0.5f;
  SpawnBullet(-0.25f, 1.5f, 0, 1.5707964f, 0, 1, 40, 44, 0, 2);  // toward +x
  UpdateBullets();
  // Adding the push to the old speed would give 0.7 here and leave vz at -0.5.
  EXPECT_NEAR(h.vx, 0.8f * 0.25f, 1e-6f);
  EXPECT_NEAR(h.vz, 0.0f, 1e-6f);
}

TEST_F(Hits, ThePlayersStatistics) {
  struct Case {
    uint8_t tally;
    float dy;
    int bulletHits, headShots, pelletHits, pelletHeadShots;
  };
  const Case cases[] = {
      {TallyBullet, 1.5f, 1, 0, 0, 0}, {TallyBullet, 1.9f, 1, 1, 0, 0},
      {TallyPellet, 0.5f, 0, 0, 1, 0}, {TallyPellet, 1.9f, 0, 0, 1, 1},
      {TallyNone, 1.9f, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Place(0, 0, 0, 0);
    // Power 24 takes at most 2 x 24 + 15 = 63 from the head, so the victim's 110 hit points
    // outlast it and Kills stays 0. A head shot counts as a hit as well.
    ShootAt(0, c.dy, 0, 24, 0, 2, c.tally);
    EXPECT_EQ(BulletHits, c.bulletHits);
    EXPECT_EQ(HeadShots, c.headShots);
    EXPECT_EQ(PelletHits, c.pelletHits);
    EXPECT_EQ(PelletHeadShots, c.pelletHeadShots);
    EXPECT_EQ(Kills, 0);
  }
}

TEST_F(Hits, KillsCountOnlyThePlayersBulletThatEndsALife) {
  struct Case {
    int16_t hp;
    uint8_t tally;
    int kills;
  };
  const Case cases[] = {
      {1, TallyBullet, 1}, {1, TallyPellet, 1}, {0, TallyBullet, 0},
      {-5, TallyBullet, 0}, {1, TallyNone, 0},  {100, TallyBullet, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Human& h = Place(0, 0, 0, 0);
    h.hp = c.hp;
    ShootAt(0, 1.5f, 0, 44, 0, 2, c.tally);
    EXPECT_LT(h.hp, c.hp) << "still hit";
    // A kill needs hit points above 0 before the hit and none after it. A character already at 0
    // or -5 still loses points without counting again, and one at 100 survives, as a body hit
    // takes at most 51.
    EXPECT_EQ(Kills, c.kills) << "hp " << c.hp << " tally " << int(c.tally);
  }
}

TEST_F(Hits, APiercingBulletPassesOneHeadAndHitsTheNextButNeverTheSameTwice) {
  Human& first = Place(0, 0, 0, 0);
  Human& second = Place(1, 0, 0, 1);
  // Sub-steps at z = -0.12 and 0.13 are both inside the first head's radius.
  SpawnBullet(0, 1.9f, -0.37f, 0, 0, 10, 40, 44, 1, 2);
  UpdateBullets();
  // The first hit uses the only pierce and halves the power to 22. The sub-step at 0.13 must then
  // skip character 0, or the bullet would stop there; it goes on to 0.88, within 0.15 of the
  // second head.
  const int firstLost = 110 - first.hp, secondLost = 110 - second.hp;
  EXPECT_GE(firstLost, 88);
  EXPECT_LE(firstLost, 103);
  EXPECT_GE(secondLost, 44);  // 2 x 22 + 0..15
  EXPECT_LE(secondLost, 59);
  EXPECT_EQ(Bullets[0].life, 0);
  EXPECT_EQ(Bullets[0].power, 22);
  EXPECT_EQ(Bullets[0].pierce, 0);
  // Still the character it passed: the hit that stops the bullet in character 1 doesn't change
  // lastHit.
  EXPECT_EQ(Bullets[0].lastHit, 0);
}

TEST_F(Hits, PowerKeptAfterPassingEachZone) {
  const float dy[] = {0.5f, 1.5f, 1.9f};
  const int kept[] = {42, 36, 30};  // 61 x 0.7, 0.6, 0.5
  for (int z = 0; z < 3; z++) {
    SetUp();
    Place(0, 0, 0, 0);
    const int b = ShootAt(0, dy[z], 0, 61, 2);
    // The power kept is truncated: 42.7, 36.6 and 30.5 become 42, 36 and 30.
    EXPECT_EQ(Bullets[b].power, kept[z]);
    EXPECT_EQ(Bullets[b].pierce, 1);
    EXPECT_EQ(Bullets[b].life, 39);
  }
}

TEST_F(Hits, NeverTheShootersTeamNorTheDeadDyingOrFree) {
  struct Case {
    uint8_t state;
    uint8_t team;
  };
  const Case cases[] = {{HumanActive, 2},    {HumanFree, 1}, {HumanDead, 1},
                        {HumanDying, 1},     {HumanReloading, 2}};
  for (const Case& c : cases) {
    SetUp();
    Human& h = Place(0, 0, 0, 0, 0, 2, c.team);
    h.state = c.state;
    const int b = ShootAt(0, 1.5f, 0, 44, 0, 2);
    EXPECT_EQ(h.hp, 110) << "state " << int(c.state);
    // The bullet has no pierce, so a life of 39 proves that it met nobody; a hit would have set it
    // to 0.
    EXPECT_EQ(Bullets[b].life, 39);
  }
  // Reloading and changing characters of another team are hit.
  for (uint8_t state : {HumanReloading, HumanChanging}) {
    SetUp();
    Human& h = Place(0, 0, 0, 0);
    h.state = state;
    ShootAt(0, 1.5f, 0, 44, 0, 2);
    EXPECT_LT(h.hp, 110);
  }
}

TEST_F(Hits, ARobotStopsEveryBulletAndSpraysNoBlood) {
  LoadMap({Floor(), Box(-5, 0, 1, 5, 3, 2)});  // a wall for a splash behind
  Human& robot = Place(0, 0, 0, 0, 0, 10);
  ASSERT_EQ(HumanTypeTable[10].kind, KindRobot);
  // Five pierces would carry the bullet through an ordinary character; a robot stops it
  // regardless.
  const int b = ShootAt(0, 1.5f, 0, 61, 5);
  EXPECT_EQ(Bullets[b].life, 0);
  EXPECT_LT(robot.hp, 2500);
  EXPECT_EQ(EffectCount(EffectBloodTexture), 1);  // the entry only
  // The wall's face is only 1 unit behind, within the reach of a body splash, so it's the robot
  // and not the distance that keeps it clean.
  EXPECT_EQ(DecalCount(), 0);
}

TEST_F(Hits, BloodDropsAndASplashOnTheWallBehind) {
  LoadMap({Floor(), Box(-5, 0, 1.5f, 5, 3, 2)});  // face at z = 1.5, within 7 sub-steps
  Place(0, 0, 0, 0);
  ShootAt(0, 1.5f, 0, 44);
  EXPECT_EQ(EffectCount(EffectBloodTexture), 1 + 3);  // entry and trunc(44 x 0.07) drops
  ASSERT_EQ(DecalCount(), 1);
  const Decal& d = Decals[0];
  EXPECT_NEAR(d.position.z, 1.5f - 0.01f, 1e-4f);
  // With power 44 the size is 0.25 + 0.264 = 0.514, and the opacity below is 140 plus half the
  // power.
  EXPECT_NEAR(d.size, 0.25f + 0.006f * 44, 1e-5f);
  EXPECT_EQ(d.opacity, 140 + 22);
  EXPECT_EQ(d.opacityChange, -1);
  EXPECT_EQ(d.delay, 160);
  // A life of -1 still marks the decal as in use, since only 0 counts as free.
  EXPECT_EQ(d.life, -1);
  EXPECT_EQ(d.texture, EffectBloodTexture);
}

TEST_F(Hits, TheSplashReachesFartherForAPiercingBullet) {
  // A leg splash looks 6 sub-steps (1.5 units) ahead without pierce, 8 (2.0)
  // with it; the face is at 1.75.
  for (int pierce = 0; pierce < 2; pierce++) {
    SetUp();
    LoadMap({Floor(), Box(-5, 0, 1.75f, 5, 3, 2.5f)});
    Place(0, 0, 0, 0);
    ShootAt(0, 0.5f, 0, 44, pierce);
    // pierce doubles as the expected count: no splash without it, one with it.
    EXPECT_EQ(DecalCount(), pierce) << "pierce " << pierce;
  }
}

TEST_F(Hits, WithParticleEffectsOffOneGreyPuff) {
  ConfigData.ParticleEffects = 0;
  LoadMap({Floor(), Box(-5, 0, 1.5f, 5, 3, 2)});
  Place(0, 0, 0, 0);
  ShootAt(0, 1.5f, 0, 44, 1);
  EXPECT_EQ(EffectCount(EffectBloodTexture), 0);
  // The bullet pierces and the wall is near enough for a splash, so only the setting can account
  // for the missing blood and decal.
  EXPECT_EQ(EffectCount(EffectSmokeTexture), 1);
  EXPECT_EQ(DecalCount(), 0);
}

TEST_F(Hits, AHitIsHeardAndSounds) {
  Listen(0, 1.5f, -1);
  Place(0, 0, 0, 0);
  ShootAt(0, 1.5f, 0);
  EXPECT_EQ(Played(5), 1);
  // Radius 5 is the hit's own noise; the one a flying bullet may post has radius 2 and isn't
  // counted.
  EXPECT_EQ(NoiseCount(5.0f), 1);
}

TEST_F(Hits, HitFromPointsBackAlongTheBullet) {
  for (int k = -16; k <= 16; k++) {
    SetUp();
    const float yaw = static_cast<float>(k) * 0.19634954f;  // steps of 11.25 degrees
    Human& h = Place(0, 0, 0, 0);
    // Starting 0.25 back along the yaw ends the single sub-step on the character's axis, whatever
    // the direction.
    SpawnBullet(-0.25f * std::sin(yaw), 1.5f, -0.25f * std::cos(yaw), yaw, 0, 1, 40, 44, 0, 2);
    UpdateBullets();
    ASSERT_LT(h.hp, 110);
    // The angle is kept above -180 and up to 180, so straight behind has one value only.
    EXPECT_GT(h.hitFrom, -180);
    EXPECT_LE(h.hitFrom, 180);
    const int expected = static_cast<int>(std::lround(k * 11.25)) + 180;
    // Brings the difference into -180 to 179, so that angles a full turn apart agree. For k = 4
    // the yaw is 45 degrees and expected is 225, while hitFrom is about -135: the raw difference
    // of -360 becomes 0. Adding 540 keeps the left side of the second % positive, as % keeps the
    // sign in C++.
    const int diff = ((h.hitFrom - expected) % 360 + 540) % 360 - 180;
    // Odd k give fractions such as 11.25, so rounding and truncating may differ by one degree.
    EXPECT_LE(std::abs(diff), 1) << "yaw " << yaw << " hitFrom " << h.hitFrom;
  }
}

}  // namespace
