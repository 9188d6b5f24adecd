// Bullet slots, flight in sub-steps, walls (stopping, piercing, grazing) and
// articles.
#include <cmath>

#include "combat/stats.h"
#include "combat_fixture.h"

namespace {

using Flight = CombatTest;

TEST_F(Flight, SpawnTakesTheLowestFreeSlotAndStoresItsValues) {
  EXPECT_EQ(SpawnBullet(0, 1, 0, 0, 0, 10, 40, 44, 0, 1), 0);
  EXPECT_EQ(SpawnBullet(0, 1, 0, 0, 0, 10, 40, 44, 0, 1), 1);
  // A life of 0 is what marks a slot as free. Slot 1 is still in use, so the next bullet must go
  // back to slot 0 and not on to slot 2.
  Bullets[0].life = 0;
  EXPECT_EQ(SpawnBullet(1.5f, 2.5f, 3.5f, 0.25f, -0.5f, 11, 40, 61, 1, 3), 0);
  const Bullet& b = Bullets[0];
  EXPECT_EQ(b.x, 1.5f);
  EXPECT_EQ(b.y, 2.5f);
  EXPECT_EQ(b.z, 3.5f);
  EXPECT_EQ(b.yaw, 0.25f);
  EXPECT_EQ(b.pitch, -0.5f);
  EXPECT_EQ(b.steps, 11);
  EXPECT_EQ(b.life, 40);
  EXPECT_EQ(b.power, 61);
  EXPECT_EQ(b.pierce, 1);
  // A reused slot must forget the character its previous bullet passed, or the new bullet could
  // fly through that character unharmed.
  EXPECT_EQ(b.lastHit, NoLastHit);
  EXPECT_EQ(static_cast<uint8_t>(b.lastHit), 255);
  EXPECT_EQ(b.team, 3);
  // SpawnBullet takes no tally, so a shot that should count for the player has to be marked after
  // spawning.
  EXPECT_EQ(b.tally, TallyNone);
}

TEST_F(Flight, AFullTableRefusesTheShotAndLeavesTheOthersAlone) {
  for (int i = 0; i < BulletSlotCount; i++) {
    ASSERT_EQ(SpawnBullet(static_cast<float>(i), 1, 0, 0, 0, 10, 40, 44, 0, 1), i);
  }
  // The refused shot has power 10 where the stored ones have 44, so a slot it had overwritten
  // would show below.
  EXPECT_EQ(SpawnBullet(99, 99, 99, 1, 1, 5, 40, 10, 0, 2), -1);
  for (int i = 0; i < BulletSlotCount; i++) {
    EXPECT_EQ(Bullets[i].x, static_cast<float>(i));
    EXPECT_EQ(Bullets[i].power, 44);
  }
}

TEST_F(Flight, MovesItsStepsAlongItsAnglesAndFliesItsLife) {
  const float yaw = 0.7f, pitch = 0.3f;
  SpawnBullet(0, 5, 0, yaw, pitch, 10, 40, 44, 0, 1);
  const Vec3 s = BulletStep(Bullets[0]);
  EXPECT_NEAR(Length(s), 0.25f, 1e-6f);
  EXPECT_NEAR(s.x, std::cos(pitch) * std::sin(yaw) * 0.25f, 1e-6f);
  EXPECT_NEAR(s.y, std::sin(pitch) * 0.25f, 1e-6f);
  UpdateBullets();
  // Ten sub-steps of 0.25 make 2.5 units a frame; the 5 taken off is the starting height.
  EXPECT_NEAR(Length(Vec3{Bullets[0].x, Bullets[0].y - 5, Bullets[0].z}), 2.5f, 1e-4f);
  EXPECT_EQ(Bullets[0].life, 39);
  // 38 more frames after the first, which leaves one of the 40.
  for (int f = 1; f < 39; f++) UpdateBullets();
  EXPECT_EQ(Bullets[0].life, 1);
  UpdateBullets();  // its fortieth frame
  EXPECT_EQ(Bullets[0].life, 0);
  // Out over the edge of the map it simply flies on.
  EXPECT_GT(Length(Vec3{Bullets[0].x, 0, Bullets[0].z}), 39.0f);
}

TEST_F(Flight, ABulletWithoutStepsStaysPutUntilItsLifeIsOut) {
  // Zero steps is a valid bullet: its life still counts down from 3, so the slot frees itself.
  SpawnBullet(1, 1, 1, 0, 0, 0, 3, 44, 0, 1);
  for (int f = 0; f < 3; f++) UpdateBullets();
  EXPECT_EQ(Bullets[0].life, 0);
  EXPECT_EQ(Bullets[0].z, 1.0f);
}

TEST_F(Flight, EachQuarterUnitOfWallCostsOnePierce) {
  // A wall 1 unit thick from z = 2 to 3; sub-steps end at 2.1, 2.35, 2.6, 2.85 inside it.
  struct Case {
    int pierce;
    bool stops;
    float endZ;
    int power;
    int wallHits;
  };
  const Case cases[] = {
      {0, true, 2.1f, 44, 1},   // stops at the first sub-step inside
      {2, true, 2.6f, 15, 3},   // two passes (44 -> 26 -> 15), stops at the third
      {4, false, 2.6f, 5, 4},   // through: 44 -> 26 -> 15 -> 9 -> 5
  };
  for (const Case& c : cases) {
    // Each case needs empty tables, so that its bullet lands in slot 0 again. SetUp also puts back
    // the bare floor, so the wall must be loaded after it.
    SetUp();
    LoadMap({Floor(), Box(-5, 0, 2, 5, 3, 3)});
    SpawnBullet(0, 1, -0.9f, 0, 0, 16, 40, 44, c.pierce, 1);
    UpdateBullets();
    const Bullet& b = Bullets[0];
    EXPECT_EQ(b.life == 0, c.stops) << "pierce " << c.pierce;
    // endZ is compared only for a bullet that stops; one that gets through is checked against 3.1
    // further down.
    if (c.stops) {
      EXPECT_NEAR(b.z, c.endZ, 1e-4f) << "pierce " << c.pierce;
    }
    // Each pass keeps 0.6 of the power, truncated: 44 -> 26.4 -> 26, then 15.6 -> 15. The hit that
    // stops the bullet takes no power, so pierce 2 ends with 15 after three hits.
    EXPECT_EQ(b.power, c.power) << "pierce " << c.pierce;
    // Wall hits post noises of radius 3, so this count leaves out the radius 2 noises that flying
    // bullets post at random.
    EXPECT_EQ(NoiseCount(3.0f), c.wallHits) << "pierce " << c.pierce;
    if (!c.stops) {
      EXPECT_EQ(b.pierce, 0);
      EXPECT_NEAR(b.z, 3.1f, 1e-4f);  // sixteen sub-steps from -0.9
      UpdateBullets();
      EXPECT_EQ(b.life, 38);
      EXPECT_EQ(b.power, 5);
    }
  }
}

TEST_F(Flight, AWallHitSmokesSoundsAndIsHeard) {
  LoadMap({Floor(), Box(-5, 0, 2, 5, 3, 3)});
  Listen(0, 1, 1.5f);
  SpawnBullet(0, 1, 0.1f, 0, 0, 10, 40, 44, 1, 1);
  UpdateBullets();
  // Wall hit, wall exit, wall hit (the bullet stops with no pierce left).
  EXPECT_EQ(EffectCount(EffectSmokeTexture), 3);
  // The wall sound may be either number, so the two are added. Two sounds against three puffs: the
  // exit smokes but is silent.
  EXPECT_EQ(Played(4) + Played(6), 2);
  EXPECT_EQ(Bullets[0].life, 0);
}

TEST_F(Flight, ABulletEndingInsideAWallFliesOutFreely) {
  LoadMap({Floor(), Box(-5, 0, 2, 5, 3, 3)});
  SpawnBullet(0, 1, 0.6f, 0, 0, 6, 40, 44, 5, 1);  // ends this frame at z = 2.1
  UpdateBullets();
  EXPECT_NEAR(Bullets[0].z, 2.1f, 1e-4f);
  EXPECT_EQ(Bullets[0].pierce, 4);
  // The next path starts inside and only leaves the block: no entry, no test.
  UpdateBullets();
  EXPECT_NEAR(Bullets[0].z, 3.6f, 1e-4f);
  // The sub-steps at 2.35, 2.6 and 2.85 are inside the wall, yet they cost nothing here. In
  // EachQuarterUnitOfWallCostsOnePierce the same depths cost a pierce each, because there the
  // frame's path enters the wall from outside.
  EXPECT_EQ(Bullets[0].pierce, 4);
  EXPECT_EQ(Bullets[0].power, 26);
  EXPECT_EQ(Bullets[0].life, 38);
}

TEST_F(Flight, AThinBlockBetweenSubStepsIsGrazed) {
  // 0.08 thick at z = 2.12; the sub-steps end at 2.05 and 2.30, neither inside.
  for (int pierce = 0; pierce < 2; pierce++) {
    SetUp();
    LoadMap({Floor(), Box(-5, 0, 2.12f, 5, 3, 2.2f)});
    SpawnBullet(0, 1, 0.05f, 0, 0, 10, 40, 44, pierce, 1);
    UpdateBullets();
    const Bullet& b = Bullets[0];
    EXPECT_EQ(b.life, 39) << "not stopped";
    EXPECT_EQ(b.pierce, pierce) << "pierce not used";
    // The graze costs power even though it can't stop the bullet, and it costs more without
    // pierce: 24 of 44 is left, against 33.
    EXPECT_EQ(b.power, pierce ? 33 : 24);
    EXPECT_EQ(EffectCount(EffectSmokeTexture), 2);
    int atFace = 0;
    // Both puffs must sit on the face the bullet enters, at 2.12, and not at the ends of the
    // sub-steps around it.
    for (const Effect& e : Effects) atFace += e.life != 0 && std::fabs(e.z - 2.12f) < 1e-4f;
    EXPECT_EQ(atFace, 2);
  }
}

TEST_F(Flight, OpenSpaceCostsNoPower) {
  SpawnBullet(0, 1, 0, 0.3f, 0.1f, 11, 40, 61, 1, 1);
  for (int f = 0; f < 5; f++) UpdateBullets();
  EXPECT_EQ(Bullets[0].power, 61);
  EXPECT_EQ(Bullets[0].pierce, 1);
  EXPECT_EQ(EffectCount(), 0);
}

TEST_F(Flight, HalfTheFramesPostANoiseForEveryone) {
  for (int i = 0; i < 100; i++) SpawnBullet(0, 10, static_cast<float>(i) * 0.01f, 0, 1.2f, 1, 40, 44, 0, 1);
  UpdateBullets();
  const int n = NoiseCount(2.0f);
  // Each bullet draws once per frame, so about 50 of the 100 post a noise. The bounds lie four
  // standard deviations out, and the seed from SetUp makes the result repeatable.
  EXPECT_GT(n, 30);
  EXPECT_LT(n, 70);
  for (const NoiseEvent& e : NoiseEvents) {
    if (e.source != 0) {
      EXPECT_EQ(e.source, NoiseEveryone);
    }
  }
}

TEST_F(Flight, AnArticleIsHitOnConsecutiveSubStepsInsideItsRadius) {
  // A computer (size 29: radius 0.377) in the bullet's path.
  Article& a = Articles[0];
  a = Article{};
  a.x = 0;
  a.y = 1;
  a.z = 2;
  a.kind = 1;
  a.durability = 60;
  Listen(0, 1, 0);
  SpawnBullet(0, 1, 1.05f, 0, 0, 10, 40, 44, 0, 1);  // sub-steps at 1.8, 2.05, 2.3
  UpdateBullets();
  // 44 -> 30 -> 21 -> 14; durability loses 11, 7 and 5.
  EXPECT_EQ(a.durability, 60 - 11 - 7 - 5);
  EXPECT_EQ(Bullets[0].power, 14);
  EXPECT_EQ(Bullets[0].life, 39);
  EXPECT_EQ(EffectCount(EffectSmokeTexture), 6);
  EXPECT_EQ(Played(ArticleKind[1].hitSound), 3);
}

TEST_F(Flight, AnArticleShotToPiecesStartsItsDebrisCountdown) {
  Article& a = Articles[3];
  a = Article{};
  a.x = 0;
  a.y = 1;
  a.z = 2;
  a.kind = 0;  // a can: radius 0.13
  a.durability = 6;
  SpawnBullet(0, 1, 1.05f, 0, 0, 10, 40, 44, 0, 1);  // one sub-step at 2.05 inside
  UpdateBullets();
  // 6 - 11 would be -5; a durability used up by a hit is replaced by -25, where the countdown
  // starts.
  EXPECT_EQ(a.durability, -25);
  EXPECT_EQ(Bullets[0].power, 30);
  // Debris is never hit again.
  SpawnBullet(0, 1, 1.05f, 0, 0, 10, 40, 44, 0, 1);
  UpdateBullets();
  EXPECT_EQ(a.durability, -25);
  // The first bullet is still flying in slot 0, so this one is in slot 1. Its full 44 shows that
  // it passed the debris without a hit.
  EXPECT_EQ(Bullets[1].power, 44);
}

TEST_F(Flight, TheListenerHearsOtherTeamsBulletsWhizzPast) {
  // The player supplies the listening team, 1, and stands far off the line of fire so that the
  // bullet can't hit him.
  Place(0, 20, 0, 20, 0, 2, 1);
  PlayerIndex = 0;
  for (int team = 1; team <= 2; team++) {
    SoundsPlayed.clear();
    Listen(0.5f, 1, 2);
    SpawnBullet(0, 1, 0, 0, 0, 10, 40, 44, 0, team);
    UpdateBullets();
    // Frees slot 0 for the next team's bullet.
    Bullets[0].life = 0;
    // The sub-steps at z = 1.0 .. 2.5 pass within 1.2 of the camera.
    EXPECT_EQ(Played(8), team == 1 ? 0 : 7) << "team " << team;
  }
}

TEST_F(Flight, AMissionLoadFreesEverySlotAndZeroesTheStatistics) {
  for (int i = 0; i < 10; i++) SpawnBullet(0, 1, 0, 0, 0, 10, 40, 44, 0, 1);
  // Bullets and statistics are cleared by separate calls, so each is checked after its own.
  ClearOtherMissionTables();
  EXPECT_EQ(BulletCount(), 0);
  RoundsFired = BulletHits = PelletHits = HeadShots = PelletHeadShots = Kills = 3;
  ClearPlayerStatistics();
  // The list copies the counters when the loop starts, so it has to come after the clearing call.
  for (int stat : {RoundsFired, BulletHits, PelletHits, HeadShots, PelletHeadShots, Kills}) {
    EXPECT_EQ(stat, 0);
  }
}

}  // namespace
