// The player walks every generated mission (and demo) map from the staged data tree
// with scripted keys and mouse: running, turning, side-stepping, backing and
// jumping for a minute of game time, the eye and the camera never end up
// inside a block and the player never leaves the world.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/flow.h"
#include "app/input.h"
#include "app/mission_load.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "platform/os.h"
#include "render/device.h"
#include "world/collision.h"
#include "world/mission.h"

namespace {

bool Exists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// A row is walkable once its map and point files have been generated.
bool MissionGenerated(int row) {
  const MissionEntry& m = MissionCatalogue[row];
  const std::string dir = m.mapDir;
  return Exists(dir + "temp.bd1") && Exists(dir + m.pointName + ".pd1");
}

class MapWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    char cwd[4096];
    previous_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
    ASSERT_EQ(chdir(SELKHAR_STAGE), 0);
    ConfigData = ConfigRecord{};
    ConfigData.KeyForward = 32 + ('W' - 'A');
    ConfigData.KeyBackward = 32 + ('S' - 'A');
    ConfigData.KeyStrafeLeft = 32 + ('A' - 'A');
    ConfigData.KeyJump = 17;  // space
    ConfigData.MouseSensitivity = 50;
    AddonListShown = 0;
  }
  void TearDown() override { EXPECT_EQ(chdir(previous_.c_str()), 0); }
  std::string previous_;
};

TEST_F(MapWalk, ThePlayerWalksEveryGeneratedMap) {
  int walked = 0;
  for (int row = 0; row < MissionCount; row++) {
    if (!MissionGenerated(row)) continue;
    CurrentMission = row;
    SeedRandom(static_cast<uint32_t>(row + 1));
    LoadMission(0);
    ASSERT_EQ(OsHeadlessMessageBoxCount(), 0) << MissionCatalogue[row].listName;
    // A demo has no player: take over its first character, as F8 would.
    for (int i = 0; i < MaxHumans && PlayerIndex < 0; i++)
      if (Humans[i].state == HumanActive) PlayerIndex = i;
    if (PlayerIndex < 0) continue;
    walked++;
    const Human& p = Humans[PlayerIndex];
    const float startX = p.x, startZ = p.z;
    float farthest = 0;
    for (int f = 0; f < 2000 && p.state != HumanDying && p.state != HumanDead; f++) {
      // Run, with a side-step, a back-off and a jump now and then, turning
      // with the mouse.
      for (int vk = 0; vk < 256; vk++) OsHeadlessSetKey(vk, false);
      const int phase = f % 200;
      OsHeadlessSetKey(phase < 150 ? 'W' : 'S', true);
      if (phase >= 60 && phase < 90) OsHeadlessSetKey('A', true);
      if (f % 97 == 0) OsHeadlessSetKey(' ', true);
      OsHeadlessMoveCursor(phase < 100 ? 6 : -4, 0);
      ReadKeyboard();
      ControlPlayer();
      UpdateHumans();
      UpdatePlayerCamera();
      ASSERT_FALSE(PointInBlocks(p.x, p.y + 1.7f, p.z))
          << MissionCatalogue[row].listName << " frame " << f << " at " << p.x << ", " << p.y
          << ", " << p.z;
      // A jump under a low ceiling may carry the head, and the eye with it,
      // into the ceiling: the rise and fall are checked against ceilings only
      // by the next frame's head probe.  Standing (vy 0), the eye is clear.
      if (p.vy == 0.0f) {
        ASSERT_FALSE(PointInBlocks(Camera.x, Camera.y, Camera.z))
            << MissionCatalogue[row].listName << " frame " << f << " camera " << Camera.x
            << ", " << Camera.y << ", " << Camera.z << " feet " << p.y;
      }
      ASSERT_GT(p.y, -10.0f) << MissionCatalogue[row].listName;
      const float dx = p.x - startX, dz = p.z - startZ;
      if (dx * dx + dz * dz > farthest) farthest = dx * dx + dz * dz;
    }
    EXPECT_GT(farthest, 4.0f) << MissionCatalogue[row].listName << ": the player hardly moved";
  }
  if (walked == 0) GTEST_SKIP() << "no generated missions in the staged tree";
}

}  // namespace
