// The view built from the camera and the in-mission player camera.
#include <cmath>

#include "recording_fixture.h"
#include "world/vecmath.h"
#include "world_blockmap/map_fixture.h"

namespace {

using View = Recording;

Vector3 InView(Vector3 worldPoint) {
  Matrix view;
  GfxGetTransform(GFX_VIEW, &view);
  return TransformPoint(worldPoint, view);
}

TEST_F(View, LooksAlongTheTurnedForward) {
  struct Case {
    float yaw, pitch;
    Vector3 forward;  // world direction that must come out as view +z
  };
  const float s = std::sqrt(0.5f);
  const Case cases[] = {
      {0, 0, {0, 0, 1}},
      {1.5707964f, 0, {1, 0, 0}},          // growing yaw turns right
      {-1.5707964f, 0, {-1, 0, 0}},
      {3.1415927f, 0, {0, 0, -1}},
      {0, 0.5235988f, {0, 0.5f, 0.8660254f}},  // positive pitch looks up
      {1.5707964f, 0.7853982f, {s, s, 0}},
  };
  for (const Case& c : cases) {
    Camera = {1, 2, 3, c.yaw, c.pitch, 0};
    SetViewFromCamera();
    Vector3 v = InView({1 + c.forward.x, 2 + c.forward.y, 3 + c.forward.z});
    SCOPED_TRACE(c.yaw);
    SCOPED_TRACE(c.pitch);
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, 0, 1e-5f);
    EXPECT_NEAR(v.z, 1, 1e-5f);
  }
  // Level, world up is view up; rolled a quarter turn, world +x is.
  Camera = {0, 0, 0, 0, 0, 0};
  SetViewFromCamera();
  Vector3 up = InView({0, 1, 0});
  EXPECT_NEAR(up.y, 1, 1e-5f);
  Camera.roll = 1.5707964f;
  SetViewFromCamera();
  Vector3 x = InView({1, 0, 0});
  EXPECT_NEAR(x.y, 1, 1e-5f);
}

class PlayerCamera : public Recording {
 protected:
  void SetUp() override {
    Recording::SetUp();
    UseBlocks({});
    PlayerIndex = 3;
    Humans[3].state = HumanActive;
    memset(KeyNow, 0, sizeof KeyNow);
    FirstPersonView = 1;
    CameraViewSeen = 1;
    CameraYawOffset = 0;
    CameraPitchOffset = 0;
    Camera = {};
  }
  void TearDown() override {
    UseBlocks({});
    memset(KeyNow, 0, sizeof KeyNow);
    Recording::TearDown();
  }
  Human& P() { return Humans[3]; }
};

TEST_F(PlayerCamera, FirstPersonSitsInTheHead) {
  P().x = 4;
  P().y = 1;
  P().z = -2;
  P().yaw = 0.5f;
  P().pitch = 0.1f;
  UpdatePlayerCamera();
  EXPECT_FLOAT_EQ(Camera.yaw, 0.5f);
  EXPECT_FLOAT_EQ(Camera.pitch, 0.1f);
  Vec3 offset{0, 0, 0.01f};
  RotateVec(offset, 0, 0.1f, 0.5f);
  EXPECT_FLOAT_EQ(Camera.x, 4 + offset.x);
  EXPECT_FLOAT_EQ(Camera.y, 2.9f + offset.y);
  EXPECT_FLOAT_EQ(Camera.z, -2 + offset.z);
}

TEST_F(PlayerCamera, ThirdPersonFollowsAFifthOfTheWayFromBehind) {
  FirstPersonView = 0;
  P().yaw = 1.0f;
  UpdatePlayerCamera();
  EXPECT_EQ(CameraViewSeen, 0);
  EXPECT_FLOAT_EQ(CameraPitchOffset, -0.34906578f);
  EXPECT_FLOAT_EQ(Camera.yaw, 0.2f * 1.0f);
  EXPECT_FLOAT_EQ(Camera.pitch, 0.2f * -0.34906578f);
  for (int i = 0; i < 200; i++) UpdatePlayerCamera();
  EXPECT_NEAR(Camera.yaw, 1.0f, 1e-5f);
  // Behind and above the head: 1.4 back along the heading, tilted by the pitch.
  Vec3 offset{0, 0.3f, -1.4f};
  RotateVec(offset, 0, Camera.pitch, Camera.yaw);
  EXPECT_NEAR(Camera.x, offset.x, 1e-5f);
  EXPECT_NEAR(Camera.y, 1.9f + offset.y, 1e-5f);
  EXPECT_NEAR(Camera.z, offset.z, 1e-5f);
  EXPECT_LT(Camera.x, 0);  // heading 1 rad faces +x: the eye is on the -x side
}

TEST_F(PlayerCamera, KeypadOrbitsOnlyInThirdPerson) {
  KeyNow[0x64] = 0x80;  // keypad 4
  KeyNow[0x68] = 0x80;  // keypad 8
  UpdatePlayerCamera();
  EXPECT_FLOAT_EQ(CameraYawOffset, 0);
  FirstPersonView = 0;
  UpdatePlayerCamera();  // the switch resets the offsets, then the keys count
  EXPECT_FLOAT_EQ(CameraYawOffset, 0.034906577f);
  EXPECT_FLOAT_EQ(CameraPitchOffset, -0.34906578f - 0.034906577f);
  KeyNow[0x64] = 0;
  KeyNow[0x68] = 0;
  KeyNow[0x66] = 0x80;
  KeyNow[0x65] = 0x80;
  UpdatePlayerCamera();
  EXPECT_NEAR(CameraYawOffset, 0, 1e-7f);
  EXPECT_NEAR(CameraPitchOffset, -0.34906578f, 1e-6f);
}

TEST_F(PlayerCamera, DeadPlayerIsCircledFromAbove) {
  P().state = HumanDead;
  P().pitch = 0.3f;
  UpdatePlayerCamera();
  EXPECT_EQ(FirstPersonView, 0);  // whatever view was chosen
  UpdatePlayerCamera();  // sees the forced switch: the offsets start again
  float before = CameraYawOffset;
  EXPECT_FLOAT_EQ(before, 0.017453289f);
  for (int i = 0; i < 200; i++) UpdatePlayerCamera();
  EXPECT_NEAR(CameraYawOffset - before, 200 * 0.017453289f, 1e-3f);
  float look = CameraPitchOffset + P().pitch;
  EXPECT_GT(look, -1.5882493f - 0.027f);
  EXPECT_LT(look, -1.5533427f + 0.027f);
  EXPECT_LT(Camera.pitch, -1.4f);  // looking nearly straight down
}

TEST_F(PlayerCamera, WallBehindPutsTheEyeJustInFrontOfIt) {
  // A wall whose front face is the plane z = -1.0, facing the player.
  UseBlocks({MakeBox(-5, 0, -1.2f, 5, 5, -1.0f)});
  FirstPersonView = 0;
  CameraViewSeen = 0;
  CameraPitchOffset = -0.34906578f;
  Camera.pitch = -0.34906578f;
  UpdatePlayerCamera();
  EXPECT_NEAR(Camera.z, -0.95f, 1e-4f);
  EXPECT_FALSE(PointInBlocks(Camera.x, Camera.y, Camera.z));
  // Without the wall the eye goes all the way back.
  UseBlocks({});
  UpdatePlayerCamera();
  EXPECT_LT(Camera.z, -1.2f);
}

TEST_F(PlayerCamera, NoPlayerLeavesTheCameraAlone) {
  PlayerIndex = -1;
  Camera = {1, 2, 3, 4, 5, 6};
  UpdatePlayerCamera();
  EXPECT_FLOAT_EQ(Camera.x, 1);
  EXPECT_FLOAT_EQ(Camera.roll, 6);
}

}  // namespace
