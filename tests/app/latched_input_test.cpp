// Key and button events between frames, through the real RunFrame on the
// headless os: a tap shorter than a frame is still one press, a held key
// stays held, losing the focus lets go of everything.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "core/config.h"
#include "app/flow.h"
#include "app/frame.h"
#include "core/game.h"
#include "app/input.h"
#include "combat/human.h"
#include "combat/stats.h"
#include "platform/os.h"
#include "app/briefing_load.h"

namespace {

constexpr int WeaponM92F = 3;  // semi-automatic: one round a press
constexpr int VkQ = 'Q', VkW = 'W', VkE = 'E';

class LatchedInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(SELKHAR_STAGE), 0);
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    ASSERT_EQ(ReadConfig("config.dat"), 1);  // fire on the left button
    ConfigData.SoundOn = 0;
    memset(KeyNow, 0, sizeof KeyNow);
    memset(KeyBefore, 0, sizeof KeyBefore);
    PlayerIndex = -1;
    LastFrameStamp = 0;
    FrameSlack = 0;
    Running = 1;
  }
  // Down and up again before the next frame looks: a touchpad tap.
  static void Tap(int vk) {
    OsHeadlessSetKey(vk, true);
    OsHeadlessSetKey(vk, false);
  }
};

TEST_F(LatchedInput, ATapBetweenTwoLooksReadsAsOnePress) {
  uint8_t keys[256];
  Tap(VkQ);
  OsGetKeyboardState(keys);
  EXPECT_EQ(keys[VkQ], 0x80);
  OsGetKeyboardState(keys);
  EXPECT_EQ(keys[VkQ], 0) << "released by the next look";

  // Held across looks, it stays down; a release and press in one frame is no new press.
  OsHeadlessSetKey(VkW, true);
  OsGetKeyboardState(keys);
  OsHeadlessSetKey(VkW, false);
  OsHeadlessSetKey(VkW, true);
  OsGetKeyboardState(keys);
  EXPECT_EQ(keys[VkW], 0x80);
  OsHeadlessSetKey(VkW, false);
  OsGetKeyboardState(keys);
  EXPECT_EQ(keys[VkW], 0);

  // Losing the focus lets go of held keys and of taps not yet seen.
  OsHeadlessSetKey(VkW, true);
  Tap(VkE);
  OsHeadlessLoseFocus();
  OsGetKeyboardState(keys);
  EXPECT_EQ(keys[VkW], 0);
  EXPECT_EQ(keys[VkE], 0);
}

TEST_F(LatchedInput, ATapOnAListRowOpensItsBriefing) {
  ReturnToMissionSelect();
  ASSERT_EQ(GameState, MissionSelect);
  OsSetCursorPos(300, 180);  // on the first row's name
  RunFrame();
  Tap(VK_LBUTTON);
  RunFrame();  // sees the button down
  EXPECT_EQ(GameState, MissionSelect);
  RunFrame();  // and up: the release opens the row
  EXPECT_EQ(GameState, Briefing);
  EXPECT_EQ(CurrentMission, 0);
}

TEST_F(LatchedInput, ASemiAutomaticWeaponFiresOncePerTap) {
  ReturnToMissionSelect();
  CurrentMission = 0;
  LoadBriefing();
  ASSERT_EQ(GameState, Briefing);
  Tap(VK_LBUTTON);
  RunFrame();
  RunFrame();
  ASSERT_EQ(GameState, Mission) << "a tap starts the briefed mission";
  ASSERT_GE(PlayerIndex, 0);
  for (int i = 0; i < 20; i++) RunFrame();  // settle in
  Human& p = Humans[PlayerIndex];
  ASSERT_EQ(p.state, HumanActive);
  p.weapon[p.slot & 1] = WeaponM92F;
  p.magazine[p.slot & 1] = 15;
  RoundsFired = 0;

  Tap(VK_LBUTTON);
  for (int i = 0; i < 30; i++) RunFrame();
  EXPECT_EQ(RoundsFired, 1);
  Tap(VK_LBUTTON);
  for (int i = 0; i < 30; i++) RunFrame();
  EXPECT_EQ(RoundsFired, 2);
  EXPECT_TRUE(OsPointerCaptured()) << "a mission with a player holds the pointer";
}

TEST_F(LatchedInput, ThePointerIsFreeOnEveryScreen) {
  ReturnToMissionSelect();
  RunFrame();
  EXPECT_FALSE(OsPointerCaptured());
  CurrentMission = 0;
  LoadBriefing();
  RunFrame();
  EXPECT_FALSE(OsPointerCaptured());
}

}  // namespace
