// The game set up in a benchmark's process as selkhar-sim does it: in the
// staged tree, silent, past the real start-up, on the recording device or the
// offscreen GL device.  Once per process; false when it failed.
#pragma once
#include <unistd.h>

#include <string>

#include "app/headless_game.h"
#include "app/startup.h"
#include "app/window.h"
#include "core/config.h"
#include "core/game.h"
#include "platform/gfx.h"
#include "platform/os.h"

// The staged tree the benchmarks run in: build/stage beside build/bench.
inline std::string BenchStageDir() {
  char dir[OsPathSize];
  if (!OsExecutableDir(dir, sizeof dir)) return "stage";
  return std::string(dir) + "/../stage";
}

inline bool SetUpGameIn(const std::string& stage, bool offscreenGl) {
  static int state = 0;  // 0 not tried, 1 ready, 2 failed
  if (state) return state == 1;
  state = 2;
  if (chdir(stage.c_str()) != 0) return false;
  UseHeadlessGame(offscreenGl);
  if (!ReadConfig("config.dat")) return false;
  ConfigData.SoundOn = 0;
  if (!CreateGameWindow() || !StartDisplay()) return false;
  ResetScreenState();
  state = OsHeadlessMessageBoxCount() == 0 ? 1 : 2;
  return state == 1;
}
