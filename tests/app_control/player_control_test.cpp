// The player's controls from scripted keys and cursor on the headless os:
// bindings to ControlWord bits, the fire rule, the weapon keys, the view
// and HUD keys, restart, the developer keys and mouse turning.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "app/flow.h"
#include "app/input.h"
#include "app/mission_load.h"
#include "combat/control_word.h"
#include "combat/human.h"
#include "core/config.h"
#include "core/game.h"
#include "platform/os.h"
#include "world/briefing.h"
#include "world/mission.h"
#include "world_missions/mission_fixtures.h"

namespace {

// Key table rows of the bindings used here.
constexpr uint8_t Letter(char c) { return static_cast<uint8_t>(32 + (c - 'A')); }
// Rows of the key table, which is what the config record stores. They are not virtual-key codes:
// walking is bound to row 20 here, while the tests press it as code 16, VkShift. Letter rows start
// at 32, so 'C' is row 34.
constexpr uint8_t RowSpace = 17, RowLeftButton = 18, RowRightButton = 19, RowShift = 20;
constexpr uint8_t RowDigit1 = 23, RowDigit2 = 24;
constexpr int VkShift = 16, VkSpace = 32;

// Drives ReadKeyboard and ControlPlayer with scripted input and reads the results from the game's
// globals. Since those globals outlive a test, SetUp puts back the ones the tests rely on.
class PlayerControl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OsUseHeadless(); }

  void SetUp() override {
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    // Both key states are cleared, so a key held at the end of the previous test can't look held
    // or newly pressed in the first frame of this one.
    std::memset(KeyNow, 0, sizeof KeyNow);
    std::memset(KeyBefore, 0, sizeof KeyBefore);
    // A blank record also turns InvertMouse off again after the inverted mouse cases.
    ConfigData = ConfigRecord{};
    ConfigRecord& k = ConfigData;
    k.KeyLookUp = Letter('R');
    k.KeyLookDown = Letter('F');
    k.KeyTurnLeft = Letter('Q');
    k.KeyTurnRight = Letter('E');
    k.KeyForward = Letter('W');
    k.KeyBackward = Letter('S');
    k.KeyStrafeLeft = Letter('A');
    k.KeyStrafeRight = Letter('D');
    k.KeyWalk = RowShift;
    k.KeyJump = RowSpace;
    k.KeyReload = Letter('G');
    k.KeyDrop = Letter('X');
    k.KeyScope = RowRightButton;
    k.KeyFireMode = Letter('B');
    k.KeyChangeWeapon = Letter('C');
    k.KeyFirstWeapon = RowDigit1;
    k.KeySecondWeapon = RowDigit2;
    k.KeyFire = RowLeftButton;
    std::memset(Humans, 0, sizeof Humans);
    PlayerIndex = 0;
    Human& p = Humans[0];
    p.state = HumanActive;
    p.type = 2;
    // Slot 1 is the hand in use, so the weapon and ammunition below go to index 1, and the key for
    // the second weapon has nothing to change to.
    p.slot = 1;
    p.weapon[1] = 1;  // MP5, automatic
    p.magazine[1] = 30;
    p.spare[1] = 60;
    ScopeOn = 0;
    FirstPersonView = 1;
    HudMode = 0;
    ShowOwnArms = 0;
    // The screen centre, from which mouse turning is measured: a frame without mouse motion then
    // turns by 0.
    OsSetCursorPos(320, 240);
  }

  // One mission frame's input with exactly these keys down.
  static void Frame(std::initializer_list<int> keys) {
    // Every key is lifted first, so a key left out of the list counts as released. A key listed in
    // two calls running is up only between two reads of the keyboard, and the tests count on it
    // being seen as held, not pressed again.
    for (int vk = 0; vk < 256; vk++) OsHeadlessSetKey(vk, false);
    for (int vk : keys) OsHeadlessSetKey(vk, true);
    // The keyboard must be read first, since ControlPlayer works from the key state this leaves.
    ReadKeyboard();
    ControlPlayer();
  }
  // Follows PlayerIndex, so it needs a valid player. The tests that set it to -1 or move it to
  // another character read Humans directly.
  static uint16_t Word() { return Humans[PlayerIndex].control; }
};

struct Binding {
  const char* name;
  int vk;
  uint16_t bit;
  bool whileHeld;  // else only on the frame of the press
};

// WithParamInterface is used because PlayerControl already derives from testing::Test;
// TestWithParam would bring in a second copy of that base.
class Bindings : public PlayerControl, public ::testing::WithParamInterface<Binding> {};

// Four frames cover idle, press, hold and release. A binding with whileHeld keeps its bit in the
// third frame; the others must have dropped it by then.
TEST_P(Bindings, SetTheirBit) {
  const Binding& b = GetParam();
  Frame({});
  EXPECT_EQ(Word(), 0);
  Frame({b.vk});
  EXPECT_EQ(Word(), b.bit);
  Frame({b.vk});
  EXPECT_EQ(Word(), b.whileHeld ? b.bit : 0);
  Frame({});
  EXPECT_EQ(Word(), 0);
}

// The last two rows depend on the player holding slot 1: '1' asks for a change, while '2' names
// the slot already in use and so expects no bit at all.
INSTANTIATE_TEST_SUITE_P(
    Table, Bindings,
    ::testing::Values(Binding{"LookUp", 'R', ControlLookUp, true},
                      Binding{"LookDown", 'F', ControlLookDown, true},
                      Binding{"TurnLeft", 'Q', ControlTurnLeft, true},
                      Binding{"TurnRight", 'E', ControlTurnRight, true},
                      Binding{"Forward", 'W', ControlForward, true},
                      Binding{"Backward", 'S', ControlBackward, true},
                      Binding{"StrafeLeft", 'A', ControlStrafeLeft, true},
                      Binding{"StrafeRight", 'D', ControlStrafeRight, true},
                      Binding{"Walk", VkShift, ControlWalk, true},
                      Binding{"FireAutomatic", VK_LBUTTON, ControlFire, true},
                      Binding{"Jump", VkSpace, ControlJump, false},
                      Binding{"Reload", 'G', ControlReload, false},
                      Binding{"Drop", 'X', ControlDrop, false},
                      Binding{"ChangeWeapon", 'C', ControlChangeWeapon, false},
                      Binding{"FireMode", 'B', ControlFireMode, false},
                      Binding{"FirstWeaponFromSlot1", '1', ControlChangeWeapon, false},
                      Binding{"SecondWeaponFromSlot1", '2', 0, false}),
    [](const ::testing::TestParamInfo<Binding>& p) { return std::string(p.param.name); });

TEST_F(PlayerControl, KeysCombine) {
  Frame({'W', 'A', 'R', VK_LBUTTON});
  EXPECT_EQ(Word(), ControlForward | ControlStrafeLeft | ControlLookUp | ControlFire);
}

// The last case gives a zombie the weapon that fires continuously for the ordinary player, showing
// that the character's type decides before the weapon does.
TEST_F(PlayerControl, SemiAutomaticAndZombieFireOncePerPress) {
  struct Case {
    const char* name;
    int type, weapon;
  } cases[] = {{"PSG1", 2, 2}, {"M92F", 2, 3}, {"Zombie", 29, 0}, {"ZombieWithAnMP5", 29, 1}};
  for (const Case& c : cases) {
    Humans[0].type = static_cast<int8_t>(c.type);
    Humans[0].weapon[1] = static_cast<int8_t>(c.weapon);
    // Lets go of the button held at the end of the previous case, without which the next frame
    // would be no new press.
    Frame({});
    Frame({VK_LBUTTON});
    EXPECT_EQ(Word(), ControlFire) << c.name;
    Frame({VK_LBUTTON});
    EXPECT_EQ(Word(), 0) << c.name;
    Frame({});
    Frame({VK_LBUTTON});
    EXPECT_EQ(Word(), ControlFire) << c.name;
  }
}

// The mirror of the slot 1 rows in the binding table: from slot 0, '1' does nothing and '2' asks
// for the change.
TEST_F(PlayerControl, TheWeaponKeysOnlyChangeToTheOtherSlot) {
  Humans[0].slot = 0;
  Frame({'1'});
  EXPECT_EQ(Word(), 0);
  Frame({});
  Frame({'2'});
  EXPECT_EQ(Word(), ControlChangeWeapon);
}

TEST_F(PlayerControl, ScopeViewAndHudKeysToggleOnThePress) {
  Frame({VK_RBUTTON});
  EXPECT_EQ(ScopeOn, 1);
  Frame({VK_RBUTTON});
  EXPECT_EQ(ScopeOn, 1);  // held: no second toggle
  Frame({});
  Frame({VK_RBUTTON});
  EXPECT_EQ(ScopeOn, 0);

  Frame({VK_F1});
  EXPECT_EQ(FirstPersonView, 0);
  // Still held, so the view must stay at 0; only the press after the release brings it back to 1.
  Frame({VK_F1});
  Frame({});
  Frame({VK_F1});
  EXPECT_EQ(FirstPersonView, 1);

  // From 0 the mode steps through 1 and 2 and back to 0; the fourth press shows that the cycle
  // starts over.
  const int expected[] = {1, 2, 0, 1};
  for (int e : expected) {
    Frame({VK_F2});
    Frame({});
    EXPECT_EQ(HudMode, e);
  }

  Frame({VK_HOME});
  EXPECT_EQ(ShowOwnArms, 1);
  Frame({});
  Frame({VK_HOME});
  EXPECT_EQ(ShowOwnArms, 0);
}

struct Mouse {
  const char* name;
  int dx, dy;
  bool invert;
  int turnX, turnY;
};

class MouseTurning : public PlayerControl, public ::testing::WithParamInterface<Mouse> {};

// Turning has the opposite sign to the cursor's motion and is limited to 127 either way. A move of
// 25 right gives -25, while 300 right gives -127 and not -300. Inversion flips only the vertical
// turn.
TEST_P(MouseTurning, IsTheDistanceFromTheCentreWithinLimits) {
  const Mouse& m = GetParam();
  ConfigData.InvertMouse = m.invert ? 1 : 0;
  OsHeadlessMoveCursor(m.dx, m.dy);
  Frame({});
  EXPECT_EQ(MouseTurnX, m.turnX);
  EXPECT_EQ(MouseTurnY, m.turnY);
  int x = 0, y = 0;
  OsGetCursorPos(&x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  Frame({});  // the cursor was put back: no turn without motion
  EXPECT_EQ(MouseTurnX, 0);
  EXPECT_EQ(MouseTurnY, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MouseTurning,
    ::testing::Values(Mouse{"Still", 0, 0, false, 0, 0}, Mouse{"Left", -10, 0, false, 10, 0},
                      Mouse{"Right", 25, 0, false, -25, 0}, Mouse{"Up", 0, -12, false, 0, 12},
                      Mouse{"UpInverted", 0, -12, true, 0, -12},
                      Mouse{"FarRight", 300, 0, false, -127, 0},
                      Mouse{"FarLeft", -300, 0, false, 127, 0},
                      Mouse{"FarDown", 0, 200, false, 0, -127},
                      Mouse{"FarDownInverted", 0, 200, true, 0, 127},
                      Mouse{"JustInside", 127, -127, false, -127, 127}),
    [](const ::testing::TestParamInfo<Mouse>& p) { return std::string(p.param.name); });

// Each frame lifts the player by 0.4, so two frames take y from 1.0 to 1.8, and the fall speed is
// cleared. Enter stays down throughout, so this key pair works while held, unlike F6 and Enter.
TEST_F(PlayerControl, FloatUpWhileF5AndEnterAreHeld) {
  Humans[0].y = 1.0f;
  Humans[0].vy = -0.3f;
  Frame({VK_F5, VK_RETURN});
  Frame({VK_F5, VK_RETURN});
  EXPECT_FLOAT_EQ(Humans[0].y, 1.8f);
  EXPECT_EQ(Humans[0].vy, 0.0f);
  Frame({VK_RETURN});
  EXPECT_FLOAT_EQ(Humans[0].y, 1.8f);
}

// The spare count wraps at 256: 240 + 30 is 270, which leaves 14. Only the slot in use gains
// rounds, and the loaded magazine is not touched.
TEST_F(PlayerControl, F6AndEnterAddAMagazineOfSpareRoundsThatWraps) {
  Humans[0].spare[1] = 240;
  Frame({VK_F6, VK_RETURN});
  EXPECT_EQ(Humans[0].spare[1], (240 + 30) & 255);
  Frame({VK_F6, VK_RETURN});  // Enter still held: once per press
  EXPECT_EQ(Humans[0].spare[1], 14);
  EXPECT_EQ(Humans[0].spare[0], 0);
  EXPECT_EQ(Humans[0].magazine[1], 30);
}

// Left steps up and Right steps down through weapons 0 to 22, so Left takes 22 to 0 and Right
// takes 0 back to 22, then 21.
TEST_F(PlayerControl, F7AndTheArrowsRunThroughTheWeaponsAndWrap) {
  Humans[0].weapon[1] = 22;
  Frame({VK_F7, VK_LEFT});
  EXPECT_EQ(Humans[0].weapon[1], 0);
  // F7 stays down while the arrow is let go, so the next arrow counts as a new press.
  Frame({VK_F7});
  Frame({VK_F7, VK_RIGHT});
  EXPECT_EQ(Humans[0].weapon[1], 22);
  Frame({VK_F7});
  Frame({VK_F7, VK_RIGHT});
  EXPECT_EQ(Humans[0].weapon[1], 21);
  EXPECT_EQ(Humans[0].magazine[1], 30);  // ammunition as it was
  EXPECT_EQ(Humans[0].spare[1], 60);
  Frame({VK_LEFT});  // without F7 the arrows do nothing
  EXPECT_EQ(Humans[0].weapon[1], 21);
}

// The arrows run the same way as for weapons, over characters 0 to 95: Right takes 0 to 95, then
// Left goes to 0 and on to 1.
TEST_F(PlayerControl, F8AndTheArrowsTakeOverAnotherCharacterAndWrap) {
  Frame({VK_F8, VK_RIGHT});
  EXPECT_EQ(PlayerIndex, 95);  // taken over even as a free slot
  Frame({VK_F8});
  Frame({VK_F8, VK_LEFT});
  EXPECT_EQ(PlayerIndex, 0);
  Frame({VK_F8});
  Frame({VK_F8, VK_LEFT});
  EXPECT_EQ(PlayerIndex, 1);
  // The keys now drive the new player; the old one keeps its last word.
  Humans[0].control = 0;
  Frame({'W'});
  EXPECT_EQ(Humans[1].control, ControlForward);
  EXPECT_EQ(Humans[0].control, 0);
}

TEST_F(PlayerControl, WithoutAPlayerOnlyTheSwitchesAndTheMouseWork) {
  PlayerIndex = -1;
  OsHeadlessMoveCursor(5, 0);
  // W and the F5 lift need a character and must do nothing here, while F1 and the mouse don't
  // depend on one.
  Frame({'W', VK_F1, VK_F5, VK_RETURN});
  EXPECT_EQ(Humans[0].control, 0);
  EXPECT_EQ(FirstPersonView, 0);
  EXPECT_EQ(MouseTurnX, -5);
  // Stepping up from -1 lands on 0, so a character can be taken over even when there was no
  // player.
  Frame({VK_F8, VK_LEFT});
  EXPECT_EQ(PlayerIndex, 0);
}

TEST_F(PlayerControl, F12RestartsTheMissionWithAFreshPlayer) {
  mfix::ScratchDir dir;
  using mfix::Pt;
  const std::vector<Pt> points = {
      {0, 0, 0, 0, 0, 2, 0, 50},     // definition: type 2, team 0
      {10, 11, 10, 0, 1, 50, 0, 0},  // the player
  };
  // These are the two files that the backslash paths below name, given relative to the current
  // directory.
  mfix::WriteBytes("addon/r.bd1", mfix::BlockFile({{-10, 0, -10, 10, 1, 10}}));
  mfix::WriteBytes("addon/r.pd1", mfix::PointFile(points));
  AddonListShown = 1;
  std::strcpy(AddonBlockPath, ".\\addon\\r.bd1");
  std::strcpy(AddonPointPath, ".\\addon\\r.pd1");
  LoadMission(0);
  ASSERT_EQ(PlayerIndex, 0);
  const float startX = Humans[0].x;
  // Position, hit points and view are all moved off their starting values, so each check after the
  // restart can fail if that part is not reset.
  Humans[0].x += 5;
  Humans[0].hp = 7;
  FirstPersonView = 0;
  Frame({'W', VK_F12});
  // Cleared before the checks, as a failing ASSERT leaves the test at once and SetUp does not
  // reset this flag for later tests.
  AddonListShown = 0;
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
  EXPECT_EQ(GameState, Mission);
  ASSERT_EQ(PlayerIndex, 0);
  EXPECT_NEAR(Humans[0].x, startX, 0.02f);
  // Full hit points come from the table entry for type 2, the type given in the definition point
  // above.
  EXPECT_EQ(Humans[0].hp, HumanTypeTable[2].hitPoints);
  EXPECT_EQ(Humans[0].control, 0);  // this frame's bits went to the old record
  EXPECT_EQ(FirstPersonView, 1);
}

}  // namespace
