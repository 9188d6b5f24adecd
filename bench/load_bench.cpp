// Loading on the offscreen GL device, uploads and all.  MissionLoadGl/N: one
// load of catalogue row N as the mission list starts it (briefing, map,
// points, textures, skins and sky), finished on the device; the row before it
// in the run is a different mission, so the skins and textures it brings are
// a mission change's and not a restart's; MissionLoadColdGl/N keeps no skin
// from that row, so every skin is decoded.  MissionRestartGl/N: the same
// mission loaded again (F12).  FixedTextures: the textures loaded with the
// device.  FixedTextureFirstDraw: what a fixed texture's first draw adds to
// its frame (the picture read again with its chain and put on the device),
// one texture an item.  Each reports the heap in use and the process's peak resident set
// after it.  Runs in the staged tree beside bench/.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/briefing_load.h"
#include "app/flow.h"
#include "app/mission_load.h"
#include "app/startup.h"
#include "app/window.h"
#include "bench/game_setup.h"
#include "core/config.h"
#include "core/flow_state.h"
#include "core/game.h"
#include "core/random.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/skins.h"
#include "world/addons.h"

namespace {

bool SetUpGame() { return SetUpGameIn(BenchStageDir(), true); }

void Load(int row) {
  CurrentMission = row;
  SeedRandom(1);
  LoadBriefing();
  LoadMission(0);
  GfxFinish();
}

long PeakKilobytes() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
  std::fclose(f);
  return kb;
}

void Memory(benchmark::State& state) {
  struct mallinfo2 m = mallinfo2();
  state.counters["heapMB"] = static_cast<double>(m.uordblks + m.hblkhd) / (1 << 20);
  state.counters["peakRssMB"] = static_cast<double>(PeakKilobytes()) / 1024;
}

bool Ready(benchmark::State& state) {
  if (SetUpGame()) return true;
  state.SkipWithError("the game did not set up on the offscreen device");
  return false;
}

// After the timed loads: a mission must be running; then the memory figures.
void Loaded(benchmark::State& state) {
  if (OsHeadlessMessageBoxCount() != 0 || GameState != Mission) state.SkipWithError("no mission");
  Memory(state);
}

// Another row of the catalogue, to load between two timed loads.
int OtherRow(int row) { return row == 0 ? 1 : 0; }

void MissionLoadGl(benchmark::State& state) {
  if (!Ready(state)) return;
  const int row = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Load(OtherRow(row));
    state.ResumeTiming();
    Load(row);
  }
  Loaded(state);
}

// The same with no skin kept from before: every skin of the row decoded.
void MissionLoadColdGl(benchmark::State& state) {
  if (!Ready(state)) return;
  const int row = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Load(OtherRow(row));
    ReleaseSkinTextures();
    state.ResumeTiming();
    Load(row);
  }
  Loaded(state);
}

void MissionRestartGl(benchmark::State& state) {
  if (!Ready(state)) return;
  const int row = static_cast<int>(state.range(0));
  Load(row);
  for (auto _ : state) Load(row);
  Loaded(state);
}

void FixedTextures(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    LoadFixedTextures();
    GfxFinish();
  }
  Memory(state);
}

void FixedTextureFirstDraw(benchmark::State& state) {
  if (!Ready(state)) return;
  const GfxScreenVertex corner[3] = {
      {0, 0, 0, 1, ~0u, 0, 0}, {1, 0, 0, 1, ~0u, 1, 0}, {0, 1, 0, 1, ~0u, 0, 1}};
  int64_t filled = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LoadFixedTextures();
    GfxFinish();
    state.ResumeTiming();
    GfxSetVertexFormat(GFX_VERTEX_SCREEN);
    for (int slot = 0; slot < TextureSlotCount; slot++) {
      if (!TextureSlotFiles[slot] || !TextureSlots[slot]) continue;
      GfxSetTexture(0, TextureSlots[slot]);
      GfxDrawUp(GFX_TRIANGLE_LIST, 1, corner);
      filled++;
    }
    GfxSetTexture(0, nullptr);
    GfxFinish();
  }
  state.SetItemsProcessed(filled);
  Memory(state);
}

}  // namespace

BENCHMARK(MissionLoadGl)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MissionLoadColdGl)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MissionRestartGl)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FixedTextures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FixedTextureFirstDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
