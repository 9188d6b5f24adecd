// Weapon pick-ups on a small block map: a floor with its top at y = 0 and a
// wall whose face is at x = 2.  The map is written as a block file and loaded
// by the game's loader, so the fall is tested against the real queries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "combat/human.h"
#include "combat/pickups.h"
#include "platform/os.h"
#include "render/map_buffers.h"
#include "support/block_map_fixture.h"
#include "world/blockmap.h"
#include "world/collision.h"

namespace {

class PickupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    OsUseHeadless();
    const std::vector<Block> blocks = {Box(-10, -1, -10, 10, 0, 10), Box(2, 0, -10, 3, 3, 10)};
    const std::string dir = ::testing::TempDir();
    const std::string name = BlockFileName("pickup_room");
    WriteBlockFile(dir + name, blocks);
    LoadBlockMap(dir.c_str(), name.c_str());
  }

  void SetUp() override {
    ASSERT_EQ(BlockCount, 2);
    ClearPickups();
    std::memset(Humans, 0, sizeof Humans);
  }

  // An ordinary character standing with empty hands in slot 1.
  static Human& Stand(int i, float x, float y, float z) {
    Human& h = Humans[i];
    h = Human{};
    h.x = x;
    h.y = y;
    h.z = z;
    h.state = HumanActive;
    h.slot = 1;
    h.type = 0;
    h.hitFrom = NoHitFrom;
    return h;
  }

  // A weapon already lying still.
  static int Lay(float x, float y, float z, int weapon = 9, int magazine = 30, int spare = 60) {
    const int slot = SpawnPickup(x, y, z, 0, weapon, magazine, spare, 0, 0, 0);
    if (slot >= 0) Pickups[slot].falling = 0;
    return slot;
  }

  static int FramesUntilLanded(const Pickup& p, int limit = 200) {
    for (int frame = 1; frame <= limit; ++frame) {
      UpdatePickups();
      if (!p.falling) return frame;
    }
    return -1;
  }
};

TEST_F(PickupTest, TheMapIsSolidWhereExpected) {
  // Guards the fixture: everything below depends on these.
  EXPECT_TRUE(PointInBlocks(0, -0.5f, 0));
  EXPECT_FALSE(PointInBlocks(0, 0.5f, 0));
  EXPECT_TRUE(PointInBlocks(2.5f, 1, 0));
  EXPECT_FALSE(PointInBlocks(1.9f, 1, 0));
}

TEST_F(PickupTest, SpawnFillsTheSlot) {
  const int slot = SpawnPickup(1, 2, 3, 0.5f, 17, 7, 14, 1.0f, 0.15f, 0.05f);
  ASSERT_EQ(slot, 0);
  const Pickup& p = Pickups[0];
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);
  EXPECT_EQ(p.z, 3);
  EXPECT_EQ(p.yaw, 0.5f);
  EXPECT_FLOAT_EQ(p.vx, std::sin(1.0f) * 0.15f);
  EXPECT_FLOAT_EQ(p.vz, std::cos(1.0f) * 0.15f);
  EXPECT_EQ(p.vy, 0.05f);
  EXPECT_EQ(p.weapon, 17);
  EXPECT_EQ(p.magazine, 7);
  EXPECT_EQ(p.spare, 14);
  EXPECT_EQ(p.falling, 1);
}

TEST_F(PickupTest, TakesTheLowestFreeSlotAndDropsSilentlyWhenFull) {
  for (int i = 0; i < MaxPickups; ++i) ASSERT_EQ(Lay(0, 0.05f, 5, 1 + i % 22), i);
  EXPECT_EQ(Lay(0, 0.05f, 5), -1);
  for (int i = 0; i < MaxPickups; ++i) EXPECT_EQ(Pickups[i].weapon, 1 + i % 22);

  Pickups[57].weapon = 0;
  Pickups[120].weapon = 0;
  EXPECT_EQ(Lay(0, 0.05f, 5, 3), 57);
  EXPECT_EQ(Lay(0, 0.05f, 5, 3), 120);
  EXPECT_EQ(Lay(0, 0.05f, 5, 3), -1);
}

TEST_F(PickupTest, EmptyHandsAndUnknownWeaponsCreateNothing) {
  for (int weapon : {0, -1, 23, 99, 255}) {
    EXPECT_EQ(SpawnPickup(0, 1, 0, 0, weapon, 5, 5, 0, 0, 0), -1) << weapon;
  }
  for (const Pickup& p : Pickups) EXPECT_EQ(p.weapon, 0);
}

TEST_F(PickupTest, DroppedWeaponFallsAndLandsOnTheFloor) {
  // Dropped from shoulder height, straight down.
  const int slot = SpawnPickup(0, 1.6f, 0, 0, 9, 30, 60, 0, 0, 0);
  const Pickup& p = Pickups[slot];
  const int frames = FramesUntilLanded(p);
  ASSERT_GT(frames, 0);
  // The probe 0.08 below is in the floor; the half-step before it was not.
  EXPECT_TRUE(PointInBlocks(p.x, p.y - 0.08f, p.z));
  EXPECT_LT(p.y, 0.08f);
  EXPECT_GE(p.y, 0.08f - 0.09f);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.z, 0);
  // 1.52 units of fall, speeding up by 0.015 each half-step to at most 0.18.
  EXPECT_EQ(frames, 12);

  // Once landed it never moves again.
  const Pickup landed = p;
  for (int i = 0; i < 50; ++i) UpdatePickups();
  EXPECT_EQ(std::memcmp(&landed, &p, sizeof p), 0);
}

TEST_F(PickupTest, FallSpeedIsCapped) {
  const int slot = SpawnPickup(0, 40, 0, 0, 9, 30, 60, 0, 0, 0);
  const Pickup& p = Pickups[slot];
  for (int i = 0; i < 30; ++i) UpdatePickups();
  EXPECT_EQ(p.vy, -0.18f);
  const float before = p.y;
  UpdatePickups();
  EXPECT_NEAR(before - p.y, 0.18f, 1e-5f);
}

TEST_F(PickupTest, ThrownSidewaysSlowsDown) {
  // Thrown along +z (heading 0) high above the floor: two half-steps a frame,
  // each followed by drag.
  const int slot = SpawnPickup(0, 20, 0, 0, 9, 30, 60, 0, 0.1f, 0);
  const Pickup& p = Pickups[slot];
  UpdatePickups();
  EXPECT_FLOAT_EQ(p.z, 0.05f + 0.05f * 0.98f);
  EXPECT_FLOAT_EQ(p.vz, 0.1f * 0.98f * 0.98f);
  EXPECT_FLOAT_EQ(p.vy, -0.03f);
  EXPECT_FLOAT_EQ(p.y, 20 - 0.5f * 0.015f);
}

TEST_F(PickupTest, ThrownAtAWallStopsAtItAndStillFalls) {
  // Thrown toward +x (heading 90 degrees) at the wall face at x = 2.
  const int slot = SpawnPickup(1.7f, 1.6f, 0, 0, 9, 30, 60, 1.5707964f, 0.15f, 0);
  const Pickup& p = Pickups[slot];
  float highest = 0;
  for (int frame = 0; frame < 100 && p.falling; ++frame) {
    UpdatePickups();
    if (p.x > highest) highest = p.x;
  }
  EXPECT_EQ(p.falling, 0);
  EXPECT_LT(highest, 2.0f);
  EXPECT_GT(highest, 1.85f);  // it did reach the wall
  EXPECT_LT(p.y, 0.08f);
}

TEST_F(PickupTest, EmptyHandTakesItEvenWhileFalling) {
  Human& h = Stand(3, 0, 0, 0);
  h.weapon[0] = 5;  // the other hand is full; the current one is empty
  h.magazine[0] = 7;
  h.stateTimer = 40;
  const int slot = SpawnPickup(0.1f, 1.6f, 0, 0, 10, 30, 60, 0, 0, 0);
  UpdatePickups();
  EXPECT_EQ(Pickups[slot].weapon, 0);  // freed at once, still in the air
  EXPECT_EQ(h.weapon[1], 10);
  EXPECT_EQ(h.magazine[1], 30);
  EXPECT_EQ(h.spare[1], 60);
  EXPECT_EQ(h.weapon[0], 5);
  EXPECT_EQ(h.magazine[0], 7);
  EXPECT_EQ(h.state, HumanChanging);
  EXPECT_EQ(h.stateTimer, 0);
}

TEST_F(PickupTest, FullHandDoesNotTakeIt) {
  Human& h = Stand(0, 0, 0, 0);
  h.weapon[1] = 3;
  const int slot = SpawnPickup(0, 1.6f, 0, 0, 10, 30, 60, 0, 0, 0);
  FramesUntilLanded(Pickups[slot]);
  for (int i = 0; i < 5; ++i) UpdatePickups();
  EXPECT_EQ(Pickups[slot].weapon, 10);
  EXPECT_EQ(h.weapon[1], 3);
  EXPECT_EQ(h.state, HumanActive);

  // Emptying the hand later lets the character take it from the floor.
  h.weapon[1] = 0;
  UpdatePickups();
  EXPECT_EQ(Pickups[slot].weapon, 0);
  EXPECT_EQ(h.weapon[1], 10);
}

TEST_F(PickupTest, ZombiesNeverTakeIt) {
  for (int type = 29; type <= 32; ++type) {
    Human& h = Stand(0, 0, 0, 0);
    h.type = static_cast<int8_t>(type);
    const int slot = Lay(0, 0.05f, 0);
    for (int i = 0; i < 3; ++i) UpdatePickups();
    EXPECT_EQ(Pickups[slot].weapon, 9) << type;
    EXPECT_EQ(h.weapon[1], 0) << type;
    ClearPickups();
  }
  // A robot is no zombie.
  Human& robot = Stand(0, 0, 0, 0);
  robot.type = 10;
  Lay(0, 0.05f, 0);
  UpdatePickups();
  EXPECT_EQ(robot.weapon[1], 9);
}

TEST_F(PickupTest, ReachAndHeight) {
  struct Case {
    float dx, dz, dy;
    bool taken;
  };
  const Case cases[] = {
      {0, 0, 0, true},        {0.37f, 0, 0, true},    {0.38f, 0, 0, false},
      {0, -0.37f, 0, true},   {0, -0.38f, 0, false},  {0.26f, 0.26f, 0, true},
      {0.27f, 0.27f, 0, false},
      {0, 0, -0.09f, true},   {0, 0, -0.1f, false},   {0, 0, 1.99f, true},
      {0, 0, 2.0f, false},
  };
  for (const Case& c : cases) {
    ClearPickups();
    Human& h = Stand(0, 0, 0, 0);
    const int slot = Lay(c.dx, c.dy, c.dz);
    UpdatePickups();
    EXPECT_EQ(Pickups[slot].weapon == 0, c.taken) << c.dx << " " << c.dz << " " << c.dy;
    EXPECT_EQ(h.weapon[1] == 9, c.taken);
  }
}

TEST_F(PickupTest, OnlyActiveCharactersTake) {
  for (uint8_t state : {HumanFree, HumanDead, HumanReloading, HumanDying, HumanChanging}) {
    ClearPickups();
    Human& h = Stand(0, 0, 0, 0);
    h.state = state;
    const int slot = Lay(0, 0.05f, 0);
    UpdatePickups();
    EXPECT_EQ(Pickups[slot].weapon, 9) << int(state);
    EXPECT_EQ(h.weapon[1], 0) << int(state);
  }
}

TEST_F(PickupTest, FirstCharacterInTheTableTakesEachWeaponOnce) {
  Human& later = Stand(40, 0, 0, 0);
  Human& first = Stand(7, 0.1f, 0, 0);
  const int a = Lay(0.05f, 0.05f, 0, 9);
  const int b = Lay(0.05f, 0.05f, 0, 2, 5, 10);
  UpdatePickups();
  // Character 7 takes the first weapon and is then busy raising it; the
  // second goes to the next one in line.
  EXPECT_EQ(Pickups[a].weapon, 0);
  EXPECT_EQ(Pickups[b].weapon, 0);
  EXPECT_EQ(first.weapon[1], 9);
  EXPECT_EQ(later.weapon[1], 2);
  EXPECT_EQ(later.spare[1], 10);
}

}  // namespace
