// Cost of the block map queries on a full 160-block map laid out like a
// level: a floor, outer walls, inner walls with gaps, crates and pillars.
// Each query runs over a ring of prepared inputs that all hit or all miss.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "world/blockmap.h"
#include "world/collision.h"
#include "tests/support/block_box.h"

namespace {

// Each A list pairs with its B list by index: segment i runs from A[i] to B[i]. Level() fills each
// list to exactly 1024 entries, and the benchmarks' index mask of 1023 depends on that size.
struct Inputs {
  std::vector<Vec3> pointHits, pointMisses;
  std::vector<Vec3> segHitA, segHitB, segMissA, segMissB;      // lines of sight, up to 14 units
  std::vector<Vec3> stepHitA, stepHitB, stepMissA, stepMissB;  // bullet steps, 0.25 units
};

// Builds the map and sorts the inputs on the first call, then hands back the same object. The
// library may enter a benchmark function several times, so the static flag keeps the map from
// being rebuilt. It overwrites the global block table.
Inputs& Level() {
  static Inputs inputs;
  static bool made = false;
  if (made) return inputs;
  made = true;
  // A fixed seed gives repeated runs of one build the same map and inputs.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(-38, 38), unit(0, 1);
  BlockCount = 0;
  auto add = [](Block b) { Blocks[BlockCount++] = b; };
  add(Box(-40, -1, -40, 40, 0, 40));  // floor
  add(Box(-40, 0, -40, 40, 4, -39));  // outer walls
  add(Box(-40, 0, 39, 40, 4, 40));
  add(Box(-40, 0, -39, -39, 4, 39));
  add(Box(39, 0, -39, 40, 4, 39));
  // The five slabs above take slots 0 to 4, so the first piece here is a pillar (5 % 3 = 2), then
  // a wall piece (6), then a crate (7). Pieces may overlap.
  while (BlockCount < MaxBlocks) {
    float x = across(rng), z = across(rng);
    switch (BlockCount % 3) {
      case 0:  // wall piece
        if (unit(rng) < 0.5f) {
          add(Box(x, 0, z, x + 6, 3, z + 0.5f));
        } else {
          add(Box(x, 0, z, x + 0.5f, 3, z + 6));
        }
        break;
      case 1:  // crate
        add(Box(x, 0, z, x + 1, 1, z + 1));
        break;
      default:  // pillar
        add(Box(x, 0, z, x + 0.6f, 4, z + 0.6f));
    }
  }
  // Runs after the last block is added and before the first query and the face table reads below.
  PrepareBlockMapData();
  memset(FaceCache, 0, sizeof FaceCache);

  // Points at chest height anywhere, sorted by the answer; segments like
  // bullet steps and lines of sight.
  while (inputs.pointHits.size() < 1024 || inputs.pointMisses.size() < 1024) {
    // Height runs from -0.5 to 3.5, so about one point in eight lies inside the floor slab.
    Vec3 p{across(rng), unit(rng) * 4.0f - 0.5f, across(rng)};
    auto& list = PointInBlocks(p.x, p.y, p.z) ? inputs.pointHits : inputs.pointMisses;
    // Surplus points are dropped while the rarer answer catches up.
    if (list.size() < 1024) list.push_back(p);
  }
  while (inputs.segHitA.size() < 1024 || inputs.segMissA.size() < 1024) {
    Vec3 a{across(rng), 1.5f, across(rng)};
    // The end lies up to 10 away in x and z and 0.5 in y, about 14.2 at the longest.
    Vec3 b{a.x + (unit(rng) - 0.5f) * 20.0f, 1.5f + (unit(rng) - 0.5f), a.z + (unit(rng) - 0.5f) * 20.0f};
    // A start inside a block is rejected, so a hit has to come from meeting a block along the way.
    if (PointInBlocks(a.x, a.y, a.z)) continue;
    bool hit = SegmentBlocked(a, b);
    auto& as = hit ? inputs.segHitA : inputs.segMissA;
    auto& bs = hit ? inputs.segHitB : inputs.segMissB;
    if (as.size() < 1024) {
      as.push_back(a);
      bs.push_back(b);
    }
  }
  // Steps that cross a face from just outside it, and steps in the open.
  std::uniform_int_distribution<int> block(0, MaxBlocks - 1), face(0, 5);
  while (inputs.stepHitA.size() < 1024) {
    // Any index below MaxBlocks is valid because the fill loop ran until the table was full. With
    // 160 blocks there are 960 faces, so 1024 steps must repeat some.
    int b = block(rng), f = face(rng);
    Vec3 n = FaceNormals[b][f], c = FaceCentres[b][f];
    // With a unit outward normal, the step starts 0.1 outside the face and ends 0.15 behind it.
    Vec3 a = c + n * 0.1f, e = a - n * 0.25f;
    // Overlapping pieces can bury a face centre, which puts the start inside a neighbour; such
    // faces are skipped.
    if (PointInBlocks(a.x, a.y, a.z) || !SegmentBlocked(a, e)) continue;
    inputs.stepHitA.push_back(a);
    inputs.stepHitB.push_back(e);
  }
  while (inputs.stepMissA.size() < 1024) {
    Vec3 a{across(rng), unit(rng) * 3.0f, across(rng)};
    Vec3 d = Normalized({unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f});
    // Normalising first makes each step 0.25 long in whatever direction it points.
    Vec3 e = a + d * 0.25f;
    if (PointInBlocks(a.x, a.y, a.z) || SegmentBlocked(a, e)) continue;
    inputs.stepMissA.push_back(a);
    inputs.stepMissB.push_back(e);
  }
  return inputs;
}

// The list order must match SegmentKind, and kind must be 0 to 3, as nothing checks it.
const std::vector<Vec3>& Starts(int kind) {
  Inputs& in = Level();
  const std::vector<Vec3>* lists[4] = {&in.segHitA, &in.segMissA, &in.stepHitA, &in.stepMissA};
  return *lists[kind];
}
// Same order as Starts(), so equal kind and index give the two ends of one segment.
const std::vector<Vec3>& Ends(int kind) {
  Inputs& in = Level();
  const std::vector<Vec3>* lists[4] = {&in.segHitB, &in.segMissB, &in.stepHitB, &in.stepMissB};
  return *lists[kind];
}
enum SegmentKind { LongHit = 0, LongMiss = 1, StepHit = 2, StepMiss = 3 };

void PointInBlocksBench(benchmark::State& state, bool hits) {
  // Fetched before the timed loop, which keeps building the map out of the measurement.
  const std::vector<Vec3>& points = hits ? Level().pointHits : Level().pointMisses;
  size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index without a division: 1024 & 1023 is 0.
    const Vec3& p = points[i++ & 1023];
    benchmark::DoNotOptimize(PointInBlocks(p.x, p.y, p.z));
  }
}

void FindBlockAtBench(benchmark::State& state, bool hits) {
  const std::vector<Vec3>& points = hits ? Level().pointHits : Level().pointMisses;
  size_t i = 0;
  int face = 0;
  for (auto _ : state) {
    // A probe slot per point, as each character's probes have their own.
    size_t k = i++ & 1023;
    const Vec3& p = points[k];
    // The slot depends only on k, so a point meets the same slot on every lap.
    benchmark::DoNotOptimize(FindBlockAt(p.x, p.y, p.z, static_cast<int>(k % ProbeSlots), &face));
  }
}

// Hit and miss here are SegmentBlocked's answers, since that query sorted the lists.
void RayFirstFaceBench(benchmark::State& state, int kind) {
  const std::vector<Vec3>& as = Starts(kind);
  const std::vector<Vec3>& bs = Ends(kind);
  size_t i = 0;
  Vec3 hit;
  for (auto _ : state) {
    size_t k = i++ & 1023;
    benchmark::DoNotOptimize(RayFirstFace(as[k], bs[k], &hit));
  }
}

// Takes the same segments as RayFirstFaceBench, so the two timings can be compared kind by kind.
void SegmentBlockedBench(benchmark::State& state, int kind) {
  const std::vector<Vec3>& as = Starts(kind);
  const std::vector<Vec3>& bs = Ends(kind);
  size_t i = 0;
  for (auto _ : state) {
    size_t k = i++ & 1023;
    benchmark::DoNotOptimize(SegmentBlocked(as[k], bs[k]));
  }
}

BENCHMARK_CAPTURE(PointInBlocksBench, hit, true);
BENCHMARK_CAPTURE(PointInBlocksBench, miss, false);
BENCHMARK_CAPTURE(FindBlockAtBench, hit, true);
BENCHMARK_CAPTURE(FindBlockAtBench, miss, false);
BENCHMARK_CAPTURE(RayFirstFaceBench, sight_hit, LongHit);
BENCHMARK_CAPTURE(RayFirstFaceBench, sight_miss, LongMiss);
BENCHMARK_CAPTURE(RayFirstFaceBench, step_hit, StepHit);
BENCHMARK_CAPTURE(RayFirstFaceBench, step_miss, StepMiss);
BENCHMARK_CAPTURE(SegmentBlockedBench, sight_hit, LongHit);
BENCHMARK_CAPTURE(SegmentBlockedBench, sight_miss, LongMiss);
BENCHMARK_CAPTURE(SegmentBlockedBench, step_hit, StepHit);
BENCHMARK_CAPTURE(SegmentBlockedBench, step_miss, StepMiss);

}  // namespace

BENCHMARK_MAIN();
