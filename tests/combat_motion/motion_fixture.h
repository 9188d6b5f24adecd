// Characters on small block maps that the tests write as block files and
// load with the game's own loader, so motion runs against the real queries.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ai/noise.h"
#include "app/input.h"
#include "app/reset_tables.h"
#include "combat/control_word.h"
#include "combat/effects.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "combat/pickups.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "platform/os.h"
#include "support/block_map_fixture.h"
#include "support/character_fixture.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/collision.h"

// The big floor every test stands on: its top is y = 0.
inline Block Floor() { return Box(-30, -1, -30, 30, 0, 30); }

inline void LoadMap(const std::vector<Block>& blocks) { LoadBlocks("motion_map", blocks); }

class MotionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OsUseHeadless(); }

  void SetUp() override {
    ResetGameTables();
    ConfigData = ConfigRecord{};
    SeedRandom(12345);
    LoadMap({Floor()});
  }

  // An ordinary character (type 2, 110 hit points) with an MP5 in slot 1.
  static Human& Place(int i, float x, float y, float z, float yaw = 0.0f, int type = 2,
                      int team = 1) {
    return PlaceCharacter(i, x, y, z, yaw, type, team);
  }

  // Frames with the same bits held by character i.
  static void Run(int frames, int i = 0, uint16_t bits = 0) {
    for (int f = 0; f < frames; f++) {
      Humans[i].control = bits;
      UpdateHumans();
    }
  }

  static Vec3 Where(int i) { return {Humans[i].x, Humans[i].y, Humans[i].z}; }

  static int NoiseCount() {
    int n = 0;
    for (const NoiseEvent& e : NoiseEvents) n += e.source != 0;
    return n;
  }
  static int EffectCount() {
    int n = 0;
    for (const Effect& e : Effects) n += e.life != 0;
    return n;
  }
  static int PickupCount() {
    int n = 0;
    for (const Pickup& p : Pickups) n += p.weapon != 0;
    return n;
  }
};
