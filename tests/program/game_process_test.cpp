// The game as a process: what a player sees when a file or the display is
// missing, and a clean run and shut-down without a display.
#include <gtest/gtest.h>

#include "program/run_helpers.h"

namespace {

const std::string kGame = "'" + Stage("selkhar") + "'";

TEST(GameProcess, MissingConfigStopsBeforeTheWindow) {
  std::string dir = ScratchDir();
  RunResult r = RunIn(dir, "SDL_VIDEODRIVER=offscreen " + kGame);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("error: config data open failed"), std::string::npos) << r.output;
}

TEST(GameProcess, MissingDisplayIsNamed) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, "cp '" + Stage("config.dat") + "' .").status, 0);
  RunResult r = RunIn(dir, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + kGame);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
}

TEST(GameProcess, MissingSoundLibraryStopsEvenWithSoundOff) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, "cp '" + Stage("selkhar") + "' '" + Stage("config.dat") + "' .").status, 0);
  ASSERT_EQ(RunIn(dir, "'" + Stage("selkhar-setup") + "' --set sound=no").status, 0);
  RunResult r = RunIn(dir, "SDL_VIDEODRIVER=offscreen ./selkhar");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("error: dll load failed"), std::string::npos) << r.output;
}

TEST(GameProcess, RunsOffscreenAndShutsDownCleanlyOnTerminate) {
  // From the staged tree, as a player starts it; SIGTERM closes the window.
  RunResult r = RunIn(SELKHAR_STAGE,
                      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                      "timeout --preserve-status -s TERM 3 ./selkhar");
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
