// The player camera following the player: first person at the eye, third
// person behind and above, and never on the far side of a wall.
#include "motion_fixture.h"
#include "render/device.h"

namespace {

class PlayerCamera : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    std::memset(KeyNow, 0, sizeof KeyNow);
    std::memset(KeyBefore, 0, sizeof KeyBefore);
    Camera = {};
    CameraViewSeen = -1;  // the next view seen resets the offsets
    PlayerIndex = 0;
  }
  static void Follow(int frames) {
    for (int f = 0; f < frames; f++) UpdatePlayerCamera();
  }
};

TEST_F(PlayerCamera, FirstPersonSitsAtTheEye) {
  Human& p = Place(0, 2, 0, 3, 0.5f);
  p.pitch = 0.1f;
  FirstPersonView = 1;
  Follow(1);
  EXPECT_FLOAT_EQ(Camera.yaw, 0.5f);
  EXPECT_FLOAT_EQ(Camera.pitch, 0.1f);
  EXPECT_NEAR(Camera.x, 2.0f, 0.011f);
  EXPECT_NEAR(Camera.y, 1.9f, 0.011f);
  EXPECT_NEAR(Camera.z, 3.0f, 0.011f);
}

TEST_F(PlayerCamera, ThirdPersonFollowsFromBehindAndAbove) {
  Place(0, 0, 0, 0);
  Humans[0].pitch = 0.0f;
  FirstPersonView = 0;
  Follow(60);
  EXPECT_NEAR(Camera.pitch, -0.34906578f, 1e-4f);
  EXPECT_LT(Camera.z, -1.0f);
  EXPECT_GT(Camera.y, 1.9f);
}

TEST_F(PlayerCamera, ThirdPersonWithTheBackToAWallStopsInFrontOfIt) {
  LoadMap({Floor(), Box(-5, 0, -3, 5, 4, -0.8f)});  // its face at z = -0.8 looks toward +z
  Place(0, 0, 0, 0);
  FirstPersonView = 0;
  Follow(60);
  EXPECT_NEAR(Camera.z, -0.8f + 0.05f, 1e-4f);
  EXPECT_FALSE(PointInBlocks(Camera.x, Camera.y, Camera.z));
}

TEST_F(PlayerCamera, TheDeadAreWatchedFromAboveInThirdPerson) {
  Human& p = Place(0, 0, 0, 0);
  p.state = HumanDead;
  FirstPersonView = 1;
  Follow(200);
  EXPECT_EQ(FirstPersonView, 0);
  const float look = WrapAngle(CameraPitchOffset + p.pitch);
  EXPECT_LT(look, -1.5533427f + 0.03f);
  EXPECT_GT(look, -1.5882493f - 0.03f);
  const float yaw = CameraYawOffset;
  Follow(1);
  EXPECT_NEAR(CameraYawOffset - yaw, 0.017453289f, 1e-5f);  // a slow orbit
}

TEST_F(PlayerCamera, FollowsTheWalkingPlayer) {
  // The camera step after the motion step, as in a mission frame.
  LoadMap({Floor(), Box(-5, 0, 6, 5, 3, 7)});
  Place(0, 0, 0, 0);
  FirstPersonView = 1;
  for (int f = 0; f < 80; f++) {
    Humans[0].control = ControlForward;
    UpdateHumans();
    UpdatePlayerCamera();
    ASSERT_NEAR(Camera.z, Humans[0].z, 0.011f);
    ASSERT_LT(Camera.z, 6.0f);
  }
}

}  // namespace
