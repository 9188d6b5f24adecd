// Characters on small block maps the tests write and load with the game's own
// loader, path points put straight into the point table, and the AI pass run
// on them.  Random draws are predicted from a copy of the generator.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "ai/ai_tables.h"
#include "ai/noise.h"
#include "core/game.h"
#include "core/random.h"
#include "combat/control_word.h"
#include "combat/human.h"
#include "platform/os.h"
#include "support/block_map_fixture.h"
#include "world/blockmap.h"
#include "world/collision.h"
#include "world/points.h"

// The floor every test stands on: its top is y = 0.
inline Block Floor() { return Box(-80, -1, -80, 80, 0, 80); }

inline void LoadMap(const std::vector<Block>& blocks) { LoadBlocks("ai_map", blocks); }

// The draws the generator will give next, without taking them.
inline std::vector<int> PeekDraws(int n) {
  const uint32_t saved = RandomState;
  std::vector<int> out;
  for (int k = 0; k < n; k++) out.push_back(Random());
  RandomState = saved;
  return out;
}

// How many draws lead from generator state 'from' to 'to' (-1 beyond 'limit').
inline int DrawsBetween(uint32_t from, uint32_t to, int limit = 5000) {
  const uint32_t saved = RandomState;
  RandomState = from;
  int n = 0;
  while (RandomState != to && n <= limit) {
    Random();
    n++;
  }
  RandomState = saved;
  return n <= limit ? n : -1;
}

// The first seed from 1 on whose next draws satisfy the test.
inline uint32_t FindSeed(int draws, const std::function<bool(const std::vector<int>&)>& ok) {
  for (uint32_t seed = 1; seed < 2000000; seed++) {
    SeedRandom(seed);
    if (ok(PeekDraws(draws))) return seed;
  }
  ADD_FAILURE() << "no seed found";
  return 1;
}

class AiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OsUseHeadless(); }

  void SetUp() override {
    std::memset(Humans, 0, sizeof Humans);
    std::memset(MapPoints, 0, sizeof MapPoints);
    MapPointCount = 0;
    PlayerIndex = -1;
    ClearNoiseEvents();
    UpdateAi(0);
    for (int i = 0; i < MaxHumans; i++) {
      AiTarget[i] = 0;
      LastX[i] = LastY[i] = LastZ[i] = 1000.0f;
    }
    SeedRandom(12345);
    LoadMap({Floor()});
  }

  // An ordinary skill-3 character (type 2) with an MP5, magazine full, on no path.
  static Human& Place(int i, float x, float z, float yaw = 0.0f, int team = 1, int type = 2) {
    Human& h = Humans[i];
    h = Human{};
    h.x = x;
    h.z = z;
    h.yaw = h.legYaw = yaw;
    h.pitch = -0.5235987f;  // the patrol carry: neither look bit needed
    h.type = static_cast<int8_t>(type);
    h.team = static_cast<uint8_t>(team);
    h.hp = 100;
    h.state = HumanActive;
    h.slot = 1;
    h.weapon[1] = 1;
    h.magazine[1] = 30;
    h.spare[1] = 60;
    h.skill = static_cast<uint8_t>(HumanTypeTable[type].skill);
    h.pathPoint = -1;
    h.hitFrom = NoHitFrom;
    return h;
  }

  // A path point at (x, z) doing 'what', going on to 'next'; returns its index.
  static int AddPath(float x, float z, int what, int next, float angle = 0.0f) {
    const int n = MapPointCount++;
    MapPoints[n] = MapPoint{x, 0.0f, z, angle, PointPath, static_cast<int16_t>(what),
                            static_cast<int16_t>(next), 0};
    return n;
  }
  static int AddPoint(int type, int p2, int p3, int p4, float x = 0, float z = 0) {
    const int n = MapPointCount++;
    MapPoints[n] = MapPoint{x, 0.0f, z, 0.0f, static_cast<int16_t>(type), static_cast<int16_t>(p2),
                            static_cast<int16_t>(p3), static_cast<int16_t>(p4)};
    return n;
  }

  static void Pass(int n = 1) {
    for (int k = 0; k < n; k++) UpdateAi(1);
  }
  static bool Has(int i, uint16_t bits) { return (Humans[i].control & bits) == bits; }
};
