#include "tools/sim/sim_run.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/briefing_load.h"
#include "app/flow.h"
#include "app/frame.h"
#include "app/input.h"
#include "app/mission_load.h"
#include "app/replay.h"
#include "app/startup.h"
#include "app/window.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "core/timed_messages.h"
#include "data/mission_catalogue.h"
#include "platform/gfx.h"
#include "platform/gfx_recording.h"
#include "core/settings_ini.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/meshes.h"
#include "render/overlay.h"
#include "tools/sim/input_script.h"
#include "tools/sim/resident.h"
#include "tools/sim/sim_sound.h"
#include "tools/sim/summary.h"
#include "world/addons.h"
#include "world/briefing.h"
#include "world/mission.h"

namespace {

// The game's messages, each once, with what the run was loading.
int ReportedBoxes = 0;

bool ReportNewMessages(const char* during) {
  int count = OsHeadlessMessageBoxCount();
  for (; ReportedBoxes < count; ReportedBoxes++)
    std::fprintf(stderr, "selkhar-sim: %s: %s (%s)\n", OsHeadlessMessageBoxCaption(ReportedBoxes),
                 OsHeadlessMessageBoxText(ReportedBoxes), during);
  return count > 0;
}

// What the start-up does before a mission, without the sound library: the
// sim is silent.  0 when the game could not get that far.
int SetUpLikeStartUp() {
  if (!CreateGameWindow() || !StartDisplay()) return 0;
  ResetScreenState();
  return 1;
}

void LoadCatalogueRow(int row) {
  CurrentMission = row;
  if (row < FirstDemoMission) {
    // As the mission list does: the briefing, then the click that starts it.
    AddonListShown = 0;
    LoadBriefing();
    if (Running) LoadMission(0);
    return;
  }
  // A demo, as the mission select screen and the start-up load them.
  SkyIndex = row == OpeningMission ? 1 : 0;
  LoadMission(-1);
  PlayerIndex = -1;
}

void LoadAddon(const std::string& path) {
  AddonCount = 1;
  std::snprintf(AddonPaths[0], sizeof AddonPaths[0], "%s", path.c_str());
  FILE* f = OsOpenFile(path.c_str(), "r");
  AddonNames[0][0] = '\0';
  if (f) {
    if (std::fgets(AddonNames[0], sizeof AddonNames[0], f))
      AddonNames[0][std::strcspn(AddonNames[0], "\r\n")] = '\0';
    std::fclose(f);
  }
  AddonListShown = 1;
  CurrentMission = 0;
  LoadBriefing();
  if (Running) LoadMission(0);
}

// The real start-up seeds the generator with the clock.  To make the run
// repeatable the opening is loaded again from the seed, and the flow state
// the start-up left is put back.
void ReloadOpeningFromSeed(uint32_t seed) {
  CameraState camera = Camera;
  int state = GameState, counter = StateCounter, listTop = SavedListTop, player = PlayerIndex;
  SeedRandom(seed);
  LoadMission(-1);
  Camera = camera;
  GameState = state;
  StateCounter = counter;
  SavedListTop = listTop;
  PlayerIndex = player;
}

bool FrameWasDrawn() { return ConfigData.FrameSkip == 0 || FrameCount % 3 != 0; }

// The frames of a run and its summary; the game is set up and its mission loaded.
int RunFrames(const SimOptions& o, const std::vector<InputEvent>& events, const std::string& outDir,
              int frameCount, int mission, uint32_t seed, bool replaying = false) {
  const bool render = o.renderEvery > 0;
  char during[200];
  uint64_t runMicros = 0, finishMicros = 0;
  uint64_t renderBefore = RenderMicrosTotal;
  int drawn = 0, frames = 0;
  size_t next = 0;
  bool failed = false;
  // A briefed mission ends on its result page; a soak restarts it to keep it in play.
  const bool briefed = !replaying && (o.mode == SimAddonMode ||
                                      (o.mode == SimMissionMode && o.mission < FirstDemoMission));
  Resident rssFirst{-1, -1}, rssLast{-1, -1};
  for (int f = 0; f < frameCount && Running && (!replaying || PlaybackRunning()); f++) {
    next = ApplyInputEvents(events, next, f);
    uint64_t start = OsPerfMicros();
    RunFrame();
    runMicros += OsPerfMicros() - start;
    if (o.sound) PaceSimSoundFrame(f);
    if (render) {
      // The drawing is done when the device has finished it, not when it was sent.
      start = OsPerfMicros();
      GfxFinish();
      finishMicros += OsPerfMicros() - start;
    }
    frames++;
    if (FrameWasDrawn()) drawn++;
    if (o.restartEvery > 0 && briefed && frames % o.restartEvery == 0 && frames < frameCount)
      LoadMission(0);
    if (o.rssFrom > 0 && frames == o.rssFrom) rssFirst = ResidentNow();
    if (o.rssFrom > 0 && frames == frameCount) rssLast = ResidentNow();
    if (render && f % o.renderEvery == 0) {
      char path[4200];
      std::snprintf(path, sizeof path, "%s/frame-%05d.png", outDir.c_str(), f);
      if (!GfxSaveBackBufferPng(path)) {
        std::fprintf(stderr, "selkhar-sim: cannot write %s\n", path);
        failed = true;
        break;
      }
    }
    if (!render) GfxRecordingClear();  // the log would grow without end
    std::snprintf(during, sizeof during, "frame %d", f);
    if (ReportNewMessages(during)) {
      failed = true;
      break;
    }
  }

  uint64_t renderMicros = RenderMicrosTotal - renderBefore;
  SimTiming timing{0.0, 0.0};
  if (frames > 0)
    timing.simMicrosPerFrame =
        static_cast<double>(runMicros > renderMicros ? runMicros - renderMicros : 0) / frames;
  // Only a real device has a drawing time worth reporting.
  if (render && drawn > 0)
    timing.renderMillisPerFrame = (renderMicros + finishMicros) / 1000.0 / drawn;
  std::string replayJson;
  bool differs = false;
  if (replaying) {
    const PlaybackOutcome p = PlaybackResult();
    differs = !p.matches;
    replayJson = ReplayJson(p);
  }
  if (!failed) std::printf("%s\n", SimSummaryJson(mission, seed, frames, timing, replayJson).c_str());
  std::fflush(stdout);
  bool grew = false;
  if (!failed && o.rssFrom > 0 && rssFirst.anonymousKb >= 0 && rssLast.anonymousKb >= 0) {
    long growth = rssLast.anonymousKb - rssFirst.anonymousKb;
    grew = growth > SimRssGrowthLimitKb;
    std::fprintf(stderr,
                 "selkhar-sim: resident set %ld kB (%ld kB anonymous) after frame %d, %ld kB "
                 "(%ld kB anonymous) after frame %d: anonymous %+ld kB%s\n",
                 rssFirst.totalKb, rssFirst.anonymousKb, o.rssFrom, rssLast.totalKb,
                 rssLast.anonymousKb, frames, growth, grew ? ", more than the limit" : "");
  }
  if (o.sound) ReportSimSound(frames);
  ShutDown();
  if (failed || differs) return SimGameError;
  return grew ? SimMemoryGrew : SimDone;
}

// --sound: the real sound library, after the mission is loaded.
bool StartSound(bool startup) {
  if (StartSimSound(startup)) return true;
  ReportNewMessages("starting the sound library");
  std::fprintf(stderr, "selkhar-sim: no sound: the library or the audio device failed\n");
  ShutDown();
  return false;
}

// The headless os and the device, config.dat read, and the run able to stop
// the game as the message loop would.  False when config.dat is missing.
bool PrepareSim(bool render) {
  UseHeadlessGame(render);
  if (!ReadConfig("config.dat")) {
    ReportNewMessages("reading config.dat");
    return false;
  }
  ReadSettingsIni("selkhar.ini");
  ConfigData.SoundOn = 0;
  return true;
}

}  // namespace

int RunSim(const SimOptions& o, const std::vector<InputEvent>& events, const std::string& outDir) {
  if (!PrepareSim(o.renderEvery > 0)) return SimGameError;
  // Silent unless --sound: no sound library is initialised.
  ConfigData.SoundOn = o.sound && o.mode == SimStartupMode ? 1 : 0;

  int mission = -1;
  char during[200];
  if (o.mode == SimStartupMode) {
    mission = OpeningMission;
    std::snprintf(during, sizeof during, "start-up");
    if (!CreateGameWindow() || !StartUp()) {
      ReportNewMessages(during);
      return SimGameError;
    }
    // The start-up goes on after a load that failed; the game would stop.
    if (!ReportNewMessages(during) && Running) ReloadOpeningFromSeed(o.seed);
  } else {
    if (!SetUpLikeStartUp()) {
      ReportNewMessages("setting up the display");
      return SimGameError;
    }
    SeedRandom(o.seed);
    if (o.mode == SimMissionMode) {
      mission = o.mission;
      const MissionEntry& row = MissionCatalogue[o.mission];
      std::snprintf(during, sizeof during, "loading catalogue row %d, %s%s", o.mission, row.mapDir,
                    row.pointName);
      LoadCatalogueRow(o.mission);
    } else {
      std::snprintf(during, sizeof during, "loading add-on %s", o.addon.c_str());
      LoadAddon(o.addon);
    }
  }
  if (ReportNewMessages(during) || !Running) {
    ShutDown();
    return SimGameError;
  }
  if (o.sound && !StartSound(o.mode == SimStartupMode)) return SimGameError;
  return RunFrames(o, events, outDir, o.frames, mission, o.seed);
}

int RunSimReplay(const SimOptions& o, const Replay& replay, const std::string& outDir) {
  if (!PrepareSim(o.renderEvery > 0)) return SimGameError;
  UseReplaySettings(replay, false);
  ConfigData.SoundOn = 0;
  char during[200];
  if (replay.mission >= 0) {
    const MissionEntry& row = MissionCatalogue[replay.mission];
    std::snprintf(during, sizeof during, "loading catalogue row %d, %s%s", replay.mission,
                  row.mapDir, row.pointName);
  } else {
    std::snprintf(during, sizeof during, "loading add-on %s", replay.addon.c_str());
  }
  if (!SetUpLikeStartUp()) {
    ReportNewMessages("setting up the display");
    return SimGameError;
  }
  if (!StartPlayback(replay) || ReportNewMessages(during) || !Running) {
    ReportNewMessages(during);
    ShutDown();
    return SimGameError;
  }
  if (o.sound && !StartSound(false)) return SimGameError;
  return RunFrames(o, {}, outDir, replay.endFrames, replay.mission, replay.seed, true);
}
