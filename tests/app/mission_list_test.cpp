// The mission select screen: hover rows and buttons, clicks, the scroll bar.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "app/flow.h"
#include "core/game.h"
#include "platform/os.h"
#include "world/addons.h"

namespace {

class MissionList : public ::testing::Test {
 protected:
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    memset(KeyNow, 0, sizeof KeyNow);
    memset(KeyBefore, 0, sizeof KeyBefore);
    GameState = MissionSelect;
    StateCounter = 0;
    SavedListTop = 0;
    FollowedCharacter = -1;
    ScrollThumbTop = 0;
    SetAddons(0);
    AddonListShown = 0;
    ComputeScrollThumb();
  }
  void SetAddons(int n) {
    AddonCount = n;
    for (int i = 0; i < n; i++) snprintf(AddonNames[i], AddonNameSize, "addon %02d", i);
  }
  // One frame of the screen with the pointer at (x, y) and the left button
  // as given now and in the frame before.
  void Step(int x, int y, bool down = false, bool before = false) {
    OsSetCursorPos(x, y);
    KeyNow[VK_LBUTTON] = down ? 0x80 : 0;
    KeyBefore[VK_LBUTTON] = before ? 0x80 : 0;
    MissionSelectStep();
  }
};

TEST_F(MissionList, HoverFindsRowsAndButtons) {
  struct Case {
    int x, y, hover;
  } cases[] = {
      {300, 180, 0},     // first row
      {300, 215, 1},     // second row (200 < y < 225)
      {300, 195, -1},    // between two rows
      {280, 180, -1},    // left of the text
      {300, 150, HoverUp},
      {300, 420, HoverDown},
      {630, 150, -1},    // right of the buttons
      {300, 450, -1},    // no add-ons: no list switch
  };
  for (const Case& c : cases) {
    Step(c.x, c.y);
    EXPECT_EQ(CurrentMission, c.hover) << c.x << "," << c.y;
  }
}

TEST_F(MissionList, ButtonsMoveTheTopRowWithinTheList) {
  Step(300, 150, false, true);  // release over UP at the top: stays 0
  EXPECT_EQ(StateCounter, 0);
  for (int i = 0; i < 60; i++) Step(300, 420, false, true);
  EXPECT_EQ(StateCounter, 58 - 8);
  Step(300, 150, false, true);
  EXPECT_EQ(StateCounter, 49);
}

TEST_F(MissionList, DraggingTheThumbToTheBottomShowsTheLastEightRows) {
  ASSERT_EQ(ScrollThumbSize, 41);
  Step(630, 150, true, false);  // press on the thumb
  EXPECT_EQ(ScrollDrag, 1);
  Step(630, 600, true, true);   // drag far below the bar
  EXPECT_EQ(ScrollThumbTop, 300 - 41);
  EXPECT_EQ(StateCounter, 58 - 8);
  EXPECT_EQ(CurrentMission, -1);
  Step(630, 600, false, true);  // let go
  EXPECT_EQ(ScrollDrag, 0);
}

TEST_F(MissionList, PointerOverTheThumbHoversItUntilItLeaves) {
  Step(630, 160);
  EXPECT_EQ(ScrollDrag, 2);
  Step(500, 300);
  EXPECT_EQ(ScrollDrag, 0);
}

TEST_F(MissionList, ShortAddonListHasNoBarAndNothingBelowItsEnd) {
  SetAddons(3);
  AddonListShown = 1;
  ComputeScrollThumb();
  EXPECT_EQ(ScrollThumbSize, -1);
  Step(300, 180 + 30 * 5);  // sixth row: there is none
  EXPECT_EQ(CurrentMission, -1);
  Step(300, 420, false, true);  // DOWN does nothing
  EXPECT_EQ(StateCounter, 0);
}

TEST_F(MissionList, SwitchingListsKeepsEachListsTopRow) {
  SetAddons(20);
  EXPECT_EQ(ScrollThumbSize, 41);
  StateCounter = 7;
  OtherListTop = 0;
  Step(300, 450, false, true);  // release on the list switch
  EXPECT_EQ(AddonListShown, 1);
  EXPECT_EQ(StateCounter, 0);
  EXPECT_EQ(OtherListTop, 7);
  EXPECT_EQ(ScrollThumbSize, static_cast<int>(8.0f / 20 * 300));
  Step(300, 450, false, true);
  EXPECT_EQ(AddonListShown, 0);
  EXPECT_EQ(StateCounter, 7);
}

TEST_F(MissionList, FadesInWhileShown) {
  for (int i = 0; i < 70; i++) Step(0, 0);
  EXPECT_EQ(SavedListTop, 256);  // grows by 4 while below 255
}

}  // namespace
