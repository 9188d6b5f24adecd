// The zombie: the hanging head, the shambling chase with its lead, the lunge,
// the grip on a victim and the blow every fifty frames.
#include "ai_fixture.h"

namespace {

using Melee = AiTest;

constexpr int ZombieType = 29;  // type % 4 = 1: lead factor 0.1
constexpr int NoModeStep = 4;   // the tail's chase still runs

Human& Zombie(int i, float x, float z) {
  Human& h = Humans[i];
  h = Human{};
  h.x = x;
  h.z = z;
  h.type = ZombieType;
  h.team = 3;
  h.hp = 1000;
  h.state = HumanActive;
  h.slot = 1;
  h.skill = 1;
  h.pitch = -0.1f;
  h.fireDelay = 40;
  h.pathPoint = -1;
  h.hitFrom = NoHitFrom;
  return h;
}

TEST_F(Melee, OnPatrolTheHeadHangsAndItShambles) {
  struct Case {
    float pitch;
    uint16_t look;
  };
  for (const Case c : {Case{-0.5f, ControlLookDown}, Case{-1.2f, ControlLookUp}, Case{-1.05f, 0}}) {
    Human& z = Zombie(0, 0, 0);
    z.pitch = c.pitch;
    z.fireDelay = 1;
    z.control = ControlForward | ControlBackward | ControlStrafeLeft | ControlFire | ControlLookUp;
    SeedRandom(FindSeed(3, [](const std::vector<int>& r) { return r[2] % 12 != 0; }));  // run kept
    Pass();
    EXPECT_EQ(z.control & (ControlLookUp | ControlLookDown), c.look);
    EXPECT_FALSE(Has(0, ControlForward | ControlBackward | ControlStrafeLeft | ControlFire));
    EXPECT_TRUE(Has(0, ControlWalk));  // run became walk
    EXPECT_EQ(z.fireDelay, 1);         // no blows without a victim
  }
}

TEST_F(Melee, TheChaseLeadsAMovingVictim) {
  for (float vx : {0.05f, -0.05f}) {
    Zombie(0, 0, 0);
    Place(1, 0, 10, 0.0f, 1).skill = 0;
    Humans[1].vx = vx;
    AiMode[0] = NoModeStep;
    AiTarget[0] = 1;
    // 180 x 0.1 = 18 frames of lead: the chase point is 1.8 to the side.
    SeedRandom(FindSeed(2, [](const std::vector<int>& r) { return r[1] % 6 != 1; }));
    Pass();
    EXPECT_TRUE(Has(0, vx > 0 ? ControlTurnRight : ControlTurnLeft));
    EXPECT_FALSE(Has(0, vx > 0 ? ControlTurnLeft : ControlTurnRight));
  }
}

TEST_F(Melee, ItLungesJustBeforeABlow) {
  struct Case {
    float x, z;
    int fireDelay;
    uint16_t want;
  };
  const Case cases[] = {
      {0, 2.0f, 10, ControlForward},  // near, on line, the blow close
      {0, 2.0f, 30, ControlWalk},     // the blow still far off
      {0, 3.0f, 10, ControlWalk},     // too far for a lunge
      {2.0f, 2.0f, 10, 0},            // 45 degrees off: only turns
  };
  for (const Case& c : cases) {
    Human& z = Zombie(0, 0, 0);
    z.fireDelay = static_cast<int8_t>(c.fireDelay);
    Place(1, c.x, c.z, 0.0f, 1).skill = 0;
    AiMode[0] = NoModeStep;
    AiTarget[0] = 1;
    Pass();
    EXPECT_EQ(z.control & (ControlForward | ControlWalk), c.want) << c.x << " " << c.z;
  }
}

TEST_F(Melee, TheGripSlowsDragsAndShakesTheVictim) {
  Zombie(0, 0, 0);
  Human& t = Place(1, 0.1f, 0.5f, 0.0f, 1);
  t.skill = 0;
  t.pitch = 0.0f;
  t.vy = 0.5f;
  AiMode[0] = NoModeStep;
  AiTarget[0] = 1;
  SeedRandom(4711);
  // Head, the turn-right draw, then the shake: pitch first, then yaw.
  const std::vector<int> r = PeekDraws(4);
  Pass();
  EXPECT_NEAR(t.vx, -0.042f, 1e-6f);  // toward (0, 0.5): straight to the left
  EXPECT_NEAR(t.vz, 0.0f, 1e-6f);
  EXPECT_NEAR(t.vy, 0.4f, 1e-6f);
  EXPECT_FLOAT_EQ(t.pitch, static_cast<float>(r[2] % 61 - 30) * 0.0017453289f);
  EXPECT_FLOAT_EQ(t.yaw, static_cast<float>(r[3] % 61 - 30) * 0.0017453289f);
}

TEST_F(Melee, TheGripCutsTheVictimsSpeedEveryFrame) {
  Zombie(0, 0, 0);
  Human& t = Place(1, 0.0f, 0.5f, 0.0f, 1);
  t.skill = 0;
  t.pitch = 0.0f;
  AiMode[0] = AiCloseCombat;
  AiTarget[0] = 1;
  for (int f = 0; f < 5; f++) {
    t.vx = 0.3f;
    t.vz = 0.2f;
    Humans[0].pitch = -0.1f;
    Humans[0].yaw = 0.0f;
    Pass();
    EXPECT_NEAR(t.vx, 0.03f, 1e-6f);  // already at the point: no drag
    EXPECT_NEAR(t.vz, 0.02f, 1e-6f);
    EXPECT_LE(std::fabs(t.pitch), (f + 1) * 30 * 0.0017453289f + 1e-6f);
  }
}

TEST_F(Melee, NoGripFromBehindAboveOrWithTheHeadDown) {
  struct Case {
    const char* what;
    float x, y, z, pitch;
  };
  const Case cases[] = {
      {"behind", 0, 0, -0.5f, -0.1f},
      {"too far", 0, 0, 0.95f, -0.1f},
      {"above", 0, 1.2f, 0.5f, -0.1f},
      {"head down", 0, 0, 0.5f, -0.4f},
  };
  for (const Case& c : cases) {
    Human& z = Zombie(0, 0, 0);
    z.pitch = c.pitch;
    Human& t = Place(1, c.x, c.z, 0.0f, 1);
    t.y = c.y;
    t.skill = 0;
    t.vx = 0.3f;
    AiMode[0] = NoModeStep;
    AiTarget[0] = 1;
    Pass();
    EXPECT_EQ(t.vx, 0.3f) << c.what;
  }
}

TEST_F(Melee, ABlowEveryFiftyPassesWhileFighting) {
  Human& z = Zombie(0, 0, 0);
  z.fireDelay = 3;
  Place(1, 0, 10, 0.0f, 1).skill = 0;
  AiMode[0] = NoModeStep;
  AiTarget[0] = 1;
  std::vector<int> blows;
  for (int f = 0; f < 160; f++) {
    Pass();
    if (Has(0, ControlFire)) blows.push_back(f);
  }
  ASSERT_EQ(blows.size(), 4u);
  EXPECT_EQ(blows[0], 2);
  EXPECT_EQ(blows[1], 52);
  EXPECT_EQ(blows[3], 152);
  EXPECT_EQ(z.fireDelay, 50 - 7);
}

TEST_F(Melee, AZombieSeesAVictimAndGoesForIt) {
  Human& z = Zombie(0, 0, 0);
  z.skill = 1;
  Place(1, 0, 5, 0.0f, 1).skill = 0;
  for (int f = 0; f < 100 && AiMode[0] == AiPatrol; f++) Pass();
  EXPECT_EQ(AiMode[0], AiCloseCombat);
  EXPECT_EQ(AiTarget[0], 1);
  z.control = 0;
  Pass();
  EXPECT_TRUE(Has(0, ControlWalk));
  EXPECT_FALSE(Has(0, ControlLookUp));  // no unarmed rule for a zombie
}

}  // namespace
