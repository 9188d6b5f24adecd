// The mission list's frame on the offscreen GL device: the demo of a row
// behind the list (rows 58-63, one of which the list plays at random), four
// seconds in, drawn again and again as the game draws it, without the
// scaling into a window.  The CPU column is all threads' time (the driver's
// drawing threads too), main_ms the game's own thread; a drawn list frame
// costs that plus the present.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

#include "app/flow.h"
#include "app/frame.h"
#include "bench/game_setup.h"
#include "core/game.h"
#include "core/random.h"
#include "platform/gfx.h"
#include "render/render_frame.h"

namespace {

double ThreadCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The list with `row`'s demo behind it, `frames` frames in.
bool OpenList(int row, int frames) {
  if (!SetUpGameIn(BenchStageDir(), true)) return false;
  // The list picks its demo from the generator; a seed that picks `row`.
  for (uint32_t seed = 1; seed < 1000; seed++) {
    SeedRandom(seed);
    if (63 - Random() % 6 != row) continue;
    SeedRandom(seed);
    ReturnToMissionSelect();
    for (int f = 0; f < frames; f++) StepFrame();
    // The list's own row under the pointer takes CurrentMission over.
    return GameState == MissionSelect;
  }
  return false;
}

void BM_ListFrame(benchmark::State& state) {
  const int row = static_cast<int>(state.range(0));
  if (!OpenList(row, 133)) {
    state.SkipWithError("the list did not open");
    return;
  }
  RenderFrame();
  GfxFinish();
  if (const char* dir = getenv("SELKHAR_LIST_BENCH_PNG"))
    GfxSaveBackBufferPng((std::string(dir) + "/list-" + std::to_string(row) + ".png").c_str());
  const double before = ThreadCpuMs();
  for (auto _ : state) {
    RenderFrame();
    GfxFinish();
  }
  // The game's own thread: what it sends, and the driver's vertex work and setup.
  state.counters["main_ms"] = benchmark::Counter((ThreadCpuMs() - before) / state.iterations());
}
BENCHMARK(BM_ListFrame)
    ->DenseRange(58, 63)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
