// The frame pacer on the real clock: frames whose work takes 10 ms (spent
// asleep, so it costs no CPU of its own) are held to 30 ms.  Reports the
// median and the slowest tenth of the frame intervals and the CPU the
// thread used per frame, which is the wait's own cost: a spin that creeps
// back shows there.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "app/frame.h"
#include "core/game.h"
#include "platform/os.h"

namespace {

double ThreadCpuMicros() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

void BM_PacedFrames(benchmark::State& state) {
  constexpr int Frames = 60;
  std::vector<double> intervals;
  double cpu = 0;
  for (auto _ : state) {
    LastFrameStamp = 0;
    FrameSlack = 0;
    PaceFrame();
    intervals.clear();
    uint64_t before = OsPerfMicros();
    const double cpuBefore = ThreadCpuMicros();
    for (int f = 0; f < Frames; f++) {
      OsSleep(10);
      PaceFrame();
      const uint64_t now = OsPerfMicros();
      intervals.push_back((now - before) / 1000.0);
      before = now;
    }
    cpu = (ThreadCpuMicros() - cpuBefore) / 1000.0 / Frames;
  }
  std::sort(intervals.begin(), intervals.end());
  state.counters["median_ms"] = intervals[intervals.size() / 2];
  state.counters["p90_ms"] = intervals[intervals.size() * 9 / 10];
  state.counters["wait_cpu_ms_per_frame"] = cpu;
}
BENCHMARK(BM_PacedFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
