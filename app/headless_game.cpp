/*
 * Switches the os and graphics layers to their headless forms, then sets Running and a non-null
 * AppInstance.
 */
#include "app/headless_game.h"

#include "core/game.h"
#include "platform/gfx.h"
#include "platform/os.h"

void UseHeadlessGame(bool render) {
  OsUseHeadless();
  OsHeadlessReset();
  OsHeadlessSetQuiet(true);
  if (render)
    GfxUseOffscreenGl();
  else
    GfxUseRecording();
  Running = 1;
  static int instance;
  AppInstance = &instance;
}
