// The pass over all characters: the reset at mission load, who is driven,
// the head and tail every driven character goes through, and the order in
// which a patrol makes its random draws.
#include "ai_fixture.h"

namespace {

using AiPass = AiTest;

constexpr uint16_t AllBits = 0x7fff;
constexpr uint16_t OneFrame = ControlJump | ControlReload | ControlChangeWeapon | ControlDrop | ControlFireMode;

TEST_F(AiPass, ResetClearsModeAndCountersButKeepsTargetPostAndLast) {
  for (int i = 0; i < MaxHumans; i++) {
    AiMode[i] = AiRangedCombat;
    AiTarget[i] = 7;
    AlertFrames[i] = 55;
    PointTimer[i] = 9;
    PostTimer[i] = 120;
    PostX[i] = 3.0f;
    PostZ[i] = 4.0f;
    LastX[i] = LastY[i] = LastZ[i] = 5.0f;
  }
  UpdateAi(0);
  for (int i = 0; i < MaxHumans; i++) {
    EXPECT_EQ(AiMode[i], AiPatrol);
    EXPECT_EQ(AlertFrames[i], 0);
    EXPECT_EQ(PointTimer[i], 0);
    EXPECT_EQ(PostTimer[i], 0);
    EXPECT_EQ(AiTarget[i], 7);
    EXPECT_EQ(PostX[i], 3.0f);
    EXPECT_EQ(PostZ[i], 4.0f);
    EXPECT_EQ(LastY[i], 5.0f);
  }
}

TEST_F(AiPass, SomeCharactersAreNeverDriven) {
  struct Case {
    const char* what;
    uint8_t state;
    uint8_t skill;
    bool player;
  };
  const Case cases[] = {
      {"empty slot", HumanFree, 3, false},
      {"dead", HumanDead, 3, false},
      {"the player", HumanActive, 3, true},
      {"skill 0", HumanActive, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Human& h = Place(4, 0, 0);
    h.state = c.state;
    h.skill = c.skill;
    h.control = AllBits;
    PlayerIndex = c.player ? 4 : -1;
    MakeNoise(0, 0, 0, 10, NoiseEveryone);
    const uint32_t before = RandomState;
    Pass();
    EXPECT_EQ(h.control, AllBits);
    EXPECT_EQ(RandomState, before);            // not a single draw
    EXPECT_EQ(NoiseEvents[0].source, 0);       // the list is freed all the same
  }
}

TEST_F(AiPass, DyingReloadingAndChangingCharactersAreDriven) {
  for (uint8_t state : {HumanDying, HumanReloading, HumanChanging}) {
    Human& h = Place(0, 0, 0);
    h.state = state;
    h.control = OneFrame;
    Pass();
    EXPECT_EQ(h.control & OneFrame, 0) << int(state);
  }
}

TEST_F(AiPass, WithNoPlayerEveryCharacterIsDriven) {
  Place(0, 0, 0).control = OneFrame;
  Place(1, 5, 0).control = OneFrame;
  AiMode[0] = AiMode[1] = 9;  // no mode step
  PlayerIndex = -1;
  Pass();
  EXPECT_EQ(Humans[0].control & OneFrame, 0);
  EXPECT_EQ(Humans[1].control & OneFrame, 0);
  PlayerIndex = 1;
  Humans[0].control = Humans[1].control = OneFrame;
  Pass();
  EXPECT_EQ(Humans[0].control & OneFrame, 0);
  EXPECT_EQ(Humans[1].control, OneFrame);
}

// With an unknown mode only the head and tail run: one draw, for walk.
TEST_F(AiPass, HeadLetsGoOfOneFrameBitsAndSemiAutomaticFire) {
  struct Case {
    int weapon;
    bool fireKept;
  };
  for (const Case c : {Case{1, true}, Case{3, false}, Case{4, false}, Case{16, true}}) {
    SCOPED_TRACE(c.weapon);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
      Human& h = Place(0, 0, 0);
      h.weapon[1] = static_cast<int8_t>(c.weapon);
      h.control = AllBits;
      AiMode[0] = 200;
      SeedRandom(seed);
      const bool walkGoes = PeekDraws(1)[0] % 3 == 0;
      const uint32_t before = RandomState;
      Pass();
      EXPECT_EQ(DrawsBetween(before, RandomState), 1);
      uint16_t want = AllBits & ~OneFrame;
      if (!c.fireKept) want &= ~ControlFire;
      if (walkGoes) want &= ~ControlWalk;
      EXPECT_EQ(h.control, want);
    }
  }
}

TEST_F(AiPass, TailRecordsThePositionAndClearsAlertFramesOutsideAlert) {
  Human& h = Place(0, 1.5f, -2.0f);
  h.y = 0.25f;
  AiMode[0] = 7;
  AlertFrames[0] = 40;
  Pass();
  EXPECT_EQ(LastX[0], 1.5f);
  EXPECT_EQ(LastY[0], 0.25f);
  EXPECT_EQ(LastZ[0], -2.0f);
  EXPECT_EQ(AlertFrames[0], 0);
}

TEST_F(AiPass, ACarriedCaseIsHeldLow) {
  Human& h = Place(0, 0, 0);
  h.weapon[1] = WeaponCase;
  h.control = ControlLookUp;
  AiMode[0] = 7;
  Pass();
  EXPECT_TRUE(Has(0, ControlLookDown));
  EXPECT_FALSE(Has(0, ControlLookUp));
}

// A patrol with no path and nobody about: head, nine releases in table order,
// the jump and unstick draws, 4 x looks random looks, the dead-mate look.
TEST_F(AiPass, PatrolDrawsInOrder) {
  const uint16_t release[9] = {ControlFire,     ControlForward,  ControlBackward,
                               ControlStrafeLeft, ControlStrafeRight, ControlLookUp,
                               ControlLookDown, ControlTurnLeft, ControlTurnRight};
  const int odds[9] = {5, 12, 12, 12, 12, 15, 15, 18, 18};
  for (uint32_t seed : {7u, 99u, 4242u, 31337u}) {
    SCOPED_TRACE(seed);
    Human& h = Place(0, 0, 0);  // skill 3: four looks, so 16 random looks
    const uint16_t start = ControlFire | ControlForward | ControlBackward | ControlStrafeLeft |
                           ControlStrafeRight | ControlLookUp | ControlLookDown | ControlTurnLeft |
                           ControlTurnRight | ControlWalk | ControlJump;
    h.control = start;
    SeedRandom(seed);
    const std::vector<int> r = PeekDraws(40);
    const uint32_t before = RandomState;
    Pass();
    EXPECT_EQ(DrawsBetween(before, RandomState), 1 + 9 + 1 + 1 + 16 + 1);
    uint16_t want = start & ~ControlJump;
    if (r[0] % 3 == 0) want &= ~ControlWalk;
    for (int b = 0; b < 9; b++)
      if (r[1 + b] % odds[b] == 0) want &= ~release[b];
    EXPECT_EQ(h.control, want);
    EXPECT_EQ(AiMode[0], AiPatrol);
  }
}

TEST_F(AiPass, NoisesAreHeardInTheNextPassOnly) {
  Place(0, 0, 0);
  Pass();  // a noise made after this pass...
  MakeNoise(1, 1.9f, 0, 5, NoiseEveryone);
  Pass();  // ...is heard in the next one
  EXPECT_EQ(AiMode[0], AiAlert);
  EXPECT_EQ(NoiseEvents[0].source, 0);
}

}  // namespace
