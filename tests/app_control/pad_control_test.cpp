// A game controller through the headless os's pad events: every button and
// stick lands on the key its action is bound to, so the game's own rules
// handle it; on the screens the left stick is the cursor and A the click.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "core/config.h"
#include "core/game.h"
#include "app/input.h"
#include "app/pad_control.h"
#include "combat/human.h"
#include "core/settings_ini.h"
#include "platform/os.h"

namespace {

constexpr int VkShift = 16, VkSpace = 32;

class PadControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(SELKHAR_STAGE), 0);
    OsUseHeadless();
    OsHeadlessReset();
    ASSERT_EQ(ReadConfig("config.dat"), 1);  // the default bindings: WASD, Shift walks, ...
    IniSettings = DefaultIniSettings();
    ResetPadMotion();
    memset(KeyNow, 0, sizeof KeyNow);
    memset(KeyBefore, 0, sizeof KeyBefore);
    memset(Humans, 0, sizeof Humans);
    Humans[0].state = HumanActive;
    PlayerIndex = 0;
    GameState = Mission;
    OsSetCursorPos(320, 240);
  }
  // The keys down this frame, in virtual-key codes.
  static std::vector<int> Held() {
    std::vector<int> held;
    for (int vk = 1; vk < 256; vk++)
      if (KeyNow[vk] & 0x80) held.push_back(vk);
    return held;
  }
  static void Centre() {
    for (int a = 0; a < OS_PAD_AXES; a++) OsHeadlessSetPadAxis(a, 0);
  }
};

TEST_F(PadControl, ButtonsPressTheKeysTheirActionsAreBoundTo) {
  struct Case {
    const char* button;
    int vk;
  } const cases[] = {
      {"A", VkSpace},         // jump
      {"X", 'R'},             // reload
      {"Y", 'Q'},             // change weapon
      {"B", 'B'},             // fire mode
      {"LEFTSHOULDER", '1'},  // first weapon
      {"RIGHTSHOULDER", '2'}, // second weapon
      {"DPDOWN", 'G'},        // drop
      {"DPUP", VK_F2},        // HUD detail
      {"BACK", VK_F1},        // first / third person
      {"START", VK_ESCAPE},
  };
  for (const Case& c : cases) {
    const int b = OsPadButtonFromName(c.button);
    ASSERT_GE(b, 0) << c.button;
    OsHeadlessSetPadButton(b, true);
    OsHeadlessSetPadButton(b, false);  // a tap inside one frame
    ReadKeyboard();
    EXPECT_EQ(Held(), std::vector<int>{c.vk}) << c.button;
    ReadKeyboard();
    EXPECT_TRUE(Held().empty()) << c.button << " is released the frame after";
  }
}

TEST_F(PadControl, TriggersFireAndScopePastHalfWay) {
  OsHeadlessSetPadAxis(OS_PAD_TRIGGERRIGHT, 32767);
  ReadKeyboard();
  EXPECT_EQ(Held(), std::vector<int>{VK_LBUTTON});
  ReadKeyboard();
  EXPECT_EQ(Held(), std::vector<int>{VK_LBUTTON}) << "held while pulled";
  OsHeadlessSetPadAxis(OS_PAD_TRIGGERRIGHT, OsPadTriggerPulled - 1);
  ReadKeyboard();
  EXPECT_TRUE(Held().empty());
  OsHeadlessSetPadAxis(OS_PAD_TRIGGERLEFT, OsPadTriggerPulled);
  ReadKeyboard();
  EXPECT_EQ(Held(), std::vector<int>{VK_RBUTTON});
}

TEST_F(PadControl, TheLeftStickRunsStepsAndWalks) {
  struct Case {
    int x, y;  // SDL's axes: y down
    std::vector<int> keys;
  } const cases[] = {
      {0, -32767, {'W'}},             // full forward runs
      {0, -12000, {VkShift}},         // a little forward walks
      {0, 32767, {'S'}},
      {0, 12000, {'S'}},              // there is no slow way back
      {-32767, 0, {'A'}},
      {32767, 0, {'D'}},
      {-23170, -23170, {'A', 'W'}},   // the diagonal holds both
      {3000, -30000, {'W'}},          // nearly straight is straight
      {0, -6000, {}},                 // inside the 20 % dead zone
  };
  for (const Case& c : cases) {
    OsHeadlessSetPadAxis(OS_PAD_LEFTX, c.x);
    OsHeadlessSetPadAxis(OS_PAD_LEFTY, c.y);
    ReadKeyboard();
    EXPECT_EQ(Held(), c.keys) << c.x << "," << c.y;
  }
}

TEST_F(PadControl, TheRightStickTurnsAndLooksThroughTheCursor) {
  int x = 0, y = 0;
  OsHeadlessSetPadAxis(OS_PAD_RIGHTX, 32767);
  ReadKeyboard();
  OsGetCursorPos(&x, &y);
  EXPECT_EQ(x, 320 + 20) << "pad_look 20: twenty pixels a frame at full tilt";
  EXPECT_EQ(y, 240);
  ControlPlayer();
  EXPECT_EQ(MouseTurnX, -20) << "right turns right";

  Centre();
  OsHeadlessSetPadAxis(OS_PAD_RIGHTY, -32767);  // pushed up
  ReadKeyboard();
  ControlPlayer();
  EXPECT_EQ(MouseTurnY, 20) << "up looks up";
  // The mouse's inversion is the mouse's; the pad has its own.
  ConfigData.InvertMouse = 1;
  ReadKeyboard();
  ControlPlayer();
  EXPECT_EQ(MouseTurnY, 20);
  IniSettings.padInvertLook = 1;
  ReadKeyboard();
  ControlPlayer();
  EXPECT_EQ(MouseTurnY, -20);

  // Half-way past the dead zone turns a quarter as fast, and the part-pixels add up.
  Centre();
  IniSettings.padLook = 10;
  OsHeadlessSetPadAxis(OS_PAD_RIGHTX, 6554 + (32767 - 6554) / 2);
  int turned = 0;
  for (int i = 0; i < 4; i++) {
    ReadKeyboard();
    ControlPlayer();
    turned -= MouseTurnX;
  }
  EXPECT_NEAR(turned, 10, 1);
}

TEST_F(PadControl, OnTheScreensTheLeftStickIsTheCursorAndAClicks) {
  GameState = MissionSelect;
  PlayerIndex = -1;
  OsHeadlessSetPadAxis(OS_PAD_LEFTX, -32767);
  OsHeadlessSetPadAxis(OS_PAD_LEFTY, 32767);
  const int a = OsPadButtonFromName("a");
  OsHeadlessSetPadButton(a, true);
  ReadKeyboard();
  int x = 0, y = 0;
  OsGetCursorPos(&x, &y);
  EXPECT_EQ(x, 320 - 8) << "12 pixels a frame along the stick: 8.5 each way";
  EXPECT_EQ(y, 240 + 8);
  EXPECT_EQ(Held(), std::vector<int>{VK_LBUTTON});
  for (int i = 0; i < 100; i++) ReadKeyboard();
  OsGetCursorPos(&x, &y);
  EXPECT_EQ(x, 0) << "the cursor stops at the edge";
  EXPECT_EQ(y, 479);
}

TEST_F(PadControl, AGoneOrMissingPadPressesNothing) {
  OsHeadlessSetPadButton(OS_PAD_A, true);
  OsHeadlessSetPadAxis(OS_PAD_LEFTY, -32767);
  OsHeadlessSetPadConnected(false);
  ReadKeyboard();
  EXPECT_TRUE(Held().empty());
  OsPad pad;
  OsGetPad(&pad);
  EXPECT_FALSE(pad.connected);
  EXPECT_EQ(pad.axis[OS_PAD_LEFTY], 0);
}

}  // namespace
