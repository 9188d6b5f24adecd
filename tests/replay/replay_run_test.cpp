// Replays through the real frame loop on the headless os: a mission played
// from its briefing with scripted keys, mouse and a restart is recorded, and
// plays back with every check matching, here and in selkhar-sim; an event
// changed is caught at the next check.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/frame.h"
#include "app/launch.h"
#include "app/mission_load.h"
#include "app/replay.h"
#include "app/window.h"
#include "combat/human.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "data/key_names.h"
#include "platform/gfx.h"
#include "platform/gfx_recording.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/meshes.h"
#include "render/overlay.h"
#include "world/mission.h"
#include "world/objectives.h"
// The staged selkhar-sim as a process and the scratch add-on mission.
#include "sim/sim_process.cpp"

namespace {

int Key(const char* name) { return VirtualKeyFromName(name); }

struct Step {
  int frame;  // mission frame the input changes before
  const char* key;  // null: a mouse movement
  bool down;
  int dx, dy;
};

// Walk, turn, look, fire, restart with F12, walk again, leave with Escape.
const Step Script[] = {
    {0, "W", true, 0, 0},        {3, nullptr, false, 25, 0},  {4, nullptr, false, 25, -4},
    {40, nullptr, false, -60, 3}, {60, "LBUTTON", true, 0, 0}, {75, "LBUTTON", false, 0, 0},
    {90, "W", false, 0, 0},      {92, "D", true, 0, 0},       {130, "D", false, 0, 0},
    {150, "F12", true, 0, 0},    {152, "F12", false, 0, 0},   {160, "S", true, 0, 0},
    {161, nullptr, false, 7, 7},  {210, "S", false, 0, 0},     {215, "R", true, 0, 0},
    {216, "R", false, 0, 0},      {260, "ESCAPE", true, 0, 0},
};

class ReplayRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(chdir(SELKHAR_STAGE), 0);
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    GfxUseRecording();
    Running = 1;
    ASSERT_EQ(ReadConfig("config.dat"), 1);
    ConfigData.SoundOn = 0;
    ASSERT_EQ(CreateGameWindow(), 1);
    ASSERT_EQ(CreateDisplay(), 1);
    CreateScreenFont(0, 18);
    LoadFixedMeshes();
  }
  static void TearDownTestSuite() { ReleaseDisplay(); }

  void SetUp() override {
    char name[] = "/tmp/selkhar-replay-XXXXXX";
    ASSERT_TRUE(mkdtemp(name));
    dir = name;
    file = dir + "/r.rec";
    OsHeadlessReset();
    std::memset(KeyNow, 0, sizeof KeyNow);
    Running = 1;
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }

  void Frame() {
    RunFrame();
    GfxRecordingClear();
  }

  // A demo runs behind the list first, as in the game, so that the recorded
  // mission starts over tables an earlier mission has used.
  void PlayScriptedMission(bool addon, const std::string& mif = "", bool escape = true,
                           int row = 8, bool record = true) {
    SeedRandom(77);
    CurrentMission = 60;
    LoadMission(-1);
    PlayerIndex = -1;
    GameState = MissionSelect;
    for (int i = 0; i < 20; i++) Frame();
    std::string error;
    if (record) {
      ASSERT_TRUE(StartRecording(file.c_str(), &error)) << error;
    }
    if (addon)
      ASSERT_EQ(BriefAddonMission(mif.c_str()), 1);
    else
      BriefCatalogueMission(row);
    ASSERT_EQ(GameState, Briefing);
    Frame();
    OsHeadlessSetKey(Key("LBUTTON"), true);
    Frame();
    OsHeadlessSetKey(Key("LBUTTON"), false);
    Frame();  // the release starts the mission
    ASSERT_EQ(GameState, Mission);
    int frame = 0;
    size_t next = 0;
    while (GameState == Mission && frame < 1000) {
      for (; next < std::size(Script) && Script[next].frame == frame; next++) {
        const Step& s = Script[next];
        if (!escape && s.key && std::strcmp(s.key, "ESCAPE") == 0) continue;
        if (s.key)
          OsHeadlessSetKey(Key(s.key), s.down);
        else
          OsHeadlessMoveCursor(s.dx, s.dy);
      }
      Frame();
      frame++;
    }
    OsHeadlessSetKey(Key("ESCAPE"), false);
    recordedFrames = frame;
    FinishRecording();
  }

  // Plays the file back in this process, after whatever ran before.
  PlaybackOutcome PlayHere(const std::string& path) {
    Replay r;
    std::string error;
    EXPECT_TRUE(ReadReplayFile(path, &r, &error)) << error;
    UseReplaySettings(r, false);
    ConfigData.SoundOn = 0;
    EXPECT_TRUE(StartPlayback(r));
    for (int i = 0; i < 2000 && PlaybackRunning(); i++) Frame();
    return PlaybackResult();
  }

  std::string Changed(const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    std::string path = dir + "/changed.rec";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
  }

  std::string dir, file;
  int recordedFrames = 0;
};

TEST_F(ReplayRun, ARecordedMissionPlaysBackWithEveryCheckMatching) {
  PlayScriptedMission(false);
  const std::string text = ReadFile(file);
  Replay r;
  std::string error;
  ASSERT_TRUE(ParseReplay(text, file, &r, &error)) << error << "\n" << text;
  EXPECT_EQ(r.mission, 8);
  EXPECT_EQ(r.endFrames, recordedFrames);
  EXPECT_EQ(recordedFrames, 261);  // left with Escape in the frame it went down
  ASSERT_EQ(r.checks.size(), 2u);
  EXPECT_EQ(r.checks[1].frame, 200);
  // The frame loop's view of the input: keys as they change, movements as
  // they reached the cursor in one frame.
  EXPECT_NE(text.find("\n0 down W\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n3 move 25 0\n4 move 25 -4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n150 down F12\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n152 up F12\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n260 down ESCAPE\nend 261 result 0 hash "), std::string::npos) << text;

  PlaybackOutcome here = PlayHere(file);
  EXPECT_TRUE(here.matches) << "first mismatch at " << here.firstMismatchFrame;
  EXPECT_TRUE(here.complete);
  EXPECT_EQ(here.frames, 261);

  SimRun sim = RunSim({"--replay", file});
  EXPECT_EQ(sim.status, 0) << sim.err;
  EXPECT_NE(sim.out.find("\"replay\": {\"matches\": true, \"firstMismatchFrame\": null, \"frames\": 261}"),
            std::string::npos)
      << sim.out;
}

// A pad drives a mission: the recording holds the keys and moves it made.
// The same mission written with the pad's own lines instead plays back the
// same, in the game and in the sim.
TEST_F(ReplayRun, PadLinesDriveThePadPathOnPlayback) {
  struct PadStep {
    int frame;
    const char* line;  // as the replay writes it after the frame
    bool axis;
    int which, value;
  };
  const PadStep pad[] = {
      {0, "pad LEFTY -32767", true, OS_PAD_LEFTY, -32767},
      {10, "pad RIGHTX 20000", true, OS_PAD_RIGHTX, 20000},
      {30, "pad RIGHTX 0", true, OS_PAD_RIGHTX, 0},
      {40, "pad TRIGGERRIGHT 32767", true, OS_PAD_TRIGGERRIGHT, 32767},
      {41, "pad TRIGGERRIGHT 0", true, OS_PAD_TRIGGERRIGHT, 0},
      {50, "pad down Y", false, OS_PAD_Y, 1},
      {51, "pad up Y", false, OS_PAD_Y, 0},
      {70, "pad LEFTY 0", true, OS_PAD_LEFTY, 0},
  };
  SeedRandom(77);
  CurrentMission = 60;
  LoadMission(-1);
  PlayerIndex = -1;
  GameState = MissionSelect;
  for (int i = 0; i < 20; i++) Frame();
  std::string error;
  ASSERT_TRUE(StartRecording(file.c_str(), &error)) << error;
  BriefCatalogueMission(8);
  Frame();
  OsHeadlessSetKey(Key("LBUTTON"), true);
  Frame();
  OsHeadlessSetKey(Key("LBUTTON"), false);
  Frame();
  ASSERT_EQ(GameState, Mission);
  OsHeadlessSetPadConnected(true);
  size_t next = 0;
  for (int frame = 0; frame < 150; frame++) {
    for (; next < std::size(pad) && pad[next].frame == frame; next++) {
      if (pad[next].axis)
        OsHeadlessSetPadAxis(pad[next].which, pad[next].value);
      else
        OsHeadlessSetPadButton(pad[next].which, pad[next].value != 0);
    }
    if (frame == 149) OsHeadlessSetKey(Key("ESCAPE"), true);
    Frame();
  }
  OsHeadlessSetKey(Key("ESCAPE"), false);
  OsHeadlessSetPadConnected(false);
  FinishRecording();

  // The recording's header, checks, end and Escape, with the pad's lines in
  // place of the keys and moves it made.
  const std::string recorded = ReadFile(file);
  EXPECT_NE(recorded.find(" move "), std::string::npos) << recorded;
  std::string text;
  size_t padNext = 0;
  auto padUpTo = [&](int frame) {
    for (; padNext < std::size(pad) && pad[padNext].frame <= frame; padNext++)
      text += std::to_string(pad[padNext].frame) + " " + pad[padNext].line + "\n";
  };
  size_t at = 0;
  while (at < recorded.size()) {
    size_t end = recorded.find('\n', at);
    if (end == std::string::npos) end = recorded.size();
    const std::string line = recorded.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
      if (line.find("ESCAPE") == std::string::npos) continue;
      padUpTo(std::stoi(line));
    } else if (line.rfind("check ", 0) == 0 || line.rfind("end ", 0) == 0) {
      padUpTo(std::stoi(line.substr(line.find(' ') + 1)) - 1);
    }
    text += line + "\n";
  }
  const std::string padFile = dir + "/pad.rec";
  FILE* f = std::fopen(padFile.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  EXPECT_EQ(text.find(" move "), std::string::npos) << text;

  PlaybackOutcome here = PlayHere(padFile);
  EXPECT_TRUE(here.matches) << "first mismatch at " << here.firstMismatchFrame << "\n" << text;
  EXPECT_TRUE(here.complete);
  SimRun sim = RunSim({"--replay", padFile});
  EXPECT_EQ(sim.status, 0) << sim.err;
}

TEST_F(ReplayRun, OneEventChangedIsCaughtAtTheNextCheck) {
  PlayScriptedMission(false);
  // A mouse movement in the first hundred frames, and a key after the restart.
  for (auto [from, to, frame] : {std::tuple{"\n40 move -60 3\n", "\n40 move -59 3\n", 100},
                                 std::tuple{"\n160 down S\n", "\n160 down A\n", 200}}) {
    const std::string changed = Changed(from, to);
    PlaybackOutcome here = PlayHere(changed);
    EXPECT_FALSE(here.matches) << from;
    EXPECT_EQ(here.firstMismatchFrame, frame) << from;
    EXPECT_EQ(here.frames, frame) << from;  // it stops there

    // What the HUD shows of the player where the playback stopped, as the
    // sim's summary shows it.
    ASSERT_GE(PlayerIndex, 0);
    const Human& p = Humans[PlayerIndex];
    const std::string hud = "\"slot\": " + std::to_string(p.slot) + ", \"magazine\": [" +
                            std::to_string(p.magazine[0]) + ", " + std::to_string(p.magazine[1]) +
                            "], \"spare\": [" + std::to_string(p.spare[0]) + ", " +
                            std::to_string(p.spare[1]) + "]";

    SimRun sim = RunSim({"--replay", changed});
    EXPECT_EQ(sim.status, 1) << from;
    const size_t player = sim.out.find("{\"i\": " + std::to_string(PlayerIndex) + ", ");
    ASSERT_NE(player, std::string::npos) << sim.out;
    const std::string record = sim.out.substr(player, sim.out.find('}', player) - player);
    EXPECT_NE(record.find(hud), std::string::npos) << hud << "\n" << record;
    EXPECT_NE(record.find("\"fireDelay\": " + std::to_string(p.fireDelay)), std::string::npos) << record;
    EXPECT_NE(record.find("\"spread\": " + std::to_string(p.spread)), std::string::npos) << record;
    EXPECT_NE(record.find("\"aiMode\": "), std::string::npos) << record;
    EXPECT_NE(record.find("\"hitFrom\": " + std::to_string(p.hitFrom)), std::string::npos) << record;
    EXPECT_NE(sim.out.find("\"replay\": {\"matches\": false, \"firstMismatchFrame\": " +
                           std::to_string(frame) + ", \"frames\": " + std::to_string(frame) + "}"),
              std::string::npos)
        << sim.out;
  }
}

// The game's own window (offscreen): timed on the good file, watched at the
// normal pace on one that differs (it stops at the check, after 3 s).
TEST_F(ReplayRun, TheGameWatchesAndTimesReplays) {
  PlayScriptedMission(false);
  const std::string changed = Changed("\n40 move -60 3\n", "\n40 move -61 3\n");
  const std::string run = "cd '" SELKHAR_STAGE "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                          "ASAN_OPTIONS=detect_leaks=0 ./selkhar ";
  auto game = [&](const std::string& args, int* status) {
    std::string out;
    FILE* p = popen((run + args + " 2>/dev/null").c_str(), "r");
    char buf[4096];
    size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int s = p ? pclose(p) : -1;
    *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
  };
  int status = -1;
  std::string out = game("--timedemo '" + file + "'", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("261 frames in "), std::string::npos) << out;
  EXPECT_NE(out.find(" frames/s (median "), std::string::npos) << out;
  EXPECT_NE(out.find("\nreplay matches\n"), std::string::npos) << out;
  out = game("--play '" + changed + "'", &status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_EQ(out, "replay differs at frame 100\n");
}

// A mission played first leaves its characters, AI and camera behind; the
// recorded one after it still plays back in a fresh process.
TEST_F(ReplayRun, AMissionRecordedAfterAnotherPlaysBackAlone) {
  PlayScriptedMission(false, "", true, 8, false);
  PlayScriptedMission(false, "", true, 21, true);
  Replay r;
  std::string error;
  ASSERT_TRUE(ReadReplayFile(file, &r, &error)) << error;
  EXPECT_EQ(r.mission, 21);
  SimRun sim = RunSim({"--replay", file});
  EXPECT_EQ(sim.status, 0) << sim.err;
  EXPECT_NE(sim.out.find("\"matches\": true"), std::string::npos) << sim.out;
}

TEST_F(ReplayRun, AnAddonMissionPlaysBackToo) {
  AddonFixture addon(true);
  ASSERT_LT(addon.mif.size(), 64u);
  PlayScriptedMission(true, addon.mif, false);
  Replay r;
  std::string error;
  ASSERT_TRUE(ReadReplayFile(file, &r, &error)) << error;
  EXPECT_EQ(r.mission, -1);
  EXPECT_EQ(r.addon, addon.mif);
  // Its enemies win: the recording ends when the result page comes up.
  EXPECT_EQ(GameState, Result);
  EXPECT_EQ(r.endResult, 2);
  EXPECT_EQ(r.endFrames, recordedFrames);
  EXPECT_LT(r.endFrames, 1000);
  EXPECT_TRUE(PlayHere(file).matches);
  SimRun sim = RunSim({"--replay", file});
  EXPECT_EQ(sim.status, 0) << sim.err;
  EXPECT_NE(sim.out.find("\"matches\": true"), std::string::npos) << sim.out;
}

}  // namespace
