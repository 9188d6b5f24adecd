// Decals: their axes on walls and floors, their life, and how they are drawn.
#include <cmath>

#include "scene_fixture.h"

namespace {

using scene::SceneTest;

// Follows decals from spawning through ageing to drawing. SpawnDecal fills the first free slot of
// the shared Decals table, UpdateDecals moves and ages the live ones, and DrawDecals turns them
// into fans. The tests read the table by slot number, so they clear it first to know that their
// first decal is in slot 0.
void ExpectVec(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

struct AxisCase {
  Vec3 normal;
  Vec3 first;  // the first axis at angle 0
};

TEST(DecalAxes, WallsFloorsAndCeilings) {
  const AxisCase cases[] = {
      {{1, 0, 0}, {0, 0, -1}},       // a wall facing +x
      {{0, 0, -1}, {-1, 0, 0}},      // a wall facing -z
      {{3, 0, 4}, {0.8f, 0, -0.6f}},  // not unit: the axis is still normalised
      {{0, 1, 0}, {0, 0, -1}},       // a floor
      {{0, -1, 0}, {0, 0, 1}},       // a ceiling
  };
  // Clearing for each case puts the unturned decal in slot 0 and the turned one in slot 1. For the
  // walls the expected axis is (n.z, 0, -n.x) of the unit normal: (3, 0, 4) becomes (0.6, 0, 0.8)
  // and gives (0.8, 0, -0.6). For a floor or ceiling that would be zero, so they have fixed axes.
  for (const AxisCase& c : cases) {
    ClearDecals();
    Vec3 n = Normalized(c.normal);
    SpawnDecal({0, 0, 0}, nullptr, c.normal, 0, 1, 0, 255, 0, 14, 10, 0);
    const Decal& d = Decals[0];
    ExpectVec(d.axis1, c.first, "first axis");
    EXPECT_NEAR(Length(d.axis2), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(d.axis2, n), 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(d.axis2, d.axis1), 0.0f, 1e-5f);
    // Turned a quarter by the angle, the first axis becomes the old second.
    Vec3 second = d.axis2;
    // The checks above leave the sign of the second axis open; this one settles which way a
    // positive angle turns.
    SpawnDecal({0, 0, 0}, nullptr, c.normal, 1.5707964f, 1, 0, 255, 0, 14, 10, 0);
    ExpectVec(Decals[1].axis1, second, "turned");
  }
}

TEST(DecalSpawn, CopiesEverythingAndDropsTheThirteenth) {
  ClearDecals();
  Vec3 v = {0.1f, 0, -0.2f};
  SpawnDecal({1, 2, 3}, &v, {1, 0, 0}, 0, 0.2f, 0.01f, 180, -6, 14, 40, 3);
  const Decal& d = Decals[0];
  ExpectVec(d.position, {1, 2, 3}, "position");
  ExpectVec(d.velocity, v, "velocity");
  EXPECT_EQ(d.size, 0.2f);
  EXPECT_EQ(d.growth, 0.01f);
  EXPECT_EQ(d.opacity, 180);
  EXPECT_EQ(d.opacityChange, -6);
  EXPECT_EQ(d.texture, 14);
  EXPECT_EQ(d.life, 40);
  EXPECT_EQ(d.delay, 3);
  // Fills the remaining slots, with x equal to the slot number so that an overwritten slot would
  // show.
  for (int i = 1; i < MaxDecals; i++)
    SpawnDecal({static_cast<float>(i), 0, 0}, nullptr, {0, 1, 0}, 0, 1, 0, 255, 0, 14, -1, 0);
  // With no slot free the new decal is dropped, and no live one gives way to it.
  SpawnDecal({99, 0, 0}, nullptr, {0, 1, 0}, 0, 1, 0, 255, 0, 14, -1, 0);
  for (int i = 1; i < MaxDecals; i++) EXPECT_EQ(Decals[i].position.x, static_cast<float>(i));
  EXPECT_EQ(Decals[0].position.x, 1.0f);
}

TEST(DecalUpdate, DelayThenGrowAndFade) {
  ClearDecals();
  Vec3 v = {0, -0.5f, 0};
  SpawnDecal({0, 0, 0}, &v, {1, 0, 0}, 0, 1, 0.5f, 30, -10, 14, 100, 2);
  Decal& d = Decals[0];
  UpdateDecals();
  UpdateDecals();
  EXPECT_EQ(d.size, 1.0f);  // still waiting
  EXPECT_EQ(d.opacity, 30);
  EXPECT_EQ(d.position.y, -1.0f);  // but moving
  // Life runs down during the delay too: 100 less two updates.
  EXPECT_EQ(d.life, 98);
  EXPECT_EQ(d.delay, 0);
  UpdateDecals();
  EXPECT_EQ(d.size, 1.5f);
  EXPECT_EQ(d.opacity, 20);
  UpdateDecals();
  EXPECT_EQ(d.opacity, 10);
  // Fading out ends the decal at once by setting its life to 0, though its time was far from over.
  UpdateDecals();  // 10 - 10 is not above 0: gone
  EXPECT_EQ(d.life, 0);
}

TEST(DecalUpdate, UntilFadedAndTimedOut) {
  ClearDecals();
  SpawnDecal({0, 0, 0}, nullptr, {1, 0, 0}, 0, 1, 0, 200, 0, 14, -1, 0);
  SpawnDecal({0, 0, 0}, nullptr, {1, 0, 0}, 0, 1, 0, 200, 0, 14, 3, 0);
  // A life of -1 means no time limit and must not be counted down. A timed life has to stop at 0,
  // since one step further would make it -1 and the decal permanent.
  for (int i = 0; i < 1000; i++) UpdateDecals();
  EXPECT_EQ(Decals[0].life, -1);
  EXPECT_EQ(Decals[0].opacity, 200);
  EXPECT_EQ(Decals[1].life, 0);
}

TEST_F(SceneTest, DecalsAreAlphaTestedFans) {
  SpawnDecal({1, 2, 3}, nullptr, {0, 1, 0}, 0, 0.5f, 0, 0xAA, 0, 14, -1, 0);
  SpawnDecal({4, 5, 6}, nullptr, {1, 0, 0}, 0, 0.5f, 0, 0xFF, 0, 15, -1, 0);
  // The floor decal already has (0, 0, -1) as its first axis, so both axes are now known.
  Decals[0].axis2 = {1, 0, 0};  // fixed axes for the check
  DrawDecals();
  const auto& calls = GfxRecordingCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "SetAlphaTest 1");
  EXPECT_EQ(calls.back(), "SetAlphaTest 0");
  const auto& d = GfxRecordingDraws();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(d[0].alphaTest);
  EXPECT_EQ(d[0].type, GFX_TRIANGLE_FAN);
  EXPECT_EQ(d[0].texture, TextureSlots[14]);
  EXPECT_EQ(d[1].texture, TextureSlots[15]);
  EXPECT_EQ(d[0].world.m[3][0], 1.0f);
  EXPECT_EQ(d[0].world.m[3][2], 3.0f);
  // The corners are plus and minus size times each axis, so size is half the diagonal: 0.5 * (0,
  // 0, -1) gives the first corner. Position is left to the world matrix.
  const float want[4][5] = {{0, 0, -0.5f, 0, 0}, {0.5f, 0, 0, 0, 1}, {0, 0, 0.5f, 1, 1},
                            {-0.5f, 0, 0, 1, 0}};
  for (int i = 0; i < 4; i++) {
    const GfxMapVertex& v = d[0].map(i);
    EXPECT_NEAR(v.x, want[i][0], 1e-6f) << i;
    EXPECT_NEAR(v.y, want[i][1], 1e-6f) << i;
    EXPECT_NEAR(v.z, want[i][2], 1e-6f) << i;
    EXPECT_EQ(v.u, want[i][3]) << i;
    EXPECT_EQ(v.v, want[i][4]) << i;
    // Opacity 0xAA becomes the alpha of a white vertex.
    EXPECT_EQ(v.colour, 0xAAFFFFFFu);
  }
}

TEST_F(SceneTest, NoLiveDecalsStillSwitchTheTestOnAndOff) {
  DrawDecals();
  EXPECT_TRUE(GfxRecordingDraws().empty());
  EXPECT_EQ(GfxRecordingCount("SetAlphaTest"), 2);
}

}  // namespace
