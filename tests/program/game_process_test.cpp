// The game as a process: what a player sees when a file or the display is
// missing (every path looked at, and what to do), and a clean run and
// shut-down without a display, from the staged tree and from elsewhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "program/run_helpers.h"

namespace {

const std::string kGame = "'" + Stage("selkhar") + "'";

void ExpectNames(const std::string& output, const std::string& text) {
  EXPECT_NE(output.find(text), std::string::npos) << "no \"" << text << "\" in:\n" << output;
}

TEST(GameProcess, MissingConfigNamesBothPathsAndTheFix) {
  std::string dir = GameDir();
  RunResult r = RunIn(dir, "SDL_VIDEODRIVER=offscreen " + kGame);
  EXPECT_EQ(r.status, 1);
  ExpectNames(r.output, "error: config data open failed");
  ExpectNames(r.output, PlayerConfigDir() + "/config.dat");
  ExpectNames(r.output, dir + "/config.dat");
  ExpectNames(r.output, "Run selkhar-setup");
}

TEST(GameProcess, MissingDataNamesEveryFolderLookedIn) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, "cp '" + Stage("selkhar") + "' .").status, 0);
  RunResult r = RunIn(dir, "SDL_VIDEODRIVER=offscreen ./selkhar");
  EXPECT_EQ(r.status, 1);
  ExpectNames(r.output, "error: game data not found");
  ExpectNames(r.output, dir + "/data (no data folder there)");
  ExpectNames(r.output, "/tmp/share/selkhar/data (no such folder)");
  ExpectNames(r.output, "cmake --install");
}

TEST(GameProcess, MissingDisplayIsNamed) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, "cp '" + Stage("config.dat") + "' .").status, 0);
  RunResult r = RunIn(dir, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + kGame);
  EXPECT_EQ(r.status, 1);
  ExpectNames(r.output, "no display");
  ExpectNames(r.output, "SDL_VIDEODRIVER=offscreen");
}

TEST(GameProcess, MissingSoundLibraryStopsEvenWithSoundOff) {
  std::string dir = GameDir();
  ASSERT_EQ(RunIn(dir, "cp '" + Stage("selkhar") + "' '" + Stage("config.dat") + "' .").status, 0);
  ASSERT_EQ(RunIn(dir, "'" + Stage("selkhar-setup") + "' --set sound=no config.dat").status, 0);
  RunResult r = RunIn(dir, "SDL_VIDEODRIVER=offscreen ./selkhar");
  EXPECT_EQ(r.status, 1);
  ExpectNames(r.output, "error: dll load failed");
  ExpectNames(r.output, dir + "/libtonebox.so (");
  ExpectNames(r.output, "/tmp/lib/selkhar/libtonebox.so (");
}

TEST(GameProcess, RunsOffscreenAndShutsDownCleanlyOnTerminate) {
  // From the staged tree, as a player starts it there, and from / as a
  // desktop launcher does; SIGTERM closes the window.
  for (const char* dir : {SELKHAR_STAGE, "/"}) {
    RunResult r = RunIn(dir,
                        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                        "timeout --preserve-status -s TERM 3 " + kGame);
    EXPECT_EQ(r.status, 0) << dir << ": " << r.output;
  }
}

// A FIFO among the add-ons would hold the start-up in the add-on scan, where
// no frame has been drawn yet.  While the game runs nobody may have the FIFO
// open (a writer that opens it without waiting would find a reader), and the
// game must still run and shut down as ever.
TEST(GameProcess, AFifoAmongTheAddonsIsSkippedAtStartUp) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, "ln -s '" + Stage("data") + "' data && cp '" + Stage("config.dat") +
                           "' . && mkdir addon && mkfifo addon/x.mif && ln -s /dev/zero addon/z.mif")
                .status,
            0);
  RunResult r;
  std::thread game([&] {
    r = RunIn(dir,
              "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
              "timeout -k 5 --preserve-status -s TERM 4 '" + Stage("selkhar") + "'");
  });
  std::this_thread::sleep_for(std::chrono::seconds(2));
  int writer = open((dir + "/addon/x.mif").c_str(), O_WRONLY | O_NONBLOCK);
  int error = errno;
  if (writer >= 0) close(writer);  // lets a waiting game go on
  game.join();
  EXPECT_LT(writer, 0) << "the game was waiting on the FIFO";
  EXPECT_EQ(error, ENXIO);
  EXPECT_EQ(r.status, 0) << r.output;
  RunIn(dir, "rm -rf addon data config.dat && cd .. && rmdir '" + dir + "'");
}

}  // namespace
