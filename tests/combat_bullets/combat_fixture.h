// Characters placed straight into Humans[] on small block maps that the
// tests write as block files and load with the game's own loader, so
// bullets, weapons and grenades run against the real collision queries.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ai/noise.h"
#include "app/config.h"
#include "app/game.h"
#include "app/input.h"
#include "app/random.h"
#include "app/sound.h"
#include "combat/bullets.h"
#include "combat/control_word.h"
#include "combat/effects.h"
#include "combat/grenades.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "combat/pickups.h"
#include "combat/stats.h"
#include "combat/weapons.h"
#include "platform/os.h"
#include "render/decals.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/collision.h"
#include "world/mission_hooks.h"

// An axis-aligned box in world units, every face's normal pointing out.
inline Block Box(float x0, float y0, float z0, float x1, float y1, float z1) {
  Block b{};
  const float xs[4] = {x0, x1, x1, x0};
  const float zs[4] = {z0, z0, z1, z1};
  for (int c = 0; c < 4; c++) {
    b.x[c] = b.x[c + 4] = xs[c] * 10.0f;
    b.z[c] = b.z[c + 4] = zs[c] * 10.0f;
    b.y[c] = y1 * 10.0f;
    b.y[c + 4] = y0 * 10.0f;
  }
  return b;
}

// The floor everybody stands on: its top is y = 0.
inline Block Floor() { return Box(-40, -1, -40, 40, 0, 40); }

inline void LoadMap(const std::vector<Block>& blocks) {
  const std::string dir = ::testing::TempDir();
  // One file per process: ctest runs many of these tests at once.
  const std::string name = "combat_fight_map_" + std::to_string(getpid()) + ".bd1";
  FILE* f = std::fopen((dir + name).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  char names[BlockFileHeaderSize - 2] = {};
  std::fwrite(names, 1, sizeof names, f);
  const int16_t count = static_cast<int16_t>(blocks.size());
  std::fwrite(&count, sizeof count, 1, f);
  if (!blocks.empty()) std::fwrite(blocks.data(), sizeof(Block), blocks.size(), f);
  std::fclose(f);
  LoadBlockMap(dir.c_str(), name.c_str());
  std::remove((dir + name).c_str());
  ASSERT_EQ(BlockCount, static_cast<int>(blocks.size()));
  std::memset(FaceCache, 0, sizeof FaceCache);
}

// Sound numbers played, in order, while a test listens.
inline std::vector<int> SoundsPlayed;
inline void RecordSound(int slot, int, int) { SoundsPlayed.push_back(slot); }

class CombatTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OsUseHeadless(); }

  void SetUp() override {
    std::memset(Humans, 0, sizeof Humans);
    std::memset(SlideTimer, 0, sizeof SlideTimer);
    ClearArticles();
    PlayerIndex = -1;
    ExtraWallProbes = 0;
    MouseTurnX = MouseTurnY = 0;
    MouseGain = 0.0f;
    ScopeOn = 0;
    ConfigData = ConfigRecord{};
    ConfigData.ParticleEffects = 1;
    Camera = CameraState{500.0f, 500.0f, 500.0f, 0.0f, 0.0f, 0.0f};  // out of earshot
    ClearOtherMissionTables();
    RoundsFired = BulletHits = PelletHits = HeadShots = PelletHeadShots = Kills = 7;
    ClearPlayerStatistics();
    SoundsPlayed.clear();
    savedPlay_ = DSplay;
    SeedRandom(12345);
    LoadMap({Floor()});
  }

  void TearDown() override { DSplay = savedPlay_; }

  // Records every sound played within earshot of a camera at (x, y, z).
  static void Listen(float x, float y, float z) {
    ConfigData.SoundOn = 1;
    DSplay = RecordSound;
    Camera = CameraState{x, y, z, 0.0f, 0.0f, 0.0f};
  }
  static int Played(int sound) {
    int n = 0;
    for (int s : SoundsPlayed) n += s == sound;
    return n;
  }

  // An ordinary character (type 2, 110 hit points) with an MP5 in slot 1.
  static Human& Place(int i, float x, float y, float z, float yaw = 0.0f, int type = 2,
                      int team = 1) {
    Human& h = Humans[i];
    h = Human{};
    h.x = x;
    h.y = y;
    h.z = z;
    h.yaw = h.legYaw = yaw;
    h.type = static_cast<int8_t>(type);
    h.team = static_cast<uint8_t>(team);
    h.hp = HumanTypeTable[type].hitPoints;
    h.state = HumanActive;
    h.slot = 1;
    h.weapon[1] = 1;
    h.magazine[1] = 30;
    h.spare[1] = 60;
    h.hitFrom = NoHitFrom;
    return h;
  }

  static int EffectCount(int texture = -1) {
    int n = 0;
    for (const Effect& e : Effects) n += e.life != 0 && (texture < 0 || e.texture == texture);
    return n;
  }
  static int BulletCount() {
    int n = 0;
    for (const Bullet& b : Bullets) n += b.life != 0;
    return n;
  }
  static int DecalCount() {
    int n = 0;
    for (const Decal& d : Decals) n += d.life != 0;
    return n;
  }
  static int NoiseCount(float radius = -1.0f) {
    int n = 0;
    for (const NoiseEvent& e : NoiseEvents) n += e.source != 0 && (radius < 0 || e.radius == radius);
    return n;
  }

 private:
  SoundPlayFn savedPlay_ = nullptr;
};
