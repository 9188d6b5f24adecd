#include "app/input.h"

#include <cstring>

#include "app/pad_control.h"
#include "combat/human.h"
#include "core/game.h"
#include "platform/os.h"

void ReadKeyboard() {
  memcpy(KeyBefore, KeyNow, sizeof KeyNow);
  OsGetKeyboardState(KeyNow);
  // In a mission the pointer turns the player; on every screen it is the desktop's.
  const bool inPlay = GameState == Mission && PlayerIndex >= 0 && PlayerIndex < MaxHumans;
  OsSetPointerCaptured(inPlay);
  OsPad pad;
  OsGetPad(&pad);
  MergePad(pad, inPlay);
}
