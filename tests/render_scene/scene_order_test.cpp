// The order of the 3-D pass in each game state, for a small scene: a
// character, a weapon on the ground, an article, a decal and two effects.
#include <algorithm>

#include "combat/bullets.h"
#include "combat/grenades.h"
#include "scene_fixture.h"

namespace {

using scene::SceneTest;

// Puts known rows into the game's global tables, runs the drawing code against a recording device
// and compares what was recorded: mesh tags, textures, fog, alpha test and world matrices. SetUp
// fills the tables and empties the recording; a test then picks a GameState or alters a row and
// calls DrawScene3D, or one of DrawArticles, DrawBullets, DrawGrenades and DrawPickups. The list
// of draws says what was drawn and with which states, and the call log says where a state change
// fell between the draws.
class PassTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Put(0, 2, 1);  // upper 0, legs 1, arms 8, MP5 11
    ClearBullets();
    Bullets[7].life = 20;  // bullet mesh 12, texture 18
    Bullets[7].z = 8;
    ClearGrenades();
    Grenades[2].active = 1;  // the launcher's model 23, texture 32
    Grenades[2].z = 6;
    Pickups[4].weapon = 9;  // M4: mesh 29, texture 38
    Pickups[4].z = 3;
    Articles[2].durability = 6;
    Articles[2].kind = 0;  // can: mesh 37, texture 41
    Articles[2].z = 4;
    SpawnDecal({0, 1, 6}, nullptr, {0, 0, -1}, 0, 0.1f, 0, 200, 0, 14, -1, 0);
    // The two effects differ in depth and texture so that their order shows: z 9 with texture 12
    // has to come out before z 7 with texture 13.
    SpawnEffect({.x = 0, .y = 1, .z = 9, .rotation = 0, .size = 0.5f, .darkness = 0, .opacity = 200,
                 .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0, .growth = 0, .darknessChange = 0,
                 .opacityChange = 0, .life = 10, .texture = 12});
    SpawnEffect({.x = 0, .y = 1, .z = 7, .rotation = 0, .size = 0.5f, .darkness = 0, .opacity = 200,
                 .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0, .growth = 0, .darknessChange = 0,
                 .opacityChange = 0, .life = 10, .texture = 13});
    SkyIndex = 1;
    GfxSetFog(true);  // as the frame sets it before the pass
    GfxSetAlphaTest(false);
    // Has to come last. Tests that expect no SetFog or no SetAlphaTest call would otherwise find
    // the two made just above.
    GfxRecordingClear();
  }
  // Index of the first recorded call at or after from that begins with prefix, or -1 if there is
  // none. rfind at position 0 can match only at the start of the string, so "Clear" finds "Clear 2
  // 00000000 1" whatever its arguments are.
  static int CallIndex(const char* prefix, int from = 0) {
    const auto& calls = GfxRecordingCalls();
    for (int i = from; i < static_cast<int>(calls.size()); i++)
      if (calls[i].rfind(prefix, 0) == 0) return i;
    return -1;
  }
};

TEST_F(PassTest, MissionDrawsSkyWorldThingsThenSprites) {
  GameState = Mission;
  DrawScene3D();
  // Tags are mesh slots, with -1 for the decal and the effects: sky 26, the character 0, 1, 8 and
  // 11, grenade 23, bullet 12, pickup 29, article 37. The fixed indices below follow from this
  // order, so 5 is the grenade, 6 the bullet and 9 the decal.
  EXPECT_EQ(Tags(), (std::vector<float>{26, 0, 1, 8, 11, 23, 12, 29, 37, -1, -1, -1}));
  const auto& d = GfxRecordingDraws();
  // Ends the test on a wrong count, since the indices up to 11 would read past the end of a
  // shorter list.
  ASSERT_EQ(d.size(), 12u);
  EXPECT_EQ(d[5].texture, TextureSlots[32]);
  EXPECT_EQ(d[6].texture, TextureSlots[18]);
  // The sky: unfogged, its own texture, at the eye, scale 20.
  EXPECT_FALSE(d[0].fog);
  EXPECT_EQ(d[0].texture, TextureSlots[35]);
  EXPECT_FLOAT_EQ(d[0].world.m[0][0], 20.0f);
  // Then the depth buffer alone is cleared and fog comes back.
  int sky = CallIndex("DrawIndexed");
  int clear = CallIndex("Clear", sky);
  ASSERT_GT(clear, sky);
  EXPECT_EQ(GfxRecordingCalls()[clear], "Clear 2 00000000 1");
  // clear + 1 demands that fog returns with the very next call, before anything of the world is
  // drawn.
  EXPECT_EQ(CallIndex("SetFog 1", clear), clear + 1);
  for (size_t i = 1; i < d.size(); i++) EXPECT_TRUE(d[i].fog) << i;
  // The decal is alpha tested, nothing else is.
  for (size_t i = 0; i < d.size(); i++) EXPECT_EQ(d[i].alphaTest, i == 9) << i;
  EXPECT_EQ(d[9].texture, TextureSlots[14]);
  // Effects far to near.
  EXPECT_EQ(d[10].texture, TextureSlots[12]);
  EXPECT_EQ(d[11].texture, TextureSlots[13]);
  // Fog off for the overlay.
  EXPECT_EQ(GfxRecordingCalls().back(), "SetFog 0");
}

TEST_F(PassTest, MissionWithoutSky) {
  GameState = Mission;
  SkyIndex = 0;
  DrawScene3D();
  // Without the sky the depth clear that follows it goes too, and the first draw is the character,
  // already fogged.
  EXPECT_EQ(Tags(), (std::vector<float>{0, 1, 8, 11, 23, 12, 29, 37, -1, -1, -1}));
  EXPECT_EQ(GfxRecordingCount("Clear"), 0);
  EXPECT_TRUE(GfxRecordingDraws()[0].fog);
}

TEST_F(PassTest, NoDecalsWithoutParticleEffects) {
  GameState = Mission;
  ConfigData.ParticleEffects = 0;
  DrawScene3D();
  // One -1 fewer than in the full mission: the setting drops the decal but keeps both effects. The
  // alpha test is then not touched at all.
  EXPECT_EQ(Tags(), (std::vector<float>{26, 0, 1, 8, 11, 23, 12, 29, 37, -1, -1}));
  EXPECT_EQ(GfxRecordingCount("SetAlphaTest"), 0);
}

TEST_F(PassTest, OpeningIsUnfoggedAndHasNoArticles) {
  GameState = Opening;
  SkyIndex = 0;  // the opening always has its sky
  DrawScene3D();
  // The grenade's 23 is missing as well as the article's 37, though both rows are live; bullet,
  // pickup, decal and effects stay.
  EXPECT_EQ(Tags(), (std::vector<float>{26, 0, 1, 8, 11, 12, 29, -1, -1, -1}));
  // SetUp left fog on, so the pass itself has to switch it off before its first draw.
  for (const GfxRecordedDraw& d : GfxRecordingDraws()) EXPECT_FALSE(d.fog);
  EXPECT_EQ(GfxRecordingCount("SetFog 1"), 0);
}

TEST_F(PassTest, MissionSelectDrawsOnlyTheMapAndCharacters) {
  GameState = MissionSelect;
  DrawScene3D();
  // SkyIndex is 1 and the other tables are filled, yet none of that may show in this state.
  EXPECT_EQ(Tags(), (std::vector<float>{0, 1, 8, 11}));
  EXPECT_EQ(GfxRecordingCount("SetFog"), 0);
}

TEST_F(PassTest, BriefingAndResultHaveNoPass) {
  for (int state : {Briefing, Result}) {
    GameState = state;
    DrawScene3D();
    EXPECT_TRUE(GfxRecordingCalls().empty()) << state;
  }
}

TEST_F(PassTest, DebrisIsStillDrawnAndFreeArticlesAreNot) {
  GameState = Mission;
  SkyIndex = 0;
  // Below zero is not free: the article at -20 must be drawn, while row 5 at exactly 0 must not,
  // even with a kind set.
  Articles[2].durability = -20;
  Articles[2].tilt = 0.4f;
  Articles[5].durability = 0;
  Articles[5].kind = 7;
  DrawArticles();
  ASSERT_EQ(GfxRecordingDraws().size(), 1u);
  const GfxRecordedDraw& d = GfxRecordingDraws()[0];
  EXPECT_EQ(Tag(d), 37.0f);
  EXPECT_EQ(d.texture, TextureSlots[41]);
  // Scale by half, tilt by 0.4 as the pitch, then move to z 4. In another order the scale or the
  // turn would act on the position too.
  Matrix expect = MatrixMultiply(MatrixMultiply(MatrixScaling(0.5f, 0.5f, 0.5f),
                                                MatrixRotationYawPitchRoll(0, 0.4f, 0)),
                                 MatrixTranslation(0, 0, 4));
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(d.world.m[r][c], expect.m[r][c]);
}

TEST_F(PassTest, BulletsPointAlongTheirFlight) {
  Bullets[7].yaw = 0.5f;
  Bullets[7].pitch = 0.2f;
  // A full copy, so that life 0 is the one reason for it to be left out.
  Bullets[9] = Bullets[7];
  Bullets[9].life = 0;  // free
  DrawBullets();
  ASSERT_EQ(GfxRecordingDraws().size(), 1u);
  const GfxRecordedDraw& d = GfxRecordingDraws()[0];
  EXPECT_EQ(Tag(d), 12.0f);
  // The yaw gets a half turn added: 0.5 + 3.141592 = 3.641592. EXPECT_FLOAT_EQ allows only 4 units
  // in the last place, so a longer pi in the drawing code can fail here.
  Matrix expect = MatrixMultiply(MatrixMultiply(MatrixScaling(0.1f, 0.1f, 0.1f),
                                                MatrixRotationYawPitchRoll(0.5f + 3.141592f, 0.2f, 0)),
                                 MatrixTranslation(0, 0, 8));
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(d.world.m[r][c], expect.m[r][c]);
}

TEST_F(PassTest, GrenadesLieOnTheirSideWithTheLaunchersModel) {
  Grenades[2].heading = -0.4f;
  Grenades[3] = Grenades[2];
  Grenades[3].active = 0;  // free
  DrawGrenades();
  ASSERT_EQ(GfxRecordingDraws().size(), 1u);
  const GfxRecordedDraw& d = GfxRecordingDraws()[0];
  EXPECT_EQ(Tag(d), 23.0f);
  EXPECT_EQ(d.texture, TextureSlots[32]);
  // The heading goes in as the yaw, and a roll of 1.5707964, a quarter turn, lays the model on its
  // side.
  Matrix expect = MatrixMultiply(MatrixMultiply(MatrixScaling(0.8f, 0.8f, 0.8f),
                                                MatrixRotationYawPitchRoll(-0.4f, 0, 1.5707964f)),
                                 MatrixTranslation(0, 0, 6));
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(d.world.m[r][c], expect.m[r][c]);
}

TEST_F(PassTest, PickupsLieOnTheirSide) {
  Pickups[4].yaw = 0.8f;
  Pickups[7].weapon = 0;  // free
  DrawPickups();
  ASSERT_EQ(GfxRecordingDraws().size(), 1u);
  const GfxRecordedDraw& d = GfxRecordingDraws()[0];
  EXPECT_EQ(d.texture, TextureSlots[38]);
  // The same quarter-turn roll as for grenades, but with a scale of 0.68 in place of 0.8.
  Matrix expect = MatrixMultiply(MatrixMultiply(MatrixScaling(0.68f, 0.68f, 0.68f),
                                                MatrixRotationYawPitchRoll(0.8f, 0, 1.5707964f)),
                                 MatrixTranslation(0, 0, 3));
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(d.world.m[r][c], expect.m[r][c]);
}

}  // namespace
