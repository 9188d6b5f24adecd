// Walls, ledges, ceilings and the check that undoes impossible movement.
#include "motion_fixture.h"

namespace {

using Walls = MotionTest;

TEST_F(Walls, RunningIntoAWallStopsAtItsFace) {
  LoadMap({Floor(), Box(-5, 0, 2, 5, 3, 3)});  // face at z = 2
  Human& h = Place(0, 0, 0, 0);
  Run(60, 0, ControlForward);
  EXPECT_LT(h.z, 2.0f);
  EXPECT_GT(h.z, 1.5f);
  EXPECT_FLOAT_EQ(h.y, 0.0f);
  EXPECT_NEAR(h.x, 0.0f, 1e-4f);
}

TEST_F(Walls, RunningAtAWallOnTheSlantSlidesAlongIt) {
  LoadMap({Floor(), Box(-20, 0, 2, 20, 3, 3)});
  Human& h = Place(0, 0, 0, 0, 0.78539819f);  // facing between +x and +z
  Run(100, 0, ControlForward);
  EXPECT_LT(h.z, 2.0f);
  EXPECT_GT(h.x, 3.0f);  // kept going along the wall
}

TEST_F(Walls, ACharacterNeverEntersAWallWhateverItsHeading) {
  // A closed room: every heading, run straight or at a slant into the walls
  // and corners, stays inside it.
  LoadMap({Floor(), Box(-4, 0, -4, 4, 3, -3), Box(-4, 0, 3, 4, 3, 4), Box(-4, 0, -3, -3, 3, 3),
           Box(3, 0, -3, 4, 3, 3)});
  for (int k = 0; k < 32; k++) {
    Human& h = Place(0, 0, 0, 0, k * 0.19634954f);
    const uint16_t bits = ControlForward | (k % 3 == 1 ? ControlStrafeLeft : 0) |
                          (k % 3 == 2 ? ControlStrafeRight : 0);
    for (int f = 0; f < 120; f++) {
      Run(1, 0, bits);
      ASSERT_FALSE(PointInBlocks(h.x, h.y + 1.0f, h.z)) << "heading " << k << " frame " << f;
      ASSERT_GT(h.x, -3.0f);
      ASSERT_LT(h.x, 3.0f);
      ASSERT_GT(h.z, -3.0f);
      ASSERT_LT(h.z, 3.0f);
    }
  }
}

TEST_F(Walls, ALowCeilingKeepsTheBodyOut) {
  LoadMap({Floor(), Box(-5, 1.5f, 2, 5, 3, 6)});  // an opening only 1.5 high
  Human& h = Place(0, 0, 0, 0);
  Run(60, 0, ControlForward);
  EXPECT_LT(h.z, 2.0f);
  EXPECT_FLOAT_EQ(h.y, 0.0f);
}

TEST_F(Walls, OneLowBlockIsSteppedUpOnto) {
  LoadMap({Floor(), Box(-5, -0.5f, 1, 5, 0.3f, 20)});  // set into the floor, as maps build steps
  Human& h = Place(0, 0, 0, 0);
  Run(60, 0, ControlForward);
  EXPECT_GT(h.z, 2.5f);
  EXPECT_GE(h.y, 0.3f);
  EXPECT_LT(h.y, 0.36f);
}

TEST_F(Walls, AKneeHighBlockIsNotSteppedUpOnto) {
  LoadMap({Floor(), Box(-5, 0, 1, 5, 0.5f, 6)});
  Human& h = Place(0, 0, 0, 0);
  Run(60, 0, ControlForward);
  EXPECT_LT(h.z, 1.0f);
  EXPECT_LT(h.y, 0.3f);
}

TEST_F(Walls, TheExtraProbesSlideAlongAShelfInsteadOfSticking) {
  // A shelf between knee and chest height, missed by the ordinary probes:
  // the head-room test alone stops the body dead under it; the knee probe
  // slides it along the shelf's face.
  for (int extra = 0; extra < 2; extra++) {
    SetUp();
    LoadMap({Floor(), Box(-20, 0.7f, 1, 20, 0.95f, 6)});
    ExtraWallProbes = extra;
    Human& h = Place(0, 0, 0, 0.5f, 0.78539819f);
    Run(80, 0, ControlForward);
    EXPECT_LT(h.z, 1.0f) << extra;
    if (extra)
      EXPECT_GT(h.x, 2.0f);
    else
      EXPECT_LT(h.x, 1.0f);
  }
}

struct Teleport {
  const char* name;
  float vx;
  bool undone;
};

class Sanity : public MotionTest, public ::testing::WithParamInterface<Teleport> {};

TEST_P(Sanity, AStepLongerThanTheVelocityAllowsIsUndone) {
  const Teleport& t = GetParam();
  Human& h = Place(0, 0, 0, 0);
  h.vx = t.vx;
  Run(1);
  EXPECT_FLOAT_EQ(h.x, t.undone ? 0.0f : t.vx);
  EXPECT_FLOAT_EQ(h.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, Sanity,
                         ::testing::Values(Teleport{"Small", 0.3f, false},
                                           Teleport{"UpToTheLimit", 1.19f, false},
                                           Teleport{"Teleport", 1.3f, true},
                                           Teleport{"Huge", 8.0f, true}),
                         [](const ::testing::TestParamInfo<Teleport>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(Walls, OnlyThePlayerIsStoppedByAThinWallAtEyeHeight) {
  // A thin board from 1.5 to 1.9 above the floor: none of the body probes
  // touch it and one run step carries the body past it, but the player's
  // eye line would cross it.
  LoadMap({Floor(), Box(-5, 1.5f, 0.2f, 5, 1.9f, 0.23f)});
  for (int player = 0; player < 2; player++) {
    Human& h = Place(0, 0, 0, 0.1f);
    PlayerIndex = player ? 0 : -1;
    h.vz = 0.15f;
    Run(1);
    if (player)
      EXPECT_FLOAT_EQ(h.z, 0.1f);
    else
      EXPECT_GT(h.z, 0.24f);
  }
}

TEST_F(Walls, FallingOutOfTheWorldKills) {
  LoadMap({Box(50, -1, 50, 60, 0, 60)});
  Human& h = Place(0, 0, -9.0f, 0);
  h.vy = -0.7f;
  Run(1);
  EXPECT_LT(h.y, -10.0f + 0.7f);
  Run(2);
  EXPECT_EQ(h.hp, 0);
  EXPECT_EQ(h.state, HumanDying);
}

}  // namespace
