// What a character is drawn from, in each view mode.
#include <cmath>

#include "render/skins.h"
#include "scene_fixture.h"

namespace {

using scene::SceneTest;

struct Part {
  float mesh;
  int texture;  // texture slot bound for the draw
};

std::vector<Part> Parts() {
  std::vector<Part> out;
  for (const GfxRecordedDraw& d : GfxRecordingDraws())
    out.push_back({SceneTest::Tag(d), SceneTest::TextureSlotOf(d.texture)});
  return out;
}

void ExpectParts(const std::vector<Part>& expected) {
  std::vector<Part> got = Parts();
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_EQ(got[i].mesh, expected[i].mesh) << "draw " << i;
    EXPECT_EQ(got[i].texture, expected[i].texture) << "draw " << i;
  }
}

// Type 2 wears skin 1 and the default upper body; M92F (3) is held with the
// pistol arms (9), mesh 13, texture 19.
TEST_F(SceneTest, ThirdPersonPlayerHasBodyLegsArmsAndWeapon) {
  SkinTextureMap[1] = 21;
  Human& p = Put(0, 2, 3);
  p.animFrame = 14;
  PlayerIndex = 0;
  DrawCharacters();
  ExpectParts({{0, 21}, {17, 21}, {9, 21}, {13, 19}});
}

TEST_F(SceneTest, EmptyHandsDrawArmsButNoWeapon) {
  SkinTextureMap[23] = 22;
  Human& p = Put(3, 13, 0);
  p.animFrame = 1;
  DrawCharacters();
  // Frame 1 is pose 56, between run06 (7) and run01 (2): tagged 4.5.
  ExpectParts({{0, 22}, {4.5f, 22}, {27, 22}});
}

TEST_F(SceneTest, FirstPersonSkipsTheOwnBodyUnlessOwnArmsAreShown) {
  SkinTextureMap[1] = 21;
  SkinTextureMap[4] = 24;
  Put(0, 2, 3);
  Put(1, 8, 22);  // skin 4; MK23 SD: arms 9, mesh 60, texture 56
  PlayerIndex = 0;
  FirstPersonView = 1;
  DrawCharacters();
  ExpectParts({{0, 24}, {1, 24}, {9, 24}, {60, 56}});

  GfxRecordingClear();
  ShowOwnArms = 1;
  GfxSetTexture(0, TextureSlots[5]);
  DrawCharacters();
  // The own arms keep the texture bound before: the skin is not bound for them.
  ExpectParts({{9, 5}, {13, 19}, {0, 24}, {1, 24}, {9, 24}, {60, 56}});
}

TEST_F(SceneTest, ASkinThatIsNotLoadedKeepsTheBoundTexture) {
  Put(0, 2, 3);  // skin 1 not loaded
  GfxSetTexture(0, TextureSlots[7]);
  DrawCharacters();
  ExpectParts({{0, 7}, {1, 7}, {9, 7}, {13, 19}});
}

TEST_F(SceneTest, FreeSlotsAreSkippedAndTheDeadAreDrawn) {
  Put(5, 2, 3).state = 1;
  Humans[6] = Human{};
  DrawCharacters();
  EXPECT_EQ(GfxRecordingDraws().size(), 4u);
}

TEST_F(SceneTest, UpperBodyOfTheTypeAndPlacementOfEachPart) {
  Human& p = Put(0, 0, 3, 1, 5);  // type 0: upper body 38
  p.yaw = 1.5707964f;            // facing +x
  p.legYaw = 0.5f;
  DrawCharacters();
  const auto& d = GfxRecordingDraws();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(Tag(d[0]), 38.0f);
  EXPECT_FLOAT_EQ(d[0].world.m[3][1], -0.02f);
  // Scale 0.9 for the body parts: the length of a row of the world matrix.
  float len = std::sqrt(d[1].world.m[0][0] * d[1].world.m[0][0] +
                        d[1].world.m[0][1] * d[1].world.m[0][1] +
                        d[1].world.m[0][2] * d[1].world.m[0][2]);
  EXPECT_NEAR(len, 0.9f, 1e-5f);
  // Legs turn with legYaw + pi: the model's -z front ends up along the legs' heading.
  Vector3 front = TransformNormal({0, 0, -1}, d[1].world);
  EXPECT_NEAR(front.x, 0.9f * std::sin(0.5f), 1e-5f);
  EXPECT_NEAR(front.z, 0.9f * std::cos(0.5f), 1e-5f);
  // Arms at the shoulder.
  EXPECT_NEAR(d[2].world.m[3][0], 1.0f, 1e-5f);
  EXPECT_NEAR(d[2].world.m[3][1], 1.6f, 1e-5f);
  EXPECT_NEAR(d[2].world.m[3][2], 5.0f, 1e-5f);
  // The M92F grip (2, 7, 57) hundredths, turned to face +x.
  EXPECT_NEAR(d[3].world.m[3][0], 1.57f, 1e-5f);
  EXPECT_NEAR(d[3].world.m[3][1], 1.67f, 1e-5f);
  EXPECT_NEAR(d[3].world.m[3][2], 4.98f, 1e-5f);
  len = std::sqrt(d[3].world.m[1][0] * d[3].world.m[1][0] + d[3].world.m[1][1] * d[3].world.m[1][1] +
                  d[3].world.m[1][2] * d[3].world.m[1][2]);
  EXPECT_NEAR(len, 0.7f, 1e-5f);
}

TEST_F(SceneTest, AimAndKickTipArmsAndWeaponTogether) {
  Human& p = Put(0, 2, 1);  // MP5: grip (8, 9, 35)
  p.pitch = 0.3f;
  p.kick = 0.1f;
  DrawCharacters();
  const auto& d = GfxRecordingDraws();
  ASSERT_EQ(d.size(), 4u);
  // The arms' front points up by the aim: pitch + kick.
  Vector3 front = TransformNormal({0, 0, -1}, d[2].world);
  EXPECT_NEAR(std::atan2(front.y, front.z), 0.4f, 1e-5f);
  // The grip turns with the aim about the shoulder.
  float y = 0.09f * std::cos(0.4f) + 0.35f * std::sin(0.4f);
  float z = 0.35f * std::cos(0.4f) - 0.09f * std::sin(0.4f);
  EXPECT_NEAR(d[3].world.m[3][1], 1.6f + y, 1e-5f);
  EXPECT_NEAR(d[3].world.m[3][2], 5.0f + z, 1e-5f);
}

}  // namespace
