/*
 * Checks how a mission is found and loaded. MissionFilesFor turns a catalogue row or the stored
 * add-on paths into directories and file names, and LoadMission then clears the per-mission tables
 * and fills them from the block and point files. Tests write small versions of those files, spoil
 * the global state where it matters, load, and compare the tables. The same load serves as the
 * restart, so it must leave nothing behind from earlier play.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ai/noise.h"
#include "app/flow.h"
#include "app/input.h"
#include "app/mission_load.h"
#include "combat/effects.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "mission_fixtures.h"
#include "platform/os.h"
#include "render/device.h"
#include "world/addons.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/mission.h"
#include "world/objectives.h"
#include "world/points.h"

using mfix::Pt;

namespace {

// A small mission: a floor, the player, an enemy, a weapon and an article.
std::vector<Pt> SmallMission() {
  // Positions are in file units, ten to a world unit. A character's p2 names the p4 of its
  // definition: 51 leads to the type 3, team 1 entry. The p4 of 0 on the third point makes that
  // character the player, and one test changes this point by its index, so keep the order.
  return {
      {0, 0, 0, 0, 0, 2, 0, 50},      // definition: type 2, team 0
      {0, 0, 0, 0, 0, 3, 1, 51},      // definition: type 3, team 1
      {10, 11, 10, 0, 1, 50, 0, 0},   // the player
      {50, 11, 50, 0, 6, 51, 0, 1},   // an enemy with one gun
      {20, 11, 20, 0, 2, 1, 45, 2},   // an MP5
      {30, 30, 30, 0, 5, 0, 1, 3},    // a can, dropped
  };
}

struct MissionTest : ::testing::Test {
  mfix::ScratchDir dir;
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    Running = 1;
    AddonListShown = 0;
    SkyIndex = 0;
    // Starting from -1 lets a later 0 prove that the load found the player.
    PlayerIndex = -1;
    ConfigData.MouseSensitivity = 50;
    // Rows 11 and 54 share one map directory and differ only in their point file, so the block
    // file written last serves both.
    for (int row : {1, 11, 54})
      WriteCatalogueMission(row, SmallMission());
  }
  static void WriteCatalogueMission(int row, const std::vector<Pt>& points) {
    const MissionEntry& m = MissionCatalogue[row];
    std::string d = m.mapDir;
    // The box is in world units, with its top at y = 1. A point at file height 11, or 1.1,
    // therefore starts 0.1 above the floor.
    mfix::WriteBytes(d + "temp.bd1", mfix::BlockFile({{-10, 0, -10, 10, 1, 10}}));
    mfix::WriteBytes(d + m.pointName + ".pd1", mfix::PointFile(points));
  }
};

TEST(SplitPathTest, CutsAtTheLastSeparator) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
  } cases[] = {
      {".\\addon\\maps\\a.bd1", ".\\addon\\maps", "a.bd1"},
      {"a.bd1", "", "a.bd1"},
      {"\\a.bd1", "", "a.bd1"},
      {"dir\\", "dir", ""},
      {"./addon/x/b.pd1", "./addon/x", "b.pd1"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    char d[64], n[64];
    SplitPath(c.path, d, sizeof d, n, sizeof n);
    EXPECT_STREQ(d, c.dir) << c.path;
    EXPECT_STREQ(n, c.name) << c.path;
    // Nothing is compared after these two calls; they check only that a null output with size 0 is
    // accepted.
    SplitPath(c.path, nullptr, 0, n, sizeof n);  // either output may be left out
    SplitPath(c.path, d, sizeof d, nullptr, 0);
  }
}

TEST_F(MissionTest, CatalogueAndAddonRowsNameTheirFiles) {
  MissionFiles f;
  CurrentMission = 11;
  ASSERT_TRUE(MissionFilesFor(0, &f));
  EXPECT_STREQ(f.blockDirectory, "./data/map5/");
  EXPECT_STREQ(f.blockName, "temp.bd1");
  EXPECT_STREQ(f.pointDirectory, "./data/map5/");
  EXPECT_STREQ(f.pointName, "ext2.pd1");
  CurrentMission = 54;
  ASSERT_TRUE(MissionFilesFor(0, &f));
  EXPECT_STREQ(f.blockDirectory, "./data/map5/");
  EXPECT_STREQ(f.pointName, "ext3.pd1");

  AddonListShown = 1;
  std::strcpy(AddonBlockPath, ".\\addon\\maps\\a.bd1");
  std::strcpy(AddonPointPath, "b.pd1");
  // For an add-on this index has no part in the names, which come from the two stored paths. It
  // matters for the demo call below, which looks up row 60.
  CurrentMission = 60;
  ASSERT_TRUE(MissionFilesFor(0, &f));
  // The split drops the last separator and a backslash is added back, which is why a path without
  // a directory ends up as a lone "\".
  EXPECT_STREQ(f.blockDirectory, ".\\addon\\maps\\");
  EXPECT_STREQ(f.blockName, "a.bd1");
  EXPECT_STREQ(f.pointDirectory, "\\");  // no separator: "\" + the path
  EXPECT_STREQ(f.pointName, "b.pd1");
  // A demo comes from the catalogue even while the add-on list is shown.
  ASSERT_TRUE(MissionFilesFor(-1, &f));
  EXPECT_STREQ(f.blockDirectory, "./data/map7/");  // row 60, DEMO3
  EXPECT_STREQ(f.pointName, "demo.pd1");
  AddonListShown = 0;
  // With the add-on list off, the index must name a catalogue row; past the end or negative, the
  // call returns false.
  CurrentMission = 65;
  EXPECT_FALSE(MissionFilesFor(0, &f));
  CurrentMission = -1;
  EXPECT_FALSE(MissionFilesFor(0, &f));
}

TEST_F(MissionTest, LoadClearsEveryPerMissionTableAndRefillsIt) {
  // Leftovers of an earlier mission.
  for (Effect& e : Effects) e.life = 9;
  // Every slot is filled, so the later count of exactly one pick-up shows that the rest were
  // cleared.
  for (Pickup& p : Pickups) p.weapon = 3;
  for (NoiseEvent& n : NoiseEvents) n.source = 1;
  for (Article& a : Articles) a.durability = 4;
  for (Human& h : Humans) h.state = HumanDead;
  MissionResult = 2;
  MissionFrames = 777;
  ScriptTimer[1] = 12;
  Camera = {1, 2, 3, 4, 5, 6};
  FirstPersonView = 0;
  ScopeOn = 1;
  // Moved off centre so that the check for 320, 240 proves the load put the cursor back.
  OsSetCursorPos(10, 10);
  GameState = Briefing;
  StateCounter = 1;

  CurrentMission = 11;
  LoadMission(0);
  EXPECT_EQ(GameState, Mission);
  EXPECT_EQ(StateCounter, 0);
  EXPECT_EQ(MissionResult, 0);
  EXPECT_EQ(MissionFrames, 0);
  EXPECT_EQ(ScriptTimer[1], 0);
  // The sensitivity of 50 set in SetUp becomes a gain of 50 / 100.
  EXPECT_FLOAT_EQ(MouseGain, 0.5f);
  EXPECT_EQ(Camera.x, 0.0f);
  EXPECT_EQ(Camera.yaw, 0.0f);
  EXPECT_EQ(Camera.roll, 0.0f);
  EXPECT_EQ(FirstPersonView, 1);
  EXPECT_EQ(ScopeOn, 0);
  int cx, cy;
  OsGetCursorPos(&cx, &cy);
  EXPECT_EQ(cx, 320);
  EXPECT_EQ(cy, 240);
  for (const Effect& e : Effects) EXPECT_EQ(e.life, 0);
  for (const NoiseEvent& n : NoiseEvents) EXPECT_EQ(n.source, 0);
  EXPECT_EQ(BlockCount, 1);
  EXPECT_EQ(MapPointCount, 6);
  // Refilled from the point file: two characters, one pick-up, one article.
  int humans = 0, pickups = 0, articles = 0;
  for (const Human& h : Humans) humans += h.state != HumanFree;
  for (const Pickup& p : Pickups) pickups += p.weapon != 0;
  for (const Article& a : Articles) articles += a.durability != 0;
  EXPECT_EQ(humans, 2);
  EXPECT_EQ(pickups, 1);
  EXPECT_EQ(articles, 1);
  EXPECT_EQ(PlayerIndex, 0);
  EXPECT_EQ(Humans[1].team, 1);
  // The enemy is a type 6 point, and its second weapon slot must stay empty.
  EXPECT_EQ(Humans[1].weapon[1], 0);
  // The can starts at file height 30, or 3.0, and comes to rest 0.1 above the floor top at 1.
  EXPECT_NEAR(Articles[0].y, 1.1f, 1e-5);  // dropped onto the floor
  // No message file was written for this row, so its absence must not be reported.
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
}

TEST_F(MissionTest, RestartRecreatesTheMissionFromItsFiles) {
  CurrentMission = 1;
  // A fixed seed makes the draws the same on every run, so the yaw comparison at the end can't
  // fail by chance. The second load doesn't seed again and carries on with later draws.
  SeedRandom(10);
  LoadMission(0);
  // A copy is needed, since the second load writes over the same slot.
  Human first = Humans[0];
  // Play a little: the player moves, shoots, a pick-up is taken.
  Humans[0].x += 5;
  Humans[0].hp = 3;
  Pickups[0].weapon = 0;
  Articles[0].durability = -10;
  Effects[3].life = 50;
  MissionFrames = 300;
  MissionResult = 2;
  LoadMission(0);  // the restart key
  EXPECT_EQ(MissionFrames, 0);
  EXPECT_EQ(MissionResult, 0);
  EXPECT_EQ(Effects[3].life, 0);
  EXPECT_EQ(Pickups[0].weapon, 1);
  EXPECT_GT(Articles[0].durability, 0);
  EXPECT_EQ(Humans[0].hp, first.hp);
  // The tolerance leaves room for the small random offset of each load, yet is far below the 5
  // units the player was moved.
  EXPECT_NEAR(Humans[0].x, first.x, 0.02f);
  // Fresh draws: the offsets differ from the first load's.
  EXPECT_NE(Humans[0].yaw, first.yaw);
  EXPECT_EQ(PlayerIndex, 0);
}

TEST_F(MissionTest, PointFileWithoutAPlayerLeavesNoPlayer) {
  CurrentMission = 1;
  LoadMission(0);
  // The first load must set a player, or the -1 below could be a leftover from SetUp.
  ASSERT_EQ(PlayerIndex, 0);
  std::vector<Pt> noPlayer = SmallMission();
  // Only the p4 of the player's point changes, so the character is still created.
  noPlayer[2].p4 = 9;
  WriteCatalogueMission(54, noPlayer);
  CurrentMission = 54;
  LoadMission(0);
  EXPECT_EQ(PlayerIndex, -1);
  EXPECT_EQ(Humans[0].state, HumanActive);  // the character is there, computer-driven
  // Having no player must not count as a failed mission, so the result stays 0 over several
  // evaluations.
  for (int i = 0; i < 5; i++) EvaluateMission(0);
  EXPECT_EQ(MissionResult, 0);
}

TEST_F(MissionTest, MissingFilesReportAndTheLoadGoesOn) {
  std::remove("data/map5/ext2.pd1");
  CurrentMission = 11;
  LoadMission(0);
  // At least one, as later steps may report too; the point file's message must come first.
  ASSERT_GE(OsHeadlessMessageBoxCount(), 1);
  EXPECT_STREQ(OsHeadlessMessageBoxText(0), "point data open failed");
  EXPECT_EQ(Running, 0);
  // The state still changes to Mission; it is the cleared Running that marks the failure.
  EXPECT_EQ(GameState, Mission);
}

TEST_F(MissionTest, AddonMissionLoadsFromItsStoredPaths) {
  mfix::WriteBytes("addon/maps/a.bd1", mfix::BlockFile({{-10, 0, -10, 10, 1, 10}}));
  mfix::WriteBytes("addon/maps/a.pd1", mfix::PointFile(SmallMission()));
  mfix::WriteText("addon/maps/a.msg", "hello\n");
  AddonListShown = 1;
  CurrentMission = 0;
  std::strcpy(AddonBlockPath, ".\\addon\\maps\\a.bd1");
  // Backslashes and the upper-case folder name differ from the path on disk, so the load has to
  // match both separators and letter case.
  std::strcpy(AddonPointPath, ".\\ADDON\\maps\\a.pd1");
  LoadMission(0);
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
  EXPECT_EQ(BlockCount, 1);
  EXPECT_EQ(MapPointCount, 6);
  EXPECT_STREQ(MissionMessage[0], "hello");
  EXPECT_EQ(PlayerIndex, 0);
}

}  // namespace
