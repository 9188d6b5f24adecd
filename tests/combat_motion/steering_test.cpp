// Turning, the mouse, the movement table and the leg cycle on flat ground.
#include "motion_fixture.h"

namespace {

using Steering = MotionTest;

TEST_F(Steering, HeldTurnRisesToASteadyRateAndStopsAtOnce) {
  Human& h = Place(0, 0, 0, 0);
  float before = h.yaw;
  std::vector<float> steps;
  for (int f = 0; f < 40; f++) {
    Run(1, 0, ControlTurnRight);
    steps.push_back(h.yaw - before);
    before = h.yaw;
  }
  EXPECT_NEAR(steps[0], 0.013962631f, 1e-7f);
  EXPECT_NEAR(steps[1], 0.02513274f, 1e-6f);
  EXPECT_NEAR(steps[39], 5 * 0.013962631f, 1e-5f);
  for (size_t k = 1; k < steps.size(); k++) EXPECT_GE(steps[k], steps[k - 1]);

  // Both keys together stop the turn in the same frame; so does letting go.
  Run(1, 0, ControlTurnLeft | ControlTurnRight);
  EXPECT_EQ(h.yaw, before);
  Run(5, 0, ControlTurnLeft);
  before = h.yaw;
  Run(1, 0, 0);
  EXPECT_EQ(h.yaw, before);
}

TEST_F(Steering, LookingIsHeldToSeventyDegrees) {
  Human& h = Place(0, 0, 0, 0);
  Run(60, 0, ControlLookUp);
  EXPECT_FLOAT_EQ(h.pitch, 1.2217302f);
  Run(80, 0, ControlLookDown);
  EXPECT_FLOAT_EQ(h.pitch, -1.2217302f);
  EXPECT_LT(h.yaw, 1e-9f);  // looking never turns
}

TEST_F(Steering, TheMouseTurnsOnlyThePlayer) {
  Place(0, 0, 0, 0);
  Place(1, 5, 0, 5);
  PlayerIndex = 0;
  MouseTurnX = 10;   // cursor left of the centre: turn left
  MouseTurnY = -20;  // below: look down
  MouseGain = 0.5f;
  Run(1);
  EXPECT_NEAR(Humans[0].yaw, -10 * 0.5f * 0.017453289f, 1e-6f);
  EXPECT_NEAR(Humans[0].pitch, -20 * 0.5f * 0.017453289f, 1e-6f);
  EXPECT_EQ(Humans[1].yaw, 0.0f);
  EXPECT_EQ(Humans[1].pitch, 0.0f);
}

struct Gait {
  const char* name;
  uint16_t bits;
  float stepX, stepZ;  // settled movement per frame, facing +z
  uint8_t motion;
  int8_t spread;
  float noise;  // footstep radius, 0 = silent
};

class Gaits : public MotionTest, public ::testing::WithParamInterface<Gait> {};

TEST_P(Gaits, SettleToTwiceTheAddedSpeed) {
  const Gait& g = GetParam();
  Human& h = Place(0, 0, 0, 0);
  Run(30, 0, g.bits);
  ClearNoiseEvents();
  const Vec3 before = Where(0);
  Run(1, 0, g.bits);
  EXPECT_NEAR(h.x - before.x, g.stepX, 2e-4f);
  EXPECT_NEAR(h.z - before.z, g.stepZ, 2e-4f);
  EXPECT_FLOAT_EQ(h.y, 0.0f);
  EXPECT_EQ(h.motion, g.motion);
  EXPECT_EQ(h.moveSpread, g.spread);
  if (g.noise == 0.0f) {
    EXPECT_EQ(NoiseCount(), 0);
  } else {
    ASSERT_EQ(NoiseCount(), 1);
    EXPECT_FLOAT_EQ(NoiseEvents[0].radius, g.noise);
    EXPECT_EQ(NoiseEvents[0].source, 2);  // team 1 + 1
  }
}

constexpr float Diagonal = 0.12f * 0.70710678f;
constexpr float BackDiagonal = 0.076f * 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    Table, Gaits,
    ::testing::Values(
        Gait{"Run", ControlForward, 0, 0.14f, 1, 8, 4},
        Gait{"Walk", ControlWalk, 0, 0.07f, 2, 4, 0},
        Gait{"WalkBeatsRun", ControlWalk | ControlForward, 0, 0.07f, 2, 4, 0},
        Gait{"WalkBeatsEverything", ControlWalk | ControlBackward | ControlStrafeLeft, 0, 0.07f,
             2, 4, 0},
        Gait{"RunLeft", ControlForward | ControlStrafeLeft, -Diagonal, Diagonal, 1, 8, 4},
        Gait{"RunRight", ControlForward | ControlStrafeRight, Diagonal, Diagonal, 1, 8, 4},
        Gait{"Back", ControlBackward, 0, -0.076f, 1, 6, 3},
        Gait{"BackLeft", ControlBackward | ControlStrafeLeft, -BackDiagonal, -BackDiagonal, 1, 6,
             3},
        Gait{"BackRight", ControlBackward | ControlStrafeRight, BackDiagonal, -BackDiagonal, 1,
             6, 3},
        Gait{"SideLeft", ControlStrafeLeft, -0.1f, 0, 1, 7, 3.5f},
        Gait{"SideRight", ControlStrafeRight, 0.1f, 0, 1, 7, 3.5f},
        Gait{"Stand", 0, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<Gait>& p) { return std::string(p.param.name); });

TEST_F(Steering, TheLegsEaseTowardTheDirectionOfMotion) {
  Human& h = Place(0, 0, 0, 0);
  Run(1, 0, ControlStrafeRight);
  EXPECT_NEAR(h.legYaw, 0.15f * 1.5707964f, 1e-6f);
  Run(60, 0, ControlStrafeRight);
  EXPECT_NEAR(h.legYaw, 1.5707964f, 1e-4f);
  Run(60, 0, ControlBackward | ControlStrafeLeft);  // backing away to the left: legs to the right
  EXPECT_NEAR(h.legYaw, 0.78539819f, 1e-4f);
}

TEST_F(Steering, LegCycles) {
  Human& h = Place(0, 0, 0, 0);
  std::vector<int> frames;
  for (int f = 0; f < 26; f++) {
    Run(1, 0, ControlForward);
    frames.push_back(h.animFrame);
  }
  // Running: a new pose every second frame, 1..12 round again.
  EXPECT_EQ(frames[0], 0);
  EXPECT_EQ(frames[1], 1);
  EXPECT_EQ(frames[23], 12);
  EXPECT_EQ(frames[25], 1);

  // Backing runs the cycle the other way, one pose every fourth frame.
  Run(1, 0, ControlBackward);
  EXPECT_EQ(h.animFrame, 12);
  Run(4, 0, ControlBackward);
  EXPECT_EQ(h.animFrame, 11);

  // Walking: poses 13..20, three frames each, from a fresh counter.
  h.animCounter = 0;
  frames.clear();
  for (int f = 0; f < 27; f++) {
    Run(1, 0, ControlWalk);
    frames.push_back(h.animFrame);
  }
  EXPECT_EQ(frames[2], 13);
  EXPECT_EQ(frames[4], 13);
  EXPECT_EQ(frames[5], 14);
  EXPECT_EQ(frames[23], 20);
  EXPECT_EQ(frames[26], 13);

  Run(1, 0, 0);
  EXPECT_EQ(h.animFrame, 0);
  EXPECT_EQ(h.motion, 0);
}

}  // namespace
