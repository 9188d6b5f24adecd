// Characters pushing each other apart, the zombie's blow, dying and death.
#include "motion_fixture.h"

namespace {

using Contact = MotionTest;

constexpr int Zombie = 29;  // kind 2, 1000 hit points
constexpr int Robot = 10;   // kind 1

TEST_F(Contact, CharactersTooCloseArePushedApart) {
  Place(0, 0, 0, 0);
  Place(1, 0.3f, 0, 0);
  Run(1);
  // p = 0.2: each gets 0.45 * 0.2 away from the other, halved once for
  // the one that has already moved this frame.
  EXPECT_LT(Humans[0].vx, 0.0f);
  EXPECT_GT(Humans[1].x, 0.3f);
  Run(30);
  EXPECT_GE(Humans[1].x - Humans[0].x, 0.45f);
  EXPECT_EQ(Humans[0].z, 0.0f);
  EXPECT_EQ(Humans[1].z, 0.0f);
}

TEST_F(Contact, NoPushWithoutADirectionOrAcrossHeightsOrFromTheDead) {
  struct Case {
    const char* name;
    float x1, y1;
    uint8_t state1;
  } cases[] = {
      {"SameSpot", 0.0f, 0.0f, HumanActive},
      {"FarAbove", 0.3f, 1.95f, HumanActive},
      {"Dead", 0.3f, 0.0f, HumanDead},
      {"Dying", 0.3f, 0.0f, HumanDying},
      {"JustOutOfReach", 0.5f, 0.0f, HumanActive},
  };
  for (const Case& c : cases) {
    SetUp();
    Place(0, 0, 0, 0);
    Human& b = Place(1, c.x1, c.y1, 0);
    b.state = c.state1;
    b.hitFrom = 0;
    Run(1);
    EXPECT_EQ(Humans[0].vx, 0.0f) << c.name;
    EXPECT_EQ(Humans[0].x, 0.0f) << c.name;
  }
}

struct Blow {
  const char* name;
  float x, y, z;  // the victim, the zombie standing at the origin facing +z
  int team;
  bool struck;
};

class Blows : public MotionTest, public ::testing::WithParamInterface<Blow> {};

TEST_P(Blows, ReachAFewTenthsAheadAtHeadHeight) {
  const Blow& b = GetParam();
  LoadMap({Floor(), Box(-5, 0.9f, -5, 5, 1.0f, 5)});  // a shelf to stand the high victim on
  Place(0, 0, 0, 0, 0, Zombie, 2);
  Human& v = Place(1, b.x, b.y, b.z, 0, 2, b.team);
  Run(1, 0, ControlFire);
  if (b.struck) {
    EXPECT_GE(110 - v.hp, 15);
    EXPECT_LE(110 - v.hp, 19);
    EXPECT_NEAR(v.hitFrom, 180, 1);  // toward the zombie, behind the victim
    ASSERT_GE(NoiseCount(), 1);
  } else {
    EXPECT_EQ(v.hp, 110);
    EXPECT_EQ(v.hitFrom, NoHitFrom);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Blows,
    ::testing::Values(Blow{"InFront", 0, 0, 0.4f, 1, true}, Blow{"TooFar", 0, 0, 0.6f, 1, false},
                      Blow{"Beside", 0.3f, 0, 0.2f, 1, true},
                      Blow{"Behind", 0, 0, -0.1f, 1, true},
                      Blow{"SameTeam", 0, 0, 0.4f, 2, false},
                      Blow{"OnAShelf", 0, 1.0f, 0.4f, 1, true},
                      Blow{"Below", 0, -0.2f, 0.4f, 1, false}),
    [](const ::testing::TestParamInfo<Blow>& p) { return std::string(p.param.name); });

TEST_F(Contact, AZombieStrikesEveryEnemyInReachEveryFrame) {
  Place(0, 0, 0, 0, 1.5707964f, Zombie, 2);  // facing +x
  Humans[0].weapon[0] = Humans[0].weapon[1] = 0;  // zombies are unarmed: only the blow
  Place(1, 0.3f, 0, 0.1f);
  Place(2, 0.3f, 0, -0.1f);
  Place(3, 0.3f, 0, 0, 0, 2, 2);  // a friend in the same spot
  ConfigData.ParticleEffects = 1;
  Run(1, 0, ControlFire);
  EXPECT_LT(Humans[1].hp, 110);
  EXPECT_LT(Humans[2].hp, 110);
  EXPECT_EQ(Humans[3].hp, 110);
  EXPECT_NEAR(Humans[1].hitFrom, -90, 1);
  EXPECT_EQ(EffectCount(), 6);  // three drops of blood a blow
  // Pushed apart by now; put back in reach, the next frame strikes again.
  const int after1 = Humans[1].hp;
  for (int i = 0; i < 4; i++) Humans[i].vx = Humans[i].vz = 0;
  Humans[0].x = Humans[0].z = 0;
  Humans[1].x = 0.3f;
  Humans[1].z = 0.1f;
  Run(1, 0, ControlFire);
  EXPECT_LT(Humans[1].hp, after1);
  // Without the fire bit, or for an ordinary character, no blow.
  const int after2 = Humans[1].hp;
  Run(1, 0, 0);
  EXPECT_EQ(Humans[1].hp, after2);
  Humans[0].type = 2;
  Run(1, 0, ControlFire);
  EXPECT_EQ(Humans[1].hp, after2);
}

TEST_F(Contact, ABodyKilledInMidAirStaysThere) {
  LoadMap({Floor()});
  Human& h = Place(0, 0, 5, 0);
  h.vy = 0.1f;
  Run(3);
  h.hp = 0;
  Run(1);
  ASSERT_EQ(h.state, HumanDying);
  const Vec3 at = Where(0);
  h.vx = 0.5f;  // a later blast pushes the body: it still does not move
  h.vy = -0.3f;
  Run(15);
  EXPECT_EQ(h.state, HumanDead);
  Run(30);
  EXPECT_EQ(h.x, at.x);
  EXPECT_EQ(h.y, at.y);
  EXPECT_EQ(h.z, at.z);
}

TEST_F(Contact, DeathDropsBothWeapons) {
  Human& h = Place(0, 0, 0, 0);
  h.weapon[0] = 3;
  h.magazine[0] = 15;
  h.hp = -5;
  Run(1);
  EXPECT_EQ(h.state, HumanDying);
  EXPECT_EQ(h.stateTimer, 1);
  EXPECT_EQ(h.weapon[0], 0);
  EXPECT_EQ(h.weapon[1], 0);
  ASSERT_EQ(PickupCount(), 2);
  EXPECT_EQ(Pickups[0].weapon, 3);
  EXPECT_EQ(Pickups[0].magazine, 15);
  EXPECT_EQ(Pickups[1].weapon, 1);
  EXPECT_EQ(Pickups[1].spare, 60);
  EXPECT_NEAR(Pickups[0].y, 1.6f, 1e-5f);
}

TEST_F(Contact, TheFallIsAwayFromTheHitAndLastsFifteenFrames) {
  struct Case {
    int16_t hitFrom;
    float yaw;
    float sign;  // +1 backward
  } cases[] = {{0, 0.0f, 1.0f}, {180, 0.0f, -1.0f}, {90, 1.5707964f, 1.0f}, {-90, 1.5707964f, -1.0f}};
  for (const Case& c : cases) {
    SetUp();
    Human& h = Place(0, 0, 0, 0, c.yaw);
    h.legYaw = 2.0f;
    h.pitch = 0.2f;
    h.hitFrom = c.hitFrom;
    h.hp = 0;
    Run(1);  // the normal update notices
    ASSERT_EQ(h.state, HumanDying);
    for (int f = 1; f <= 14; f++) {
      Run(1);
      ASSERT_EQ(h.state, HumanDying) << f;
    }
    EXPECT_GT(h.tilt * c.sign, 1.0f) << c.hitFrom;
    EXPECT_EQ(h.legYaw, h.yaw);
    EXPECT_FLOAT_EQ(h.pitch, 1.5707964f);  // the head goes back up when aimed up
    Run(1);
    EXPECT_EQ(h.state, HumanDead);
    EXPECT_EQ(h.stateTimer, 1);
    const float tilt = h.tilt;
    Run(5);
    EXPECT_EQ(h.tilt, tilt);
    EXPECT_EQ(h.stateTimer, 6);
  }
}

TEST_F(Contact, ARobotBurstsIntoSmokeWhenDead) {
  Human& h = Place(0, 0, 0, 0, 0, Robot);
  h.hp = 0;
  Run(16);
  EXPECT_EQ(h.state, HumanDead);
  EXPECT_EQ(EffectCount(), 3);
  for (int e = 0; e < 3; e++) EXPECT_EQ(Effects[e].texture, EffectSmokeTexture);
}

TEST_F(Contact, EveryUsedSlotCountsTimeAndSettlesItsKick) {
  Human& a = Place(0, 0, 0, 0);
  Human& dead = Place(5, 3, 0, 0);
  dead.state = HumanDead;
  dead.stateTimer = 255;
  dead.kick = 1.0f;
  a.kick = 0.5f;
  Run(1);
  EXPECT_EQ(a.stateTimer, 1);
  EXPECT_EQ(dead.stateTimer, 0);  // wraps
  EXPECT_FLOAT_EQ(dead.kick, 0.5f);
  EXPECT_FLOAT_EQ(a.kick, 0.25f);
  EXPECT_EQ(Humans[1].stateTimer, 0);  // a free slot is left alone
}

TEST_F(Contact, WoundsSpoilTheAim) {
  Human& h = Place(0, 0, 0, 0);
  h.hp = 39;
  Run(1);
  EXPECT_EQ(h.moveSpread, 3);
  Run(1, 0, ControlForward);
  EXPECT_EQ(h.moveSpread, 11);
  h.hp = 40;
  Run(1);
  EXPECT_EQ(h.moveSpread, 0);
}

}  // namespace
