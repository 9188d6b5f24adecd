// Characters placed straight into Humans[] on small block maps that the
// tests write as block files and load with the game's own loader, so
// bullets, weapons and grenades run against the real collision queries.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/noise.h"
#include "app/input.h"
#include "app/mission_load.h"
#include "app/reset_tables.h"
#include "app/sound.h"
#include "combat/bullets.h"
#include "combat/control_word.h"
#include "combat/decals.h"
#include "combat/effects.h"
#include "combat/grenades.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "combat/pickups.h"
#include "combat/stats.h"
#include "combat/weapons.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "platform/os.h"
#include "support/block_map_fixture.h"
#include "support/character_fixture.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/collision.h"

// The floor everybody stands on: its top is y = 0.
inline Block Floor() { return Box(-40, -1, -40, 40, 0, 40); }

inline void LoadMap(const std::vector<Block>& blocks) { LoadBlocks("combat_fight_map", blocks); }

// Sound numbers played, in order, while a test listens.
inline std::vector<int> SoundsPlayed;
inline void RecordSound(int slot, int, int) { SoundsPlayed.push_back(slot); }

class CombatTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OsUseHeadless(); }

  void SetUp() override {
    ResetGameTables();
    ConfigData = ConfigRecord{};
    ConfigData.ParticleEffects = 1;
    Camera = CameraState{500.0f, 500.0f, 500.0f, 0.0f, 0.0f, 0.0f};  // out of earshot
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
    return PlaceCharacter(i, x, y, z, yaw, type, team);
  }

  // Place's character holding `weapon` in slot 1, looking level.
  static Human& Armed(int i, int weapon, int magazine, int spare, int team = 1) {
    Human& h = Place(i, 0, 0, 0, 0, 2, team);
    h.pitch = 0;
    h.weapon[1] = static_cast<int8_t>(weapon);
    h.magazine[1] = static_cast<uint8_t>(magazine);
    h.spare[1] = static_cast<uint8_t>(spare);
    return h;
  }
  // One frame of the real character update with character i's controls.
  static void Frame(int i, uint16_t bits) {
    Humans[i].control = bits;
    UpdateHumans();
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
