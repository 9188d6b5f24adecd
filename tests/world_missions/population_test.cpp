/*
 * Builds tiny mission files, runs PopulateMission on them and checks what lands in the global
 * tables of characters, pickups, articles and skins. The usual path is that the fixture resets the
 * tables, Points writes and loads a point file, the test seeds the generator, and only then
 * PopulateMission runs. Where placement is random, a second generator started from the same seed
 * repeats the draws, which pins both the values and the number of draws. Indexes into MapPoints
 * follow the order of the literals given to Points.
 */
#include <gtest/gtest.h>

#include "combat/human.h"
#include "combat/pickups.h"
#include "core/game.h"
#include "core/random.h"
#include "mission_fixtures.h"
#include "platform/os.h"
#include "render/map_buffers.h"
#include "render/skins.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/points.h"
#include "world/population.h"

using mfix::Pt;

namespace {

struct PopulationTest : ::testing::Test {
  mfix::ScratchDir dir;
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    // These tables are globals that outlive a test; characters left by an earlier one would hold
    // slots and shift the indexes checked below.
    for (Human& h : Humans) h = Human{};
    ClearPickups();
    ClearArticles();
    PlayerIndex = -1;
    // No blocks: nothing below anything.
    mfix::WriteBytes("m/temp.bd1", mfix::BlockFile({}));
    LoadBlockMap("./m/", "temp.bd1");
  }
  // Loads the points without populating, so a test can still seed the generator before
  // PopulateMission draws from it.
  void Points(const std::vector<Pt>& points) {
    mfix::WriteBytes("m/p.pd1", mfix::PointFile(points));
    LoadMissionPoints("./m/", "p.pd1");
  }
};

TEST_F(PopulationTest, CharacterTakesTypeAndTeamFromItsDefinitionWithSeededOffsets) {
  Points({
      {0, 0, 0, 0, 0, 2, 7, 50},          // definition: type 2, team 7
      {30, 40, -50, 1.0f, 1, 50, 60, 0},  // the player, path id 60
      {0, 0, 0, 0, 3, 0, 60, 60},         // its first path point
  });
  SeedRandom(1234);
  // Has to be drawn from in the game's own order: heading first, then z, then x. File coordinates
  // are tenths, so 30 becomes 3.0 before an offset of at most 0.01 is added.
  mfix::Lcg lcg(1234);
  PopulateMission();
  float ja = static_cast<float>(lcg.Next() % 161 - 80) * 0.00017453289f;
  float jz = static_cast<float>(lcg.Next() % 201 - 100) * 0.0001f;
  float jx = static_cast<float>(lcg.Next() % 201 - 100) * 0.0001f;
  EXPECT_EQ(RandomState, lcg.state);  // exactly three draws

  const Human& h = Humans[0];
  EXPECT_EQ(h.state, HumanActive);
  EXPECT_FLOAT_EQ(h.x, 3.0f + jx);
  EXPECT_FLOAT_EQ(h.y, 4.0f + 0.01f);
  EXPECT_FLOAT_EQ(h.z, -5.0f + jz);
  EXPECT_FLOAT_EQ(h.yaw, 1.0f + ja);
  EXPECT_EQ(h.legYaw, h.yaw);
  EXPECT_FLOAT_EQ(h.pitch, -0.5235987f);
  EXPECT_EQ(h.type, 2);
  EXPECT_EQ(h.team, 7);
  EXPECT_EQ(h.hp, HumanTypeTable[2].hitPoints);
  EXPECT_EQ(h.skill, HumanTypeTable[2].skill);
  EXPECT_EQ(h.slot, 1);
  EXPECT_EQ(h.weapon[0], HumanTypeTable[2].weapon0);
  EXPECT_EQ(h.weapon[1], HumanTypeTable[2].weapon1);
  EXPECT_EQ(h.magazine[0], WeaponTable[h.weapon[0]].magazineSize);
  // Two magazines in reserve, kept to one byte: 30 rounds give 60, while 150 would give 300 & 255
  // = 44.
  EXPECT_EQ(h.spare[1], (WeaponTable[h.weapon[1]].magazineSize * 2) & 255);
  EXPECT_EQ(h.pathPoint, 2);
  EXPECT_EQ(h.hitFrom, -180);
  EXPECT_EQ(PlayerIndex, 0);
  EXPECT_EQ(MapPoints[1].p4, 0);  // now the character number
}

TEST_F(PopulationTest, LaterPlayerPointWinsAndOneGunPointsEmptySlotOne) {
  Points({
      {0, 0, 0, 0, 0, 2, 1, 50},
      {0, 0, 0, 0, 1, 50, 0, 0},
      {0, 0, 0, 0, 6, 50, 0, 0},
      {0, 0, 0, 0, 1, 50, 0, 9},
  });
  SeedRandom(1);
  PopulateMission();
  // Points 1 and 2 both carry p4 0, which marks the player, and the later one, character 1, wins.
  // Afterwards p4 holds the character's index, as the 9 of point 3 turning into 2 shows.
  EXPECT_EQ(PlayerIndex, 1);
  EXPECT_EQ(MapPoints[1].p4, 0);
  EXPECT_EQ(MapPoints[2].p4, 1);
  EXPECT_EQ(MapPoints[3].p4, 2);
  EXPECT_EQ(Humans[1].weapon[1], 0);
  EXPECT_EQ(Humans[1].magazine[1], 0);
  EXPECT_EQ(Humans[1].spare[1], 0);
  EXPECT_NE(Humans[1].weapon[0], 0);
  EXPECT_NE(Humans[0].weapon[1], 0);
}

TEST_F(PopulationTest, BadDefinitionsCreateNoCharacter) {
  Points({
      {0, 0, 0, 0, 0, 43, 1, 50},  // type 43: past the table
      {0, 0, 0, 0, 0, -1, 1, 51},  // negative type
      {0, 0, 0, 0, 1, 50, 0, 0},   // would be the player
      {0, 0, 0, 0, 1, 51, 0, 1},
      {0, 0, 0, 0, 1, 99, 0, 2},   // definition id that resolves to nothing
  });
  SeedRandom(5);
  PopulateMission();
  EXPECT_EQ(RandomState, 5u);  // no draws for characters never made
  for (const Human& h : Humans) EXPECT_EQ(h.state, HumanFree);
  EXPECT_EQ(PlayerIndex, -1);
  // The -1 replaces the 0, 1 and 2 these points were loaded with, so a leftover id can't pass for
  // a character index.
  EXPECT_EQ(MapPoints[2].p4, -1);
  EXPECT_EQ(MapPoints[3].p4, -1);
  EXPECT_EQ(MapPoints[4].p4, -1);
}

TEST_F(PopulationTest, FullCharacterTableCreatesNothingAndNamesNoCharacter) {
  for (Human& h : Humans) h.state = HumanActive;
  Points({{0, 0, 0, 0, 0, 2, 1, 50}, {0, 0, 0, 0, 1, 50, 0, 0}});
  PopulateMission();
  EXPECT_EQ(MapPoints[1].p4, -1);
  EXPECT_EQ(PlayerIndex, -1);
  EXPECT_EQ(SpawnCharacter(0, 0, 0, 0, 2, 0, -1, -1, 0), 0);  // the plain form says 0
}

TEST_F(PopulationTest, WeaponPointSplitsItsRoundsIntoMagazineAndSpare) {
  // Weapon 1 (MP5) holds 30 a magazine.
  ASSERT_EQ(WeaponTable[1].magazineSize, 30);
  Points({
      {10, 20, 30, 0.5f, 2, 1, 45, 1},
      {0, 0, 0, 0, 2, 1, 20, 2},
      {0, 0, 0, 0, 2, 1, -56, 3},  // 200 as an unsigned byte
      {0, 0, 0, 0, 2, 23, 10, 4},  // no weapon 23
      {0, 0, 0, 0, 2, 0, 10, 5},   // the empty hand lies nowhere
  });
  PopulateMission();
  EXPECT_EQ(Pickups[0].weapon, 1);
  EXPECT_FLOAT_EQ(Pickups[0].x, 1.0f);
  EXPECT_FLOAT_EQ(Pickups[0].y, 2.0f);
  EXPECT_FLOAT_EQ(Pickups[0].z, 3.0f);
  EXPECT_EQ(Pickups[0].yaw, 0.5f);
  EXPECT_EQ(Pickups[0].magazine, 30);
  EXPECT_EQ(Pickups[0].spare, 15);
  EXPECT_EQ(Pickups[1].magazine, 20);
  EXPECT_EQ(Pickups[1].spare, 0);
  EXPECT_EQ(Pickups[2].magazine, 30);
  EXPECT_EQ(Pickups[2].spare, 170);
  // Neither weapon 23 nor weapon 0 uses up a slot, so the entry after the three good ones is still
  // empty.
  EXPECT_EQ(Pickups[3].weapon, 0);
}

TEST_F(PopulationTest, WeaponChoiceFollowsTheParityOfOneDraw) {
  Points({{0, 0, 0, 0, 7, 1, 10, 1}, {0, 0, 0, 0, 7, 1, 10, 2}, {0, 0, 0, 0, 7, 1, 10, 3},
          {0, 0, 0, 0, 7, 1, 10, 4}});
  SeedRandom(99);
  mfix::Lcg lcg(99);
  PopulateMission();
  for (int i = 0; i < 4; i++) {
    // An even draw picks the weapon in p2 and an odd one the weapon in p3, with one draw for each
    // point.
    int w = lcg.Next() % 2 == 0 ? 1 : 10;
    EXPECT_EQ(Pickups[i].weapon, w) << i;
    EXPECT_EQ(Pickups[i].magazine, 30);
    EXPECT_EQ(Pickups[i].spare, 60);
  }
  EXPECT_EQ(RandomState, lcg.state);
}

TEST_F(PopulationTest, ArticlesArePlacedWithTheirDrawsOrDroppedOntoABlock) {
  // A block whose top is at y 1, under x, z in 0..2.
  mfix::WriteBytes("m/temp.bd1", mfix::BlockFile({{0, 0, 0, 2, 1, 2}}));
  // SetUp loaded a map without blocks, so the rewritten file must be loaded again before a drop
  // can find a surface.
  LoadBlockMap("./m/", "temp.bd1");
  Points({
      {10, 510, 10, 0.3f, 5, 8, 1, 1},    // kind 8 dropped from 50 above the top
      {100, 510, 100, 0, 5, 8, 1, 2},     // dropped where nothing lies below
      {10, 510, 10, 0, 5, 0, 0, 3},       // placed at its own height
      {0, 0, 0, 0, 5, 13, 0, 4},          // no kind 13
  });
  SeedRandom(77);
  mfix::Lcg lcg(77);
  PopulateMission();
  const Article& a = Articles[0];
  EXPECT_FLOAT_EQ(a.x, 1.0f);
  // The fall from 51 ends 0.28 above the block's top. Point 1 lies at x 10, outside the block, and
  // point 2 has p3 0, so both of them stay at 51.
  EXPECT_NEAR(a.y, 1.28f, 1e-5);
  EXPECT_FLOAT_EQ(a.z, 1.0f);
  EXPECT_EQ(a.yaw, 0.3f);
  EXPECT_EQ(a.tilt, 0.0f);
  EXPECT_EQ(a.kind, 8);
  EXPECT_EQ(a.durability, 35);
  // One draw per line, so these lines must stay in the order the game draws: tilt, yaw, then the
  // three velocities.
  EXPECT_EQ(a.tiltRate, lcg.Next() % 41 - 20);
  EXPECT_EQ(a.yawRate, lcg.Next() % 21 - 10);
  EXPECT_EQ(a.vx, lcg.Next() % 7 - 3);
  EXPECT_EQ(a.vy, lcg.Next() % 3 + 8);
  EXPECT_EQ(a.vz, lcg.Next() % 7 - 3);
  EXPECT_FLOAT_EQ(Articles[1].y, 51.0f);
  EXPECT_FLOAT_EQ(Articles[2].y, 51.0f);
  EXPECT_EQ(MapPoints[0].p4, 0);
  EXPECT_EQ(MapPoints[1].p4, 1);
  EXPECT_EQ(MapPoints[2].p4, 2);
  EXPECT_EQ(MapPoints[3].p4, -1);
  for (int i = 0; i < 10; i++) lcg.Next();  // the draws of articles 1 and 2
  EXPECT_EQ(RandomState, lcg.state);        // none for the bad kind
}

TEST_F(PopulationTest, FullArticleTableGivesMinusOne) {
  // A slot is free only at durability 0, so both 1 and -3 count as taken.
  for (Article& a : Articles) a.durability = 1;
  EXPECT_EQ(PlaceArticle(0, 0, 0, 0, 0, 0), -1);
  Articles[7].durability = -3;  // debris is not free either
  EXPECT_EQ(PlaceArticle(0, 0, 0, 0, 0, 0), -1);
  Articles[9].durability = 0;
  EXPECT_EQ(PlaceArticle(0, 0, 0, 0, 0, 0), 9);
}

TEST_F(PopulationTest, SkinMapIsRebuiltForTheCharactersPresent) {
  // Plants a stale entry, which must not outlast the rebuild.
  SkinTextureMap[5] = 21;
  Points({{0, 0, 0, 0, 0, 2, 1, 50}, {0, 0, 0, 0, 1, 50, 0, 1}});
  PopulateMission();
  LoadSkinTextures();
  int skin = HumanTypeTable[2].skin;
  for (int s = 0; s < SkinCount; s++)
    if (s == skin)
      EXPECT_EQ(SkinTextureMap[s], FirstSkinSlot);
    else
      EXPECT_EQ(SkinTextureMap[s], SkinNotLoaded) << s;
}

}  // namespace
