// The SDL os backend's input on SDL's offscreen driver: key and button
// events latched between looks, Alt+Enter kept from the game, the free
// pointer mapped through the scaling, and a game controller (SDL's virtual
// one) plugged in, pressed and pulled out.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/os.h"
#include "platform/os_sdl_window.h"

namespace {

// One offscreen window serves the whole suite. The tests push made-up events into SDL's queue,
// call Pump so the backend takes them in, and then look at the resulting state; without the Pump a
// look would miss them.
class SdlInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must be set before the window is created, as SDL chooses its video driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The offscreen window never has the focus; let the pad's events in anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    char error[256] = "";
    ready_ = OsCreateWindow("Selkhar", false, error, sizeof error);
    if (!ready_) fprintf(stderr, "%s\n", error);
  }
  static void TearDownTestSuite() { OsDestroyWindow(); }
  void SetUp() override {
    ASSERT_TRUE(ready_);
    // The order matters: leftover events are taken in first, then the look below uses up the
    // presses they latched.
    Pump();
    uint8_t keys[256];
    OsGetKeyboardState(keys);  // forget what earlier tests left
  }
  static void Pump() {
    while (OsPollEvent() != OS_EVENT_NONE) {
    }
  }
  // Only the scancode and modifiers are filled in; the key symbol stays 0.
  static void PushKey(SDL_Scancode sc, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void PushButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  // Static because the suite's set-up runs before any test object exists; SetUp then fails each
  // test if there is no window.
  static bool ready_;
};
bool SdlInput::ready_ = false;

// Both events of a tap are taken in before the first look, so Q is already up but must still read
// 0x80 once. That look uses up the press, and the second reads 0.
TEST_F(SdlInput, ATapBetweenTwoLooksIsOnePressAndAltEnterIsTheWindows) {
  PushKey(SDL_SCANCODE_Q, true);
  PushKey(SDL_SCANCODE_Q, false);
  PushButton(SDL_BUTTON_LEFT, true);
  PushButton(SDL_BUTTON_LEFT, false);
  PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  PushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
  Pump();
  uint8_t keys[256];
  OsGetKeyboardState(keys);
  EXPECT_EQ(keys[static_cast<int>('Q')], 0x80);
  EXPECT_EQ(keys[1], 0x80) << "the left button";
  EXPECT_EQ(keys[13], 0) << "Alt+Enter switches full screen, it is no Enter";
  OsGetKeyboardState(keys);
  EXPECT_EQ(keys[static_cast<int>('Q')], 0);
  EXPECT_EQ(keys[1], 0);
}

TEST_F(SdlInput, LosingTheFocusLetsGoOfHeldKeys) {
  PushKey(SDL_SCANCODE_W, true);
  PushButton(SDL_BUTTON_RIGHT, true);
  Pump();
  uint8_t keys[256];
  // This look uses up the latched presses, so the later zeros test the held state. No key-up is
  // ever pushed: only the focus loss can let go.
  OsGetKeyboardState(keys);
  ASSERT_EQ(keys[static_cast<int>('W')], 0x80);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = SDL_GetWindowID(OsSdlWindow());
  SDL_PushEvent(&e);
  Pump();
  OsGetKeyboardState(keys);
  EXPECT_EQ(keys[static_cast<int>('W')], 0) << "no key stays held behind another window";
  EXPECT_EQ(keys[2], 0);
}

TEST_F(SdlInput, TheFreePointerLandsWhereThePictureIsDrawn) {
  SDL_SetWindowSize(OsSdlWindow(), 1280, 960);
  int w = 0, h = 0;
  SDL_GetWindowSize(OsSdlWindow(), &w, &h);
  // The expected position holds only at twice the size: 601 / 2 rounds down to 300, and 361 / 2 to
  // 180.
  ASSERT_EQ(w, 1280);
  OsSetPointerCaptured(false);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 601;  // 2x: back-buffer pixel 300
  e.motion.y = 361;
  SDL_PushEvent(&e);
  Pump();
  int x = 0, y = 0;
  OsGetCursorPos(&x, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 180);
  // The window is shared, so later tests get the usual size back.
  SDL_SetWindowSize(OsSdlWindow(), 640, 480);
}

TEST_F(SdlInput, AControllerPluggedInDrivesThePadUntilPulledOut) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  Pump();
  OsPad pad;
  OsGetPad(&pad);
  ASSERT_TRUE(pad.connected) << "hot-plugged";

  // The test needs its own handle to set the virtual pad's buttons and axes.
  SDL_Joystick* joy = SDL_JoystickOpen(index);
  ASSERT_NE(joy, nullptr);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  // Setting a virtual button only stores the value; the update turns it into an event. Without an
  // update between press and release, the press would be overwritten unseen.
  SDL_JoystickUpdate();
  Pump();
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickUpdate();
  Pump();
  OsGetPad(&pad);
  EXPECT_EQ(pad.button[OS_PAD_A], 0x80) << "pressed and released since the last look";
  EXPECT_EQ(pad.axis[OS_PAD_LEFTY], -32768);
  // A trigger reads as a button, 0x80 when pulled, not as its axis value of 32767.
  EXPECT_EQ(pad.trigger[1], 0x80);
  OsGetPad(&pad);
  EXPECT_EQ(pad.button[OS_PAD_A], 0);
  EXPECT_EQ(pad.trigger[1], 0x80) << "still pulled";

  SDL_JoystickClose(joy);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  // The backend learns of the removal from an event, so the queue is drained before the look.
  Pump();
  OsGetPad(&pad);
  EXPECT_FALSE(pad.connected);
  EXPECT_EQ(pad.trigger[1], 0) << "nothing of a gone pad stays held";
  EXPECT_EQ(pad.axis[OS_PAD_LEFTY], 0);
}

}  // namespace
