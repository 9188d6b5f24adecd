// The per-state frame steps, Escape, the mission fade and the message loop,
// through the real RunFrame on the headless os.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "core/config.h"
#include "app/frame.h"
#include "core/game.h"
#include "app/input.h"
#include "app/window.h"
#include "platform/os.h"
#include "world/objectives.h"

namespace {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Leaving a screen loads a demo mission from the staged data tree.
    ASSERT_EQ(chdir(SELKHAR_STAGE), 0);
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    memset(&ConfigData, 0, sizeof ConfigData);
    memset(KeyNow, 0, sizeof KeyNow);
    memset(KeyBefore, 0, sizeof KeyBefore);
    PlayerIndex = -1;
    LastFrameStamp = 0;
    FrameSlack = 0;
    MissionResult = 0;
    MissionFrames = 0;
    Running = 1;
  }
  void Frame() { RunFrame(); }
  void Key(int vk, bool down) { OsHeadlessSetKey(vk, down); }
};

TEST_F(FrameTest, EscapeEndsTheProgramOnlyOnTheMissionList) {
  for (int state : {Opening, MissionSelect, Briefing, Mission, Result}) {
    SetUp();
    GameState = state;
    StateCounter = 0;
    Key(VK_ESCAPE, true);
    Frame();
    if (state == MissionSelect) {
      EXPECT_EQ(Running, 0) << state;
    } else {
      EXPECT_EQ(Running, 1) << state;
      EXPECT_EQ(GameState, MissionSelect) << state;
    }
  }
}

TEST_F(FrameTest, EscapeActsOnThePressNotWhileHeld) {
  GameState = MissionSelect;
  Key(VK_ESCAPE, true);
  KeyNow[VK_ESCAPE] = 0x80;  // already down in the frame before
  Frame();
  EXPECT_EQ(Running, 1);
}

TEST_F(FrameTest, OpeningLeavesAfter550FramesOrOnEnter) {
  GameState = Opening;
  StateCounter = 0;
  for (int i = 0; i < 549; i++) Frame();
  EXPECT_EQ(GameState, Opening);
  EXPECT_EQ(StateCounter, 549);
  Frame();
  EXPECT_EQ(GameState, MissionSelect);

  SetUp();
  GameState = Opening;
  StateCounter = 0;
  Frame();
  Key(VK_RETURN, true);
  Frame();
  EXPECT_EQ(GameState, MissionSelect);
}

TEST_F(FrameTest, OpeningLeavesOnReleaseOfTheLeftButton) {
  GameState = Opening;
  StateCounter = 0;
  Key(VK_LBUTTON, true);
  Frame();
  EXPECT_EQ(GameState, Opening);  // the press alone does nothing
  Key(VK_LBUTTON, false);
  Frame();
  EXPECT_EQ(GameState, MissionSelect);
}

TEST_F(FrameTest, MissionFadesOutToTheResultOnceDecided) {
  GameState = Mission;
  StateCounter = 0;
  MissionResult = 1;  // decided before the first frame
  // +6 a frame up to 258 (43 frames), then +2 until above 510 (127 frames).
  for (int i = 0; i < 169; i++) {
    Frame();
    ASSERT_EQ(GameState, Mission) << i;
  }
  Frame();
  EXPECT_EQ(GameState, Result);
  EXPECT_EQ(MissionFrames, 0);  // the clock stops once the mission is decided
}

TEST_F(FrameTest, UndecidedMissionCountsFramesAndFadesIn) {
  GameState = Mission;
  StateCounter = 0;
  for (int i = 0; i < 100; i++) Frame();
  EXPECT_EQ(MissionFrames, 100);
  EXPECT_EQ(StateCounter, 256);  // +4 while below 255
  EXPECT_EQ(GameState, Mission);
}

TEST_F(FrameTest, MouseGainFollowsSensitivity) {
  ConfigData.MouseSensitivity = 200;
  GameState = 99;  // no state step
  ScopeOn = 0;
  Frame();
  EXPECT_FLOAT_EQ(MouseGain, 2.0f);
  ConfigData.MouseSensitivity = 255;
  Frame();
  EXPECT_FLOAT_EQ(MouseGain, 2.55f);
}

TEST_F(FrameTest, EveryFrameIsPacedAndCounted) {
  GameState = 99;
  int before = FrameCount;
  for (int i = 0; i < 10; i++) Frame();
  EXPECT_EQ(FrameCount, before + 10);
  // The clock starts at 0, the stamp of "no frame yet", so even the first
  // frame is held to 30 ms.
  EXPECT_EQ(OsTimeMs(), 300u);
}

TEST_F(FrameTest, WaitingEventsComeBeforeAnyFrame) {
  GameState = MissionSelect;
  for (int i = 0; i < 5; i++) OsHeadlessPostEvent();
  Key(VK_ESCAPE, true);
  int before = FrameCount;
  RunMessageLoop();  // the first frame sees Escape pressed and ends the loop
  EXPECT_EQ(FrameCount, before + 1);
  EXPECT_EQ(Running, 0);
}

TEST_F(FrameTest, ClosingTheWindowEndsTheLoopWithoutAFrame) {
  GameState = MissionSelect;
  OsHeadlessPostClose();
  int before = FrameCount;
  RunMessageLoop();
  EXPECT_EQ(FrameCount, before);
}

}  // namespace

#include "platform/gfx.h"
#include "platform/gfx_recording.h"
#include "render/device.h"

namespace {

TEST_F(FrameTest, FrameSkipDrawsTwoFramesInThreeButSimulatesAndPacesAll) {
  GfxUseRecording();
  ASSERT_EQ(CreateDisplay(), 1);
  for (int skip : {0, 1}) {
    ConfigData.FrameSkip = static_cast<uint8_t>(skip);
    GameState = 99;
    FrameCount = 0;
    GfxRecordingClear();
    uint32_t start = OsTimeMs();
    LastFrameStamp = start;
    for (int i = 0; i < 9; i++) Frame();
    // Frames counted 3, 6 and 9 are not drawn when skipping.
    EXPECT_EQ(GfxRecordingCount("Present"), skip ? 6 : 9) << skip;
    EXPECT_EQ(FrameCount, 9);
    EXPECT_EQ(OsTimeMs() - start, 9u * 30u);
  }
  ReleaseDisplay();
}

}  // namespace
