#include "app/window.h"

#include <cstdio>
#include <cstring>

#include "app/folders.h"
#include "core/config.h"
#include "app/frame.h"
#include "core/game.h"
#include "app/startup.h"
#include "core/settings_ini.h"
#include "platform/os.h"
#include "platform/present_rect.h"

int CreateGameWindow() {
  SetPresentScale(IniSettings.scale == IniScaleInteger ? PRESENT_INTEGER : PRESENT_SMOOTH);
  char error[256];
  if (!OsCreateWindow("Selkhar", ConfigData.FullScreen != 0, error, sizeof error)) {
    // What to do about it, unless the message says so already.
    const char* fix = std::strstr(error, "SDL_VIDEODRIVER") ? ""
                      : "\nStart Selkhar from a desktop session, or set SDL_VIDEODRIVER=offscreen "
                        "to run it without a screen.";
    char text[sizeof error + 200];
    std::snprintf(text, sizeof text, "%s%s", error, fix);
    OsMessageBox("error", text);
    return 0;
  }
  GameWindow = OsWindowHandle();
  return 1;
}

void GameWindowProc(int event) {
  if (event == OS_EVENT_CLOSE) Running = 0;
}

void RunMessageLoop() {
  Running = 1;
  while (Running) {
    OsEvent e = OsPollEvent();
    if (e != OS_EVENT_NONE) {
      GameWindowProc(e);
    } else if (OsIsForeground()) {
      RunFrame();
    } else {
      // Nothing in the game moves while another window is in front.
      OsWaitEvent();
    }
  }
}

int OpenGame() {
  static int instance;
  AppInstance = &instance;
  if (!EnterGameFolders() || !ReadGameConfig()) return 0;
  ReadGameSettingsIni();  // optional: the defaults without it
  // Without a window there is nothing to draw on: stop here, unlike Windows.
  if (!CreateGameWindow()) return 0;
  return StartUp();
}

int WinMain() {
  if (!OpenGame()) return 0;
  RunMessageLoop();
  ShutDown();
  return 1;
}
