#include "app/input.h"

#include <cstring>

#include "core/game.h"
#include "platform/os.h"

void ReadKeyboard() {
  memcpy(KeyBefore, KeyNow, sizeof KeyNow);
  OsGetKeyboardState(KeyNow);
}
