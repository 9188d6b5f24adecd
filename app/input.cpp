#include "app/input.h"

#include <cstring>

#include "app/game.h"
#include "app/pad_control.h"
#include "combat/human.h"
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
  // In a mission the pointer turns the player; on every screen it is the desktop's.
  const bool inPlay = GameState == Mission && PlayerIndex >= 0 && PlayerIndex < MaxHumans;
  OsSetPointerCaptured(inPlay);
  OsPad pad;
  OsGetPad(&pad);
  MergePad(pad, inPlay);
}
