#include "app/input.h"

#include <cstring>

#include "app/game.h"
#include "platform/os.h"

int8_t MouseTurnX = 0;
int8_t MouseTurnY = 0;
float MouseGain = 0;
int ScopeOn = 0;
int FirstPersonView = 1;
int HudMode = 0;
int ShowOwnArms = 0;

void ReadKeyboard() {
  memcpy(KeyBefore, KeyNow, sizeof KeyNow);
  OsGetKeyboardState(KeyNow);
}
