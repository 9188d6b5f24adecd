// Grenades: launching, flight with gravity and drag, going off on a surface
// or by the fuse, damage and push with distance and cover, kills, articles.
#include <cmath>

#include "combat_bullets/combat_fixture.h"

namespace {

class GrenadeTest : public CombatTest {
 protected:
  // A grenade lying still at p that goes off in the next update.
  static void BlastAt(Vec3 p, bool byPlayer = false) {
    const int g = LaunchGrenade(p.x, p.y, p.z, 0, 0, 0, 1, 1);
    ASSERT_GE(g, 0);
    // Launching leaves byPlayer at 0, so the flag has to be set between the launch and the update
    // that sets the grenade off.
    Grenades[g].byPlayer = byPlayer ? 1 : 0;
    UpdateGrenades();
    ASSERT_EQ(Grenades[g].active, 0);
  }
  static int ActiveGrenades() {
    int n = 0;
    for (const Grenade& g : Grenades) n += g.active != 0;
    return n;
  }
};

TEST_F(GrenadeTest, LaunchSetsItsFlightAndTakesTheLowestFreeSlot) {
  EXPECT_EQ(LaunchGrenade(1, 2, 3, 0.5f, 0.25f, 5.0f, 153, 1), 0);
  const Grenade& g = Grenades[0];
  EXPECT_EQ(g.x, 1.0f);
  EXPECT_EQ(g.y, 2.0f);
  EXPECT_EQ(g.z, 3.0f);
  // The pitch splits the speed into a vertical part and a horizontal part, and the yaw then splits
  // the horizontal part between x and z.
  EXPECT_FLOAT_EQ(g.vx, std::sin(0.5f) * 5.0f * std::cos(0.25f));
  EXPECT_FLOAT_EQ(g.vy, std::sin(0.25f) * 5.0f);
  EXPECT_FLOAT_EQ(g.vz, std::cos(0.5f) * 5.0f * std::cos(0.25f));
  EXPECT_FLOAT_EQ(g.heading, 0.5f + 3.141592f);
  EXPECT_EQ(g.fuse, 153);
  EXPECT_EQ(g.active, 1);
  EXPECT_EQ(g.byPlayer, 0);
  // Slot 0 is already taken, so each launch must return the next index until the table is full;
  // one more then returns -1.
  for (int i = 1; i < MaxGrenades; i++) EXPECT_EQ(LaunchGrenade(0, 0, 0, 0, 0, 1, 5, 1), i);
  EXPECT_EQ(LaunchGrenade(0, 0, 0, 0, 0, 1, 5, 1), -1);
  // Clearing active is all it takes to free a slot, and the next launch reuses it although it lies
  // in the middle of the table.
  Grenades[7].active = 0;
  EXPECT_EQ(LaunchGrenade(0, 0, 0, 0, 0, 1, 5, 1), 7);
}

TEST_F(GrenadeTest, FliesWithGravityAndDrag) {
  LaunchGrenade(0, 10, 0, 0, 0, 0.5f, 153, 1);
  UpdateGrenades();
  const Grenade& g = Grenades[0];
  EXPECT_FLOAT_EQ(g.z, 0.5f);
  // The grenade moves by its old velocity first, so the height is unchanged in the first update.
  // Gravity is then added and drag scales the result, which gives -0.017 * 0.98 for the next move.
  EXPECT_FLOAT_EQ(g.y, 10.0f);
  EXPECT_FLOAT_EQ(g.vz, 0.5f * 0.98f);
  EXPECT_FLOAT_EQ(g.vy, -0.017f * 0.98f);
  EXPECT_EQ(g.fuse, 152);
  UpdateGrenades();
  EXPECT_FLOAT_EQ(g.y, 10.0f - 0.017f * 0.98f);
}

TEST_F(GrenadeTest, NeverTouchingAnythingItGoesOffAfterItsFuse) {
  // With no blocks at all there is nothing to hit, which leaves the fuse as the only way to go
  // off.
  LoadMap({});
  LaunchGrenade(0, 10, 0, 0, 0.3f, 5.0f, 153, 1);
  // 152 updates bring the fuse from 153 down to 1; the next one sets the grenade off.
  for (int f = 0; f < 152; f++) UpdateGrenades();
  EXPECT_EQ(Grenades[0].active, 1);
  EXPECT_EQ(NoiseCount(8.0f), 0);
  UpdateGrenades();
  EXPECT_EQ(Grenades[0].active, 0);
  ASSERT_EQ(NoiseCount(8.0f), 1);
  // With drag the steps shrink by 2% each, so the flight covers about 228 units along z. The noise
  // must come from there and not from the launch point.
  EXPECT_GT(NoiseEvents[0].z, 100.0f) << "far out in the air";
}

TEST_F(GrenadeTest, FiredAtAWallItGoesOffWhereItStarted) {
  // The first step would end at z = 5, beyond the far face of the box at z = 4, so the hit is only
  // found by testing the whole path and not just its end.
  LoadMap({Floor(), Box(-5, 0, 3, 5, 4, 4)});
  Listen(0, 1.9f, -5);
  LaunchGrenade(0, 1.9f, 0, 0, 0, 5.0f, 153, 1);
  UpdateGrenades();
  EXPECT_EQ(Grenades[0].active, 0);
  EXPECT_EQ(Grenades[0].z, 0.0f);
  EXPECT_EQ(Grenades[0].y, 1.9f);
  ASSERT_EQ(NoiseCount(8.0f), 1);
  EXPECT_EQ(NoiseEvents[0].z, 0.0f);
  EXPECT_EQ(NoiseEvents[0].source, NoiseEveryone);
  EXPECT_EQ(Played(7), 1);
  // Fire and five clouds of smoke.
  EXPECT_EQ(EffectCount(EffectFlashTexture), 1);
  EXPECT_EQ(EffectCount(EffectSmokeTexture), 5);
  for (const Effect& e : Effects) {
    // Free slots may hold any position, so only live effects are checked.
    if (e.life == 0) continue;
    EXPECT_NEAR(e.z, 0.0f, 0.07f);
    EXPECT_NEAR(e.y, 1.9f, 0.06f);
  }
}

TEST_F(GrenadeTest, CharactersFlyThroughNothing) {
  // A grenade passes characters: only surfaces stop it.
  Place(0, 0, 0, 2);
  LaunchGrenade(0, 1.0f, 0, 0, 0, 1.0f, 153, 1);
  for (int f = 0; f < 4; f++) UpdateGrenades();
  EXPECT_EQ(Grenades[0].active, 1);
  // The steps of 1, 0.98, 0.96 and 0.94 add up to about 3.88, well past the character at z = 2.
  EXPECT_GT(Grenades[0].z, 3.0f);
}

TEST_F(GrenadeTest, DamageFallsWithDistanceAndCoverStopsIt) {
  struct Case {
    float x;
    bool wall;
    int lost;
  };
  // The blast at body-point height: body 28 at 5 units; head at sqrt(25 + 1.6^2).
  const float head5 = std::sqrt(25.0f + 1.6f * 1.6f);
  // Damage is (7.5 - distance) times a factor for each point, cut to a whole number before adding.
  // At 5 units the body takes 28 and the head, 5.25 units away, takes 31, so 59 in all.
  const Case cases[] = {
      {5.0f, false, 28 + static_cast<int>((7.5f - head5) * 14.000001f)},
      {5.0f, true, 0},
      {7.4f, false, static_cast<int>(0.1f * 11.333334f)},  // the head is out of reach
      {8.0f, false, 0},
      {1.0f, false, static_cast<int>(6.5f * 11.333334f) +
                        static_cast<int>((7.5f - std::sqrt(1.0f + 1.6f * 1.6f)) * 14.000001f)},
  };
  for (const Case& c : cases) {
    // Starting afresh for each row keeps the wall of the second row from shielding the later ones.
    SetUp();
    if (c.wall) LoadMap({Floor(), Box(2, 0, -3, 3, 4, 3)});
    Human& h = Place(0, c.x, 0, 0);
    // The nearest row costs 151 points, so the high starting value keeps the character alive and
    // the whole loss measurable.
    h.hp = 1000;
    BlastAt({0, 0.2f, 0});
    EXPECT_EQ(1000 - h.hp, c.lost) << "x " << c.x << (c.wall ? " behind a wall" : "");
    if (c.lost > 0) {
      EXPECT_GT(h.vx, 0.0f) << "thrown away from the blast";
      // The angle is in degrees relative to the way the character faces. It looks along +z with
      // the blast on its -x side, which gives -90.
      EXPECT_NEAR(h.hitFrom, -90, 1) << "toward the blast";
    } else {
      EXPECT_EQ(h.vx, 0.0f);
      EXPECT_EQ(h.hitFrom, NoHitFrom);
    }
  }
}

TEST_F(GrenadeTest, ThePushGrowsTowardTheBlast) {
  Human& near = Place(0, 0, 0, 2);
  Human& far = Place(1, 0, 0, -5);
  near.hp = far.hp = 1000;
  BlastAt({0, 0.2f, 0});
  EXPECT_GT(near.vz, 0.0f);
  EXPECT_LT(far.vz, 0.0f);
  // The two stand on opposite sides of the blast and are pushed in opposite directions, so only
  // the sizes are compared.
  EXPECT_GT(std::fabs(near.vz), std::fabs(far.vz));
  EXPECT_GT(near.vy, 0.0f) << "the head point above the blast is thrown up";
}

TEST_F(GrenadeTest, TheThrowerIsHurtByItsOwnGrenade) {
  LoadMap({Floor(), Box(-5, 0, 1, 5, 4, 2)});
  Human& h = Place(0, 0, 0, 0);
  h.pitch = 0;
  h.weapon[1] = 13;
  h.magazine[1] = 1;
  h.control = ControlFire;
  // The character has to fire before the grenades are updated. The wall 1 unit ahead then sets the
  // grenade off where it was launched, right beside the thrower.
  UpdateHumans();
  ASSERT_EQ(ActiveGrenades(), 1);
  UpdateGrenades();
  EXPECT_LE(h.hp, 0);
}

TEST_F(GrenadeTest, ThePlayersGrenadeCountsTheLivesItEnds) {
  Human& a = Place(0, 2, 0, 0);
  Human& b = Place(1, -2, 0, 0);
  Human& dying = Place(2, 0, 0, 2);
  Human& dead = Place(3, 0, 0, -2);
  Human& tough = Place(4, 0, 0, 3);
  a.hp = b.hp = 5;
  dying.state = HumanDying;
  dying.hp = 0;
  dead.state = HumanDead;
  dead.hp = 0;
  tough.hp = 1000;
  BlastAt({0, 0.2f, 0}, true);
  // Only a and b go from alive to dead: at 2 units the body alone would lose 62 points. The dying
  // one was at 0 already and is not counted again, and the tough one survives.
  EXPECT_EQ(Kills, 2);
  EXPECT_LT(dying.hp, 0) << "the dying are still hurt";
  EXPECT_EQ(dead.hp, 0) << "the dead are not";
  EXPECT_GT(tough.hp, 0);

  SetUp();
  Human& c = Place(0, 2, 0, 0);
  c.hp = 5;
  BlastAt({0, 0.2f, 0}, false);
  EXPECT_LE(c.hp, 0);
  EXPECT_EQ(Kills, 0) << "not the player's grenade";
}

TEST_F(GrenadeTest, GrenadesHurtEveryTeam) {
  Human& friendOfThrower = Place(0, 2, 0, 0, 0, 2, 1);
  Human& enemy = Place(1, -2, 0, 0, 0, 2, 2);
  friendOfThrower.hp = enemy.hp = 1000;
  BlastAt({0, 0.2f, 0});
  EXPECT_LT(friendOfThrower.hp, 1000);
  // Both stand 2 units from the blast, so an equal loss shows that the team does not scale the
  // damage either.
  EXPECT_EQ(friendOfThrower.hp, enemy.hp);
}

TEST_F(GrenadeTest, BloodOrDustAtEachPartHit) {
  for (int particles = 0; particles < 2; particles++) {
    SetUp();
    ConfigData.ParticleEffects = static_cast<uint8_t>(particles);
    Human& h = Place(0, 3, 0, 0);
    h.hp = 1000;
    BlastAt({0, 0.2f, 0});
    EXPECT_EQ(EffectCount(EffectBloodTexture), particles ? 2 : 0);
    // Body and head are both within reach at 3 units, so there are two hits. With particles off
    // each adds a puff to the five of the blast, making 7.
    EXPECT_EQ(EffectCount(EffectSmokeTexture), 5 + (particles ? 0 : 2));
  }
}

TEST_F(GrenadeTest, ArticlesInReachAreDamagedOrBroken) {
  struct Case {
    float distance;
    int durability, after;
  };
  // At 7 units an article loses 6 points: 60 becomes 54, while 5 is used up and the article
  // breaks. Breaking sets -25, the 25 frames of debris flight. At 7.6 units it is out of reach.
  const Case cases[] = {{7.0f, 5, -25}, {7.6f, 5, 5}, {7.0f, 60, 54}, {1.0f, 60, -25}};
  for (const Case& c : cases) {
    SetUp();
    Article& a = Articles[5];
    a = Article{};
    a.x = c.distance;
    a.y = 0.5f;
    a.kind = 1;
    a.durability = static_cast<int8_t>(c.durability);
    BlastAt({0, 0.5f, 0});
    EXPECT_EQ(a.durability, c.after) << "at " << c.distance;
  }
  // Behind a wall it is safe.
  SetUp();
  LoadMap({Floor(), Box(2, 0, -3, 3, 4, 3)});
  Article& a = Articles[0];
  a = Article{};
  a.x = 4;
  a.y = 0.5f;
  a.kind = 1;
  a.durability = 60;
  BlastAt({0, 0.5f, 0});
  EXPECT_EQ(a.durability, 60);
}

TEST_F(GrenadeTest, AMissionLoadFreesEveryGrenade) {
  // No update runs after the launches, so all five are still active when the tables are cleared.
  for (int i = 0; i < 5; i++) LaunchGrenade(0, 5, 0, 0, 0, 0.1f, 153, 1);
  ClearOtherMissionTables();
  EXPECT_EQ(ActiveGrenades(), 0);
}

}  // namespace
