// A catalogue mission from the briefing click to the result page, through
// the real frame loop on the headless os and the recording device.
#include <gtest/gtest.h>

#include <cstring>

#include "app/briefing_load.h"
#include "app/flow.h"
#include "app/frame.h"
#include "app/mission_load.h"
#include "combat/human.h"
#include "core/config.h"
#include "core/game.h"
#include "core/timed_messages.h"
#include "mission_fixtures.h"
#include "platform/gfx_recording.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/overlay.h"
#include "world/briefing.h"
#include "world/mission.h"
#include "world/objectives.h"
#include "world/points.h"

using mfix::Pt;

namespace {

class MissionFlow : public ::testing::Test {
 protected:
  mfix::ScratchDir dir;
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(mfix::UseHeadlessDisplay());
    std::memset(&ConfigData, 0, sizeof ConfigData);
    std::memset(KeyNow, 0, sizeof KeyNow);
    std::memset(KeyBefore, 0, sizeof KeyBefore);
    ConfigData.MouseSensitivity = 40;
    LastFrameStamp = 0;
    FrameSlack = 0;
    Running = 1;
    AddonListShown = 0;
    PlayerIndex = -1;
    ClearTimedMessages();
    const MissionEntry& m = MissionCatalogue[16];  // WAREHOUSE AREA kill the target
    std::string d = m.mapDir;
    mfix::WriteBytes(d + "temp.bd1", mfix::BlockFile({{-20, 0, -20, 20, 1, 20}}));
    // The player, a target far away, a second enemy; the chain waits for the
    // target's death, shows line 1 and succeeds.
    mfix::WriteBytes(d + m.pointName + ".pd1",
                     mfix::PointFile({
                         {0, 0, 0, 0, 0, 2, 0, 50},
                         {0, 0, 0, 0, 0, 3, 1, 51},
                         {0, 11, 0, 0, 1, 50, 0, 0},
                         {150, 11, 150, 0, 1, 51, 0, 1},
                         {-150, 11, 150, 0, 1, 51, 0, 2},
                         {0, 0, 0, 0, 12, 1, 7, -100},
                         {0, 0, 0, 0, 18, 1, 8, 7},
                         {0, 0, 0, 0, 10, 0, 0, 8},
                     }));
    mfix::WriteText(d + m.pointName + ".msg", "line zero\nThe target is down.\n");
    mfix::WriteText(d + m.pointName + ".txt", "kt\r\n!\r\n0\r\nKill the target.\r\n");
  }
  void TearDown() override {
    ReleaseDisplay();
    GfxUseGl();
  }
  void Click() {
    OsHeadlessSetKey(VK_LBUTTON, true);
    RunFrame();
    OsHeadlessSetKey(VK_LBUTTON, false);
    RunFrame();
  }
};

TEST_F(MissionFlow, BriefingClickPlaysTheMissionToItsResult) {
  CurrentMission = 16;
  StateCounter = 5;  // the list top row
  LoadBriefing();
  ASSERT_EQ(GameState, Briefing);
  EXPECT_STREQ(BriefingText, "Kill the target.\r\n");
  Click();
  ASSERT_EQ(GameState, Mission);
  ASSERT_EQ(PlayerIndex, 0);
  EXPECT_EQ(SavedListTop, 5);
  EXPECT_EQ(MissionResult, 0);
  int target = MapPoints[3].p4;
  ASSERT_EQ(target, 1);

  for (int i = 0; i < 10; i++) RunFrame();
  EXPECT_EQ(MissionResult, 0);
  EXPECT_EQ(MissionFrames, 10);

  // The target falls: the chain passes 12 and 18 in one frame, succeeds in the next.
  Humans[target].state = HumanDead;
  RunFrame();
  EXPECT_EQ(MissionMessageLine, 1);
  EXPECT_EQ(MissionResult, 0);
  RunFrame();
  EXPECT_EQ(MissionResult, 1);
  EXPECT_EQ(MissionFrames, 12);
  int framesAtEnd = MissionFrames;
  for (int i = 0; i < 200 && GameState == Mission; i++) RunFrame();
  EXPECT_EQ(GameState, Result);
  EXPECT_EQ(MissionFrames, framesAtEnd);  // the mission time stands still
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
  EXPECT_EQ(Running, 1);
}

TEST_F(MissionFlow, RestartStartsTheSameMissionAfresh) {
  CurrentMission = 16;
  LoadBriefing();
  Click();
  ASSERT_EQ(GameState, Mission);
  for (int i = 0; i < 20; i++) RunFrame();
  Humans[1].state = HumanDead;
  RunFrame();
  LoadMission(0);  // what the restart key does
  EXPECT_EQ(GameState, Mission);
  EXPECT_EQ(MissionFrames, 0);
  EXPECT_EQ(Humans[1].state, HumanActive);
  EXPECT_EQ(ScriptCursor[0], 5);
  EXPECT_EQ(MissionMessageLine, -1);
  RunFrame();
  EXPECT_EQ(MissionResult, 0);
}

}  // namespace
