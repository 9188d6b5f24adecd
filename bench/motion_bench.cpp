// Cost of one frame of character motion: 96 characters running into walls
// on a full 160-block map (a floor, outer walls, one wall piece in front of
// every character and crates and pillars to fill the table).  The figure is
// the time of one UpdateHumans call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "ai/noise.h"
#include "core/game.h"
#include "core/random.h"
#include "combat/control_word.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "combat/pickups.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/collision.h"
#include "tests/support/block_box.h"

namespace {

// Characters on a 12 x 8 grid, three units apart, each a unit and a half
// from its own wall piece; every fourth runs at it on the slant.
void BuildArena() {
  BlockCount = 0;
  auto add = [](Block b) { Blocks[BlockCount++] = b; };
  add(Box(-40, -1, -40, 40, 0, 40));
  add(Box(-40, 0, -40, 40, 4, -39));
  add(Box(-40, 0, 39, 40, 4, 40));
  add(Box(-40, 0, -39, -39, 4, 39));
  add(Box(39, 0, -39, 40, 4, 39));
  std::memset(Humans, 0, sizeof Humans);
  for (int i = 0; i < MaxHumans; i++) {
    const float x = -18.0f + 3.0f * static_cast<float>(i % 12);
    const float z = -12.0f + 3.0f * static_cast<float>(i / 12);
    add(Box(x - 1.0f, 0, z + 1.5f, x + 1.0f, 3, z + 2.0f));
    Human& h = Humans[i];
    h.x = x;
    h.z = z;
    h.yaw = h.legYaw = i % 4 == 0 ? 0.6f : 0.0f;
    h.state = HumanActive;
    h.type = 2;
    h.team = static_cast<uint8_t>(i % 2);
    h.hp = 30000;
    h.slot = 1;
    h.hitFrom = NoHitFrom;
  }
  for (int k = 0; BlockCount < MaxBlocks; k++) {  // crates and pillars off to the sides
    const float x = -36.0f + 4.0f * static_cast<float>(k % 18);
    const float z = k < 18 ? 25.0f : k < 36 ? 30.0f : -30.0f;
    add(k % 2 ? Box(x, 0, z, x + 1, 1, z + 1) : Box(x, 0, z, x + 0.6f, 4, z + 0.6f));
  }
  PrepareBlockMapData();
  std::memset(FaceCache, 0, sizeof FaceCache);
  std::memset(SlideTimer, 0, sizeof SlideTimer);
  PlayerIndex = 0;
  ClearPickups();
  SeedRandom(1);
}

void Frame() {
  for (int i = 0; i < MaxHumans; i++)
    Humans[i].control = static_cast<uint16_t>(
        ControlForward | (i % 3 == 1 ? ControlStrafeLeft : 0) | (i % 5 == 2 ? ControlJump : 0));
  ClearNoiseEvents();  // as the AI pass does each frame
  UpdateHumans();
}

void UpdateHumansIntoWalls(benchmark::State& state) {
  ExtraWallProbes = static_cast<int>(state.range(0));
  BuildArena();
  for (int f = 0; f < 60; f++) Frame();  // everyone is at a wall by now
  for (auto _ : state) Frame();
  // How many are pressed against their wall piece (its face is 1.5 ahead).
  int against = 0;
  for (int i = 0; i < MaxHumans; i++)
    against += Humans[i].z > -12.0f + 3.0f * static_cast<float>(i / 12) + 1.0f;
  state.counters["atWall"] = static_cast<double>(against);
  ExtraWallProbes = 0;
}

}  // namespace

BENCHMARK(UpdateHumansIntoWalls)->Arg(0)->Arg(1)->ArgName("extraProbes")->Unit(benchmark::kMicrosecond);
