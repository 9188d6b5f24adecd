// The effect list, positional sound and the flight of article debris.
#include <gtest/gtest.h>

#include <vector>

#include "core/config.h"
#include "core/game.h"
#include "app/sound.h"
#include "combat/effects.h"
#include "world/articles.h"

namespace {

// Puts a motionless effect on the x axis, so only its opacity, fade and life can change. The tests
// that care which effect sits in which slot use x as a tag.
void Spawn(uint8_t opacity, int8_t opacityChange, uint8_t life, float x = 0) {
  SpawnEffect({.x = x, .y = 0, .z = 0, .rotation = 0, .size = 1, .darkness = 0, .opacity = opacity,
               .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0, .growth = 0, .darknessChange = 0,
               .opacityChange = opacityChange, .life = life, .texture = 12});
}

TEST(Effects, SpawnKeepsTheArgumentOrderAndTakesTheLowestFreeSlot) {
  ClearEffects();
  Effects[0].life = 3;  // busy
  SpawnEffect({.x = 1, .y = 2, .z = 3, .rotation = 0.5f, .size = 0.25f, .darkness = 10,
               .opacity = 200, .vx = 0.1f, .vy = 0.2f, .vz = 0.3f, .fall = -0.01f, .spin = 0.04f,
               .growth = 0.02f, .darknessChange = -3, .opacityChange = -5, .life = 9,
               .texture = 14});
  // Any nonzero life marks a slot as taken, so with slot 0 busy the new effect must land in slot
  // 1.
  const Effect& e = Effects[1];
  EXPECT_EQ(e.x, 1);
  EXPECT_EQ(e.y, 2);
  EXPECT_EQ(e.z, 3);
  EXPECT_EQ(e.rotation, 0.5f);
  EXPECT_EQ(e.size, 0.25f);
  EXPECT_EQ(e.darkness, 10);
  EXPECT_EQ(e.opacity, 200);
  EXPECT_EQ(e.vx, 0.1f);
  EXPECT_EQ(e.vy, 0.2f);
  EXPECT_EQ(e.vz, 0.3f);
  EXPECT_EQ(e.spin, 0.04f);  // spin is passed before fall
  EXPECT_EQ(e.fall, -0.01f);
  EXPECT_EQ(e.growth, 0.02f);
  EXPECT_EQ(e.darknessChange, -3);
  EXPECT_EQ(e.opacityChange, -5);
  EXPECT_EQ(e.life, 9);
  EXPECT_EQ(e.texture, 14);
}

TEST(Effects, AFullTableDropsTheNewOneAndLeavesTheOthers) {
  ClearEffects();
  for (int i = 0; i < MaxEffects; i++) Spawn(100, -1, 50, static_cast<float>(i));
  // Neither 999 nor an opacity of 7 occurs among the stored effects, so overwriting any slot would
  // break one of the two checks below.
  Spawn(7, 7, 7, 999);
  for (int i = 0; i < MaxEffects; i++) {
    EXPECT_EQ(Effects[i].x, static_cast<float>(i));
    EXPECT_EQ(Effects[i].opacity, 100);
  }
}

TEST(Effects, OneUpdateMovesSpinsFallsGrowsAndFades) {
  ClearEffects();
  // The movement, spin and growth values are exact binary fractions, so the sums can be compared
  // with EXPECT_EQ without rounding error.
  SpawnEffect({.x = 1, .y = 2, .z = 3, .rotation = 0.5f, .size = 1, .darkness = 250, .opacity = 100,
               .vx = 0.5f, .vy = 1, .vz = -1, .fall = -0.5f, .spin = 0.25f, .growth = 0.125f,
               .darknessChange = 10, .opacityChange = -20, .life = 5, .texture = 13});
  UpdateEffects();
  const Effect& e = Effects[0];
  EXPECT_EQ(e.x, 1.5f);
  EXPECT_EQ(e.y, 3.0f);  // moved by the old vy
  EXPECT_EQ(e.z, 2.0f);
  EXPECT_EQ(e.vy, 0.5f);  // the new vy counts from the next frame
  EXPECT_EQ(e.rotation, 0.75f);
  EXPECT_EQ(e.size, 1.125f);
  EXPECT_EQ(e.darkness, 4);  // 250 + 10 wraps in 8 bits
  EXPECT_EQ(e.opacity, 80);
  EXPECT_EQ(e.life, 4);
  UpdateEffects();
  EXPECT_EQ(e.y, 3.5f);
}

// One row for EndingRules. An updatesAlive of 0 means that the first update already ends the
// effect.
struct EndCase {
  uint8_t opacity;
  int8_t change;
  uint8_t life;
  int updatesAlive;  // updates after which it is still live
};

TEST(Effects, EndingRules) {
  const EndCase cases[] = {
      {10, -12, 100, 0},  // fades through 0 on the first update, whatever its life
      {12, -12, 100, 0},  // reaching 0 exactly ends it too
      {13, -12, 100, 1},  // 1 left after the first update, then it ends
      {200, 0, 1, 0},     // life 1: gone after one update
      {200, 0, 3, 2},
      {200, -50, 255, 3},  // 255 lives until faded: 150, 100, 50, then 0 ends it
  };
  for (const EndCase& c : cases) {
    ClearEffects();
    Spawn(c.opacity, c.change, c.life);
    int alive = 0;
    // The limit of 300 stops the loop if an effect never ends, and the count then fails instead of
    // the test hanging. For life 3 without fading, life goes 2, 1, 0, so the effect is alive after
    // two updates.
    for (int i = 0; i < 300 && Effects[0].life != 0; i++) {
      UpdateEffects();
      if (Effects[0].life != 0) alive++;
    }
    // The casts to int make the 8-bit values print as numbers rather than characters.
    EXPECT_EQ(alive, c.updatesAlive) << int(c.opacity) << " " << int(c.change) << " " << int(c.life);
  }
}

TEST(Effects, UnfadingEffectWithoutTimeLimitNeverEnds) {
  ClearEffects();
  Spawn(100, 0, 255);
  // 2000 updates are far more than an 8-bit life could count down, so a life still at 255 shows
  // that this value is not decremented.
  for (int i = 0; i < 2000; i++) UpdateEffects();
  EXPECT_EQ(Effects[0].life, 255);
  ClearEffects();
  EXPECT_EQ(Effects[0].life, 0);
}

std::vector<std::vector<int>> Played;
// Stands in for the function behind DSplay and records each call, so the test sees the computed
// volume without playing anything.
void FakePlay(int slot, int volume, int flags) { Played.push_back({slot, volume, flags}); }

struct SoundCase {
  float distance;
  int8_t gain;
  int volume;  // -1 = not played
};

TEST(PlaySoundAt, VolumeFallsLinearlyAndStopsAt33Units) {
  SoundPlayFn saved = DSplay;
  DSplay = FakePlay;
  ConfigData.SoundOn = 1;
  // The camera is away from the origin, so distances measured from the origin instead would give
  // other volumes.
  Camera = {5, 1, -2, 0.3f, 0.1f, 0};
  // The rows fit gain * (1 - 0.03 * distance), cut to a whole number: 92 at 20 units gives 36.8,
  // so 36. At 33.4 units the factor is below zero and nothing is played.
  const SoundCase cases[] = {
      {0, 92, 92}, {20, 92, 36}, {10, 100, 70}, {10, 50, 35},
      {33.0f, 100, 1}, {33.4f, 92, -1}, {40, 100, -1}, {1000, 100, -1},
  };
  for (const SoundCase& c : cases) {
    Played.clear();
    // Along a diagonal so all three axes count.
    float s = c.distance / 1.7320508f;
    // Equal offsets on three axes give a length of s * sqrt(3), which is the wanted distance. For
    // 20 units s is about 11.55.
    PlaySoundAt(Camera.x + s, Camera.y - s, Camera.z + s, 4, c.gain);
    if (c.volume < 0) {
      EXPECT_TRUE(Played.empty()) << c.distance;
    } else {
      ASSERT_EQ(Played.size(), 1u) << c.distance;
      EXPECT_EQ(Played[0], (std::vector<int>{4, c.volume, 0})) << c.distance;
    }
  }
  Played.clear();
  ConfigData.SoundOn = 0;
  // At the camera itself the sound would be at its loudest, so silence here can only come from the
  // SoundOn switch.
  PlaySoundAt(Camera.x, Camera.y, Camera.z, 4, 100);
  EXPECT_TRUE(Played.empty());
  DSplay = saved;
}

TEST(ArticleDebris, FliesTwentyFiveFramesThenTheSlotIsFree) {
  ClearArticles();
  Article& a = Articles[3];
  a = {};
  a.x = 1;
  a.y = 2;
  a.z = 3;
  a.vx = 3;
  a.vy = 2;
  a.vz = -3;
  a.tiltRate = 20;
  a.yawRate = -10;
  // Durability doubles as the state: negative counts the frames of flight left, 0 is a free slot
  // and positive is a standing article.
  a.durability = -25;
  a.kind = 0;
  // The copy keeps all the speeds, so only its positive durability can hold it in place.
  Articles[4] = a;
  Articles[4].durability = 6;  // standing: untouched
  std::vector<float> heights{a.y};
  for (int i = 0; i < 25; i++) {
    EXPECT_NE(a.durability, 0) << i;
    UpdateArticleDebris();
    heights.push_back(a.y);
  }
  EXPECT_EQ(a.durability, 0);
  // Speeds are in hundredths of a unit per frame, and vy drops by 1 each frame: 2, 1, 0, -1 give
  // these four steps.
  EXPECT_NEAR(heights[1] - heights[0], 0.02f, 1e-6f);
  EXPECT_NEAR(heights[2] - heights[1], 0.01f, 1e-6f);
  EXPECT_NEAR(heights[3] - heights[2], 0.0f, 1e-6f);
  EXPECT_NEAR(heights[4] - heights[3], -0.01f, 1e-6f);
  EXPECT_NEAR(a.x, 1 + 25 * 0.03f, 1e-4f);
  // The rates are degrees per frame. 25 frames of 20 degrees make 500 degrees, about 8.73 radians,
  // and the angle is not wrapped to one turn.
  EXPECT_NEAR(a.tilt, 25 * 20 * 0.017453289f, 1e-4f);
  EXPECT_NEAR(a.yaw, -25 * 10 * 0.017453289f, 1e-4f);
  UpdateArticleDebris();  // a free slot stays where it is
  EXPECT_NEAR(a.x, 1 + 25 * 0.03f, 1e-4f);
  EXPECT_EQ(Articles[4].x, 1);
  EXPECT_EQ(Articles[4].durability, 6);
}

}  // namespace
