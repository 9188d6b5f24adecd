// A bullet tests only the characters and articles near its frame's path.
// Against the flight that tests every slot at every sub-step, over bullets
// that pass at, just inside and just outside a hit cylinder's edge, over a
// head, through crowds and articles, the hits, the damage, the effects and
// the generator come out the same.
#include <cmath>
#include <cstring>

#include "combat_fixture.h"

namespace {

// The flight in open space with every slot tested at every sub-step: no wall
// on the way (the bullets stay above the floor) and no listener near.
void EverySlotFrame() {
  for (Bullet& b : Bullets) {
    if (b.life == 0) continue;
    b.life--;
    if (Random() % 2 == 1) MakeNoise(b.x, b.y, b.z, 2.0f, NoiseEveryone);
    const Vec3 s = BulletStep(b);
    for (int j = 0; j < b.steps; j++) {
      b.x += s.x;
      b.y += s.y;
      b.z += s.z;
      bool stopped = false;
      for (int c = 0; c < MaxHumans && !stopped; c++) stopped = BulletHitsCharacter(b, c, s) != 0;
      if (stopped) break;
      for (int a = 0; a < MaxArticles; a++) BulletHitsArticle(b, a, s);
    }
  }
}

struct Tables {
  Human humans[MaxHumans];
  Bullet bullets[BulletSlotCount];
  Article articles[MaxArticles];
  Effect effects[MaxEffects];
  uint32_t random;
  void Take() {
    std::memcpy(humans, Humans, sizeof humans);
    std::memcpy(bullets, Bullets, sizeof bullets);
    std::memcpy(articles, Articles, sizeof articles);
    std::memcpy(effects, Effects, sizeof effects);
    random = RandomState;
  }
  void Put() const {
    std::memcpy(Humans, humans, sizeof humans);
    std::memcpy(Bullets, bullets, sizeof bullets);
    std::memcpy(Articles, articles, sizeof articles);
    std::memcpy(Effects, effects, sizeof effects);
    RandomState = random;
  }
  // Effects field by field: a spawned one is copied with its padding.
  static bool Same(const Effect& a, const Effect& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.rotation == b.rotation && a.size == b.size &&
           a.darkness == b.darkness && a.opacity == b.opacity && a.vx == b.vx && a.vy == b.vy &&
           a.vz == b.vz && a.fall == b.fall && a.spin == b.spin && a.growth == b.growth &&
           a.darknessChange == b.darknessChange && a.opacityChange == b.opacityChange &&
           a.life == b.life && a.texture == b.texture;
  }
  bool operator==(const Tables& o) const {
    for (int i = 0; i < MaxEffects; i++)
      if (!Same(effects[i], o.effects[i])) return false;
    return std::memcmp(humans, o.humans, sizeof humans) == 0 &&
           std::memcmp(bullets, o.bullets, sizeof bullets) == 0 &&
           std::memcmp(articles, o.articles, sizeof articles) == 0 && random == o.random;
  }
};

class NearPath : public CombatTest {};

TEST_F(NearPath, HitsAsTestingEverySlotDoes) {
  // A crowd of enemies on a grid and a few friends among them, articles on
  // the ground: every edge case below meets someone.
  int n = 0;
  for (int gx = 0; gx < 8; gx++)
    for (int gz = 0; gz < 8; gz++, n++)
      Place(n, -3.5f + gx * 1.0f, 0, 4.0f + gz * 0.9f, 0, 2, n % 7 == 0 ? 0 : 1).hp = 30000;
  PlaceArticle(0.3f, 1.0f, 2.0f, 0, 1, 0);
  PlaceArticle(-1.0f, 1.5f, 6.0f, 0, 0, 0);
  struct Shot {
    float x, y, z, yaw, pitch;
    int steps, pierce;
  };
  // The first column of the grid stands at x = -3.5; the cylinders reach
  // 0.26 off its axis at the legs, 0.24 at the body and 0.15 at the head,
  // whose top is 2.04 up.
  const Shot shots[] = {
      {-3.5f + 0.2599f, 0.8f, -1.0f, 0.0f, 0.0f, 40, 3},  // just inside the legs, the whole column
      {-3.5f + 0.2601f, 0.8f, -1.0f, 0.0f, 0.0f, 40, 3},  // just outside
      {-3.5f - 0.2399f, 1.4f, -1.0f, 0.0f, 0.0f, 12, 0},  // the body's edge, stopped by the first
      {-3.5f + 0.1f, 2.035f, -1.0f, 0.0f, 0.0f, 40, 5},   // the top of the heads
      {-3.5f + 0.1f, 2.045f, -1.0f, 0.0f, 0.0f, 40, 5},   // over them
      {-6.0f, 1.8f, 3.0f, 1.2f, 0.02f, 40, 8},            // across the crowd on the slant
      {4.0f, 0.5f, 12.0f, -2.4f, 0.05f, 33, 8},           // from the far corner, rising
      {0.6f, 1.2f, -2.0f, 0.0f, -0.03f, 25, 2},           // through an article off its centre
      {-0.5f, 2.5f, 6.0f, 0.0f, -1.5607963f, 1, 1},       // nearly straight down between them
      {0.0f, 1.0f, 0.0f, 0.7f, 0.0f, 1, 0},               // one sub-step a frame
      {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0},               // no sub-steps at all
  };
  int k = 0;
  for (const Shot& s : shots) {
    // Friends' and strangers' bullets by turns: team 0 passes its own.
    const int slot = SpawnBullet(s.x, s.y, s.z, s.yaw, s.pitch, s.steps, BulletLife, 60, s.pierce,
                                 k++ % 2 ? 0 : 2);
    ASSERT_GE(slot, 0);
    Bullets[slot].tally = TallyBullet;
  }
  for (int frame = 0; frame < 6; frame++) {
    Tables start;
    start.Take();
    UpdateBullets();
    Tables fast;
    fast.Take();
    start.Put();
    EverySlotFrame();
    Tables every;
    every.Take();
    ASSERT_TRUE(fast == every) << "frame " << frame;
    ClearNoiseEvents();
  }
  // The shots did meet the crowd and the articles.
  int hurt = 0;
  for (int i = 0; i < n; i++) hurt += Humans[i].hp < 30000;
  EXPECT_GT(hurt, 10);
  EXPECT_LT(Articles[0].durability, ArticleKind[1].durability);
}

}  // namespace
