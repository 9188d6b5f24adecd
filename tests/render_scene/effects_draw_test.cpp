// Effect billboards: which are drawn, in which order, facing the camera.
#include <cmath>

#include "scene_fixture.h"
#include "world/vecmath.h"

namespace {

using scene::SceneTest;

// Checks that SortEffects lists the live effects by depth along the camera's view, and that
// DrawEffects draws them from that list as squares turned to the camera. Sorting must therefore
// come before drawing, and again after effects or camera change. The list holds slot numbers and
// ends with -1 unless it is full. This helper spawns a motionless effect; spawns fill the slots in
// order, so the expected numbers are the order of the calls.
void At(float x, float y, float z, uint8_t texture = 12) {
  SpawnEffect({.x = x, .y = y, .z = z, .rotation = 0, .size = 0.5f, .darkness = 0, .opacity = 255,
               .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0, .growth = 0, .darknessChange = 0,
               .opacityChange = 0, .life = 10, .texture = texture});
}

std::vector<int> List() {
  std::vector<int> out;
  // The bound is tested first because a full list has no -1 to stop at.
  for (int i = 0; i < MaxEffects && EffectDrawList[i] >= 0; i++) out.push_back(EffectDrawList[i]);
  return out;
}

TEST_F(SceneTest, SortedFarToNearWithoutThoseBehindTheEye) {
  At(0, 0, 5);    // 0
  At(1, 2, 10);   // 1
  At(0, 0, -1);   // 2 behind
  At(0, 0, 0);    // 3 at the eye, depth exactly 0: drawn
  At(-1, -2, 10); // 4 as far as 1: after it
  // A free slot keeps its old contents: this one still has a position in view, and only its life
  // of 0 keeps it out.
  Effects[5] = Effects[0];
  Effects[5].life = 0;  // free
  SortEffects();
  EXPECT_EQ(List(), (std::vector<int>{1, 4, 0, 3}));
  EXPECT_EQ(EffectDrawList[4], -1);
}

TEST_F(SceneTest, SortFollowsTheCameraAngles) {
  // The depths are 15 - 10 = 5, 5 - 10 = -5 and 30 - 10 = 20, so slot 2 comes first and slot 1
  // drops out.
  Camera = {10, 1, 0, 1.5707964f, 0, 0};  // at x = 10 looking along +x
  At(15, 1, 0);  // ahead
  At(5, 1, 0);   // behind
  At(30, 1, 0);  // ahead, farther
  SortEffects();
  EXPECT_EQ(List(), (std::vector<int>{2, 0}));
  Camera = {0, 0, 0, 0, -1.5707964f, 0};  // looking straight down
  // Starts again from slot 0; otherwise the numbers below would not match.
  ClearEffects();
  At(0, -3, 0.001f);
  At(0, 3, 0);
  SortEffects();
  EXPECT_EQ(List(), (std::vector<int>{0}));
}

TEST_F(SceneTest, AllSlotsListedFillTheListWithoutAnEnd) {
  // The depth grows with the slot number, so the sorted list is the slots in reverse.
  for (int i = 0; i < MaxEffects; i++) At(0, 0, 1 + static_cast<float>(i));
  SortEffects();
  EXPECT_EQ(EffectDrawList[0], MaxEffects - 1);
  EXPECT_EQ(EffectDrawList[MaxEffects - 1], 0);
  // Drawing has to stop at the table size by itself here.
  DrawEffects();
  EXPECT_EQ(GfxRecordingDraws().size(), static_cast<size_t>(MaxEffects));
}

TEST_F(SceneTest, OneTextureChangePerRun) {
  At(0, 0, 50, 12);
  At(0, 0, 40, 12);
  At(0, 0, 30, 13);
  At(0, 0, 20, 13);
  At(0, 0, 10, 12);
  SortEffects();
  DrawEffects();
  // From far to near the textures run 12, 12, 13, 13, 12. Depth order forbids joining the two runs
  // of 12, so 12 is bound twice.
  EXPECT_EQ(GfxRecordingCount("SetTexture"), 3);
  ASSERT_EQ(GfxRecordingDraws().size(), 5u);
  EXPECT_EQ(GfxRecordingDraws()[4].texture, TextureSlots[12]);
}

TEST_F(SceneTest, QuadColourCoordinatesAndPlacement) {
  SpawnEffect({.x = 1, .y = 2, .z = 3, .rotation = 0, .size = 0.25f, .darkness = 55, .opacity = 128,
               .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0, .growth = 0, .darknessChange = 0,
               .opacityChange = 0, .life = 10, .texture = 15});
  SortEffects();
  DrawEffects();
  ASSERT_EQ(GfxRecordingDraws().size(), 1u);
  const GfxRecordedDraw& d = GfxRecordingDraws()[0];
  EXPECT_EQ(d.type, GFX_TRIANGLE_FAN);
  EXPECT_EQ(d.primitiveCount, 2);
  EXPECT_EQ(d.texture, TextureSlots[15]);
  // Seen from a camera with no turn the square stands upright round its centre.
  const float corner[4][4] = {{0.25f, 0.25f, 1, 0}, {0.25f, -0.25f, 1, 1},
                              {-0.25f, -0.25f, 0, 1}, {-0.25f, 0.25f, 0, 0}};
  for (int i = 0; i < 4; i++) {
    const GfxMapVertex& v = d.map(i);
    // Opacity 128 is the alpha 0x80, and darkness is taken from white: 255 - 55 = 200 = 0xC8.
    EXPECT_EQ(v.colour, 0x80C8C8C8u);
    Vector3 w = TransformPoint({v.x, v.y, v.z}, d.world);
    EXPECT_NEAR(w.x, 1 + corner[i][0], 1e-5f);
    EXPECT_NEAR(w.y, 2 + corner[i][1], 1e-5f);
    EXPECT_NEAR(w.z, 3, 1e-5f);
    EXPECT_EQ(v.u, corner[i][2]);
    EXPECT_EQ(v.v, corner[i][3]);
  }
}

TEST_F(SceneTest, BillboardsFaceTheCameraWhateverItsAngles) {
  Camera = {0, 0, 0, 0.7f, 0.3f, 0.2f};
  Vec3 forward = {0, 0, 1};
  RotateVec(forward, Camera.roll, Camera.pitch, Camera.yaw);
  // Five units straight ahead, so the effect is in front of the eye and gets listed.
  Vec3 p = forward * 5;
  SpawnEffect({.x = p.x, .y = p.y, .z = p.z, .rotation = 0.4f, .size = 1, .darkness = 0,
               .opacity = 255, .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0, .growth = 0,
               .darknessChange = 0, .opacityChange = 0, .life = 10, .texture = 12});
  SortEffects();
  DrawEffects();
  ASSERT_EQ(GfxRecordingDraws().size(), 1u);
  const GfxRecordedDraw& d = GfxRecordingDraws()[0];
  Vector3 c[3];
  for (int i = 0; i < 3; i++) c[i] = TransformPoint({d.map(i).x, d.map(i).y, d.map(i).z}, d.world);
  Vec3 e1 = {c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z};
  Vec3 e2 = {c[2].x - c[0].x, c[2].y - c[0].y, c[2].z - c[0].z};
  Vec3 n = Normalized(Cross(e1, e2));
  // The normal's sign depends on the winding of the corners, so either direction passes. The
  // effect's own rotation of 0.4 may turn the square only within its plane.
  EXPECT_NEAR(std::fabs(Dot(n, forward)), 1.0f, 1e-4f);
}

}  // namespace
