// Gravity, landing, jumping, the ground tests and sliding off steep ground.
#include "motion_fixture.h"

namespace {

using Vertical = MotionTest;

// A wedge whose top falls from `high` at x0 to `low` at x1, over a bottom at y0.
Block Wedge(float x0, float x1, float z0, float z1, float y0, float high, float low) {
  Block b = Box(x0, y0, z0, x1, high, z1);
  b.y[1] = b.y[2] = low * 10.0f;  // the top corners at x1
  return b;
}

TEST_F(Vertical, FallingAcceleratesToALimit) {
  LoadMap({Box(50, -1, 50, 60, 0, 60)});  // nothing below the character
  Human& h = Place(0, 0, 200, 0);
  Run(1);
  EXPECT_NEAR(h.vy, -0.0198f, 1e-6f);
  EXPECT_NEAR(h.y, 200 - 0.33f * (0.0066f + 0.0132f), 1e-4f);
  EXPECT_EQ(h.moveSpread, 22);  // airborne aim is poor
  Run(40);
  EXPECT_FLOAT_EQ(h.vy, -0.7f);
  const float before = h.y;
  Run(1);
  EXPECT_NEAR(before - h.y, 0.693f, 1e-4f);
}

struct Landing {
  const char* name;
  float vy;
  int minLoss, maxLoss;
};

class Landings : public MotionTest, public ::testing::WithParamInterface<Landing> {};

TEST_P(Landings, HardLandingsCostHitPoints) {
  const Landing& l = GetParam();
  for (uint32_t seed = 1; seed <= 20; seed++) {
    SeedRandom(seed);
    Human& h = Place(0, 0, 0.1f, 0);
    h.vy = l.vy;
    Run(1);
    ASSERT_EQ(h.vy, 0.0f) << "landed in the first sub-step";
    EXPECT_GE(110 - h.hp, l.minLoss);
    EXPECT_LE(110 - h.hp, l.maxLoss);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Landings,
                         ::testing::Values(Landing{"Soft", -0.38f, 0, 0},
                                           Landing{"Hard", -0.5f, 45, 50},
                                           Landing{"Fastest", -0.7f, 120, 125}),
                         [](const ::testing::TestParamInfo<Landing>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(Vertical, AFallFromAHeightLandsOnTheFloor) {
  Human& h = Place(0, 0, 3, 0);
  Run(40);
  EXPECT_EQ(h.vy, 0.0f);
  EXPECT_LE(h.y, 0.05f);
  EXPECT_GT(h.y, -0.25f);
  EXPECT_EQ(h.hp, 110);  // three units is a safe drop
}

TEST_F(Vertical, AJumpCarriesOntoABlock) {
  LoadMap({Floor(), Box(-5, 0, 1.0f, 5, 0.8f, 20)});
  Human& h = Place(0, 0, 0, 0);
  Run(1, 0, ControlJump);
  EXPECT_FLOAT_EQ(h.vy, 0.22f);
  Run(60, 0, ControlForward);
  EXPECT_GT(h.z, 1.5f);
  EXPECT_GE(h.y, 0.75f);
  EXPECT_LT(h.y, 0.85f);
  EXPECT_EQ(h.vy, 0.0f);
  EXPECT_EQ(h.hp, 110);
}

TEST_F(Vertical, WithoutAJumpTheBlockStopsTheRun) {
  LoadMap({Floor(), Box(-5, 0, 1.0f, 5, 0.8f, 6)});
  Human& h = Place(0, 0, 0, 0);
  Run(60, 0, ControlForward);
  EXPECT_LT(h.z, 1.0f);
}

TEST_F(Vertical, ThePlayerNeedsGroundAllRoundTheFeet) {
  // Standing just past an edge, facing out over it: another character is
  // held by the ground behind its heels, the player falls.
  LoadMap({Box(-5, -1, -5, 0, 0, 5), Box(-5, -6, -5, 5, -5, 5)});
  for (int player = 0; player < 2; player++) {
    Human& h = Place(0, 0.02f, 0, 0, 1.5707964f);
    PlayerIndex = player ? 0 : -1;
    Run(1);
    if (player)
      EXPECT_LT(h.vy, 0.0f);
    else
      EXPECT_EQ(h.vy, 0.0f);
  }
}

TEST_F(Vertical, SteepGroundSlidesTheCharacterDown) {
  // A 60-degree slope falling toward +x, with the floor at its foot.
  LoadMap({Floor(), Wedge(-1, 0, -5, 5, -1, 1.7320508f, 0)});
  Human& h = Place(0, -0.5f, 0.866f + 0.01f, 0);  // standing on the slope
  Run(1, 0, ControlJump | ControlWalk);
  EXPECT_EQ(SlideTimer[0], 8);
  EXPECT_NEAR(h.vx, 0.12f * 0.8660254f, 1e-3f);
  EXPECT_LT(h.vy, 0.0f);  // the jump was taken back by the slide
  Run(1, 0, ControlJump);
  EXPECT_LT(h.vy, 0.22f) << "no jumping while sliding";
  Run(30);
  EXPECT_GT(h.x, 0.0f);  // off the slope, at its foot
  EXPECT_LT(h.y, 0.05f);
}

TEST_F(Vertical, GentleGroundHoldsTheCharacter) {
  // 30 degrees: walkable.
  LoadMap({Floor(), Wedge(-2, 0, -5, 5, -1, 1.1547005f, 0)});
  Human& h = Place(0, -1.0f, 0.577f + 0.01f, 0);
  Run(30);
  EXPECT_EQ(SlideTimer[0], 0);
  EXPECT_NEAR(h.x, -1.0f, 1e-4f);
}

TEST_F(Vertical, AJumpLandsBackWhereItStarted) {
  Human& h = Place(0, 0, 0, 0);
  Run(1, 0, ControlJump);
  float top = 0;
  int frames = 0;
  while (h.vy != 0.0f && frames < 100) {
    Run(1);
    if (h.y > top) top = h.y;
    frames++;
  }
  EXPECT_GT(top, 1.0f);
  EXPECT_LT(top, 1.5f);
  EXPECT_NEAR(h.y, 0.0f, 0.08f);
  EXPECT_EQ(h.hp, 110);
}

}  // namespace
