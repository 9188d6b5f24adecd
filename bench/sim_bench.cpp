// The game's speed.  SimArena/N: one mission frame (the simulation, without
// drawing) of N characters fighting in an arena add-on, friends of the player
// against enemies, the player shut away in a cell; SimArenaIdle/N the same
// armies kept apart by a wall.  SimFrames and RenderFrames: simulation
// microseconds and drawing milliseconds per frame through selkhar-sim on the
// busiest catalogue mission, the one with the most characters.  Runs the
// staged tree beside bench/ (or SELKHAR_SIM names the selkhar-sim in it);
// SELKHAR_SIM_MISSION picks the row instead of the search.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/briefing_load.h"
#include "app/flow.h"
#include "app/frame.h"
#include "app/mission_load.h"
#include "app/startup.h"
#include "app/window.h"
#include "bench/game_setup.h"
#include "core/config.h"
#include "core/flow_state.h"
#include "core/game.h"
#include "core/random.h"
#include "combat/bullets.h"
#include "combat/effects.h"
#include "combat/human.h"
#include "data/mission_catalogue.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "world/addons.h"
#include "world/objectives.h"

namespace {

constexpr int BenchFrames = 600;

std::string SimPath() {
  if (const char* env = std::getenv("SELKHAR_SIM")) return env;
  return BenchStageDir() + "/selkhar-sim";
}

// The summary of one run, or "" when it failed.
std::string Run(const std::string& args) {
  std::string line = "'" + SimPath() + "' " + args + " 2>/dev/null";
  FILE* p = popen(line.c_str(), "r");
  if (!p) return "";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  return pclose(p) == 0 ? out : "";
}

double Number(const std::string& json, const char* key) {
  std::string k = std::string("\"") + key + "\": ";
  size_t at = json.find(k);
  return at == std::string::npos ? -1.0 : std::strtod(json.c_str() + at + k.size(), nullptr);
}

int Characters(const std::string& json) {
  int n = 0;
  for (size_t at = json.find("{\"i\": "); at != std::string::npos; at = json.find("{\"i\": ", at + 1))
    n++;
  return n;
}

int BusiestMission() {
  if (const char* env = std::getenv("SELKHAR_SIM_MISSION")) return std::atoi(env);
  int best = -1, most = -1;
  for (int row = 0; row < MissionCount; row++) {
    int n = Characters(Run("--mission " + std::to_string(row) + " --frames 1"));
    if (n > most) {
      most = n;
      best = row;
    }
  }
  return best;
}

int Busiest() {
  static const int row = BusiestMission();
  return row;
}

std::string StageDir() {
  std::string sim = SimPath();
  size_t slash = sim.rfind('/');
  return slash == std::string::npos ? "." : sim.substr(0, slash);
}

bool SetUpGame() { return SetUpGameIn(StageDir(), false); }

// Writes the arena add-on and loads it as the add-on list would; false when
// the game showed a message.
char ArenaDir[] = "/tmp/selkhar-arena-XXXXXX";

void RemoveArenaDir() {
  std::string clean = std::string("rm -rf '") + ArenaDir + "'";
  if (std::system(clean.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", ArenaDir);
}

bool LoadArena(int characters, bool idle) {
  static bool made = mkdtemp(ArenaDir) != nullptr && std::atexit(RemoveArenaDir) == 0;
  if (!made) return false;
  const char* dir = ArenaDir;
  std::string line = "'" SELKHAR_SOURCE_DIR "/tools/arena-addon.sh' '" + StageDir() + "' " + dir +
                     " " + std::to_string(characters) + (idle ? " idle" : "");
  FILE* p = popen(line.c_str(), "r");
  if (!p) return false;
  char mif[256] = "";
  bool read = std::fgets(mif, sizeof mif, p) != nullptr;
  if (pclose(p) != 0 || !read) return false;
  mif[std::strcspn(mif, "\n")] = '\0';
  AddonCount = 1;
  std::snprintf(AddonPaths[0], sizeof AddonPaths[0], "%s", mif);
  std::snprintf(AddonNames[0], sizeof AddonNames[0], "arena");
  AddonListShown = 1;
  CurrentMission = 0;
  SeedRandom(1);
  LoadBriefing();
  if (Running) LoadMission(0);
  return Running && OsHeadlessMessageBoxCount() == 0;
}

int Living() {
  int n = 0;
  for (const Human& h : Humans) n += h.state != 0 && h.state != 1;
  return n;
}

int Flying() {
  int n = 0;
  for (const Bullet& b : Bullets) n += b.life != 0;
  return n;
}

int Showing() {
  int n = 0;
  for (const Effect& e : Effects) n += e.life != 0;
  return n;
}

// One iteration is one mission frame.  Once half the characters have fallen,
// or after half a minute, the arena is loaded again outside the timing, so the frames measured are
// those of a fight and never the result page.
void Arena(benchmark::State& state, bool idle) {
  const int characters = static_cast<int>(state.range(0));
  if (!SetUpGame() || !LoadArena(characters, idle)) {
    state.SkipWithError("the arena did not load");
    return;
  }
  double living = 0, flying = 0, showing = 0;
  int samples = 0, loads = 1;
  int64_t frame = 0;
  for (auto _ : state) {
    StepFrame();
    int alive = characters;
    if ((++frame & 31) == 0) {
      alive = Living() - 1;  // the player in its cell never falls
      living += alive;
      flying += Flying();
      showing += Showing();
      samples++;
    }
    if (MissionResult != 0 || GameState != Mission || 2 * alive < characters ||
        MissionFrames >= 900) {
      state.PauseTiming();
      SeedRandom(static_cast<uint32_t>(++loads));
      LoadMission(0);
      state.ResumeTiming();
    }
  }
  if (samples > 0) {
    state.counters["living"] = living / samples;
    state.counters["bullets"] = flying / samples;
    state.counters["effects"] = showing / samples;
  }
  state.counters["loads"] = loads;
}

// One load of catalogue row N as the mission list starts it (briefing, then
// the mission: map, points, textures and skins), on the recording device: the
// game's own share of a load, reading and decoding files and making mip levels.
void MissionLoad(benchmark::State& state) {
  if (!SetUpGame()) {
    state.SkipWithError("the game did not set up");
    return;
  }
  const int row = static_cast<int>(state.range(0));
  AddonListShown = 0;
  for (auto _ : state) {
    CurrentMission = row;
    SeedRandom(1);
    LoadBriefing();
    LoadMission(0);
  }
  if (OsHeadlessMessageBoxCount() != 0 || GameState != Mission) state.SkipWithError("no mission");
}

void SimArena(benchmark::State& state) { Arena(state, false); }
void SimArenaIdle(benchmark::State& state) { Arena(state, true); }

void SimFrames(benchmark::State& state) {
  std::string json;
  for (auto _ : state) {
    json = Run("--mission " + std::to_string(Busiest()) + " --frames " +
               std::to_string(BenchFrames));
    if (json.empty()) {
      state.SkipWithError("selkhar-sim failed");
      return;
    }
    state.SetIterationTime(Number(json, "simMicrosPerFrame") * BenchFrames / 1e6);
  }
  state.counters["row"] = Busiest();
  state.counters["characters"] = Characters(json);
  state.counters["simMicrosPerFrame"] = Number(json, "simMicrosPerFrame");
}

void RenderFrames(benchmark::State& state) {
  char dir[] = "/tmp/selkhar-sim-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  std::string json;
  for (auto _ : state) {
    // One picture only: the frames are all drawn, the saving is not what is measured.
    json = Run("--mission " + std::to_string(Busiest()) + " --frames " +
               std::to_string(BenchFrames) + " --render 100000 --out " + dir);
    if (json.empty()) {
      state.SkipWithError("selkhar-sim --render failed");
      break;
    }
    state.SetIterationTime(Number(json, "renderMillisPerFrame") * BenchFrames / 1e3);
  }
  std::string clean = std::string("rm -rf '") + dir + "'";
  if (std::system(clean.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir);
  state.counters["row"] = Busiest();
  state.counters["simMicrosPerFrame"] = Number(json, "simMicrosPerFrame");
  state.counters["renderMillisPerFrame"] = Number(json, "renderMillisPerFrame");
}

}  // namespace

BENCHMARK(SimArena)->Arg(8)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMicrosecond);
BENCHMARK(SimArenaIdle)->Arg(96)->Unit(benchmark::kMicrosecond);
BENCHMARK(MissionLoad)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(SimFrames)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderFrames)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
