// The game's speed through selkhar-sim: simulation microseconds per frame
// (recording device) and drawing milliseconds per frame (offscreen GL) on the
// busiest catalogue mission, the one with the most characters.  Runs the
// staged selkhar-sim beside bench/ (or SELKHAR_SIM); SELKHAR_SIM_MISSION
// picks the row instead of the search.
#include <benchmark/benchmark.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/mission_catalogue.h"

namespace {

constexpr int BenchFrames = 600;

std::string SimPath() {
  if (const char* env = std::getenv("SELKHAR_SIM")) return env;
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "selkhar-sim";
  path[n] = '\0';
  std::string dir = path;
  dir = dir.substr(0, dir.rfind('/'));
  return dir + "/../stage/selkhar-sim";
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

const int Busiest = BusiestMission();

void SimFrames(benchmark::State& state) {
  std::string json;
  for (auto _ : state) {
    json = Run("--mission " + std::to_string(Busiest) + " --frames " +
               std::to_string(BenchFrames));
    if (json.empty()) {
      state.SkipWithError("selkhar-sim failed");
      return;
    }
    state.SetIterationTime(Number(json, "simMicrosPerFrame") * BenchFrames / 1e6);
  }
  state.counters["row"] = Busiest;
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
    json = Run("--mission " + std::to_string(Busiest) + " --frames " +
               std::to_string(BenchFrames) + " --render 100000 --out " + dir);
    if (json.empty()) {
      state.SkipWithError("selkhar-sim --render failed");
      break;
    }
    state.SetIterationTime(Number(json, "renderMillisPerFrame") * BenchFrames / 1e3);
  }
  std::string clean = std::string("rm -rf '") + dir + "'";
  if (std::system(clean.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir);
  state.counters["row"] = Busiest;
  state.counters["simMicrosPerFrame"] = Number(json, "simMicrosPerFrame");
  state.counters["renderMillisPerFrame"] = Number(json, "renderMillisPerFrame");
}

}  // namespace

BENCHMARK(SimFrames)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderFrames)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
