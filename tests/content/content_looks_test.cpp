// What the effect sprites, the skins and the skies must look like to read in
// play: a small shaded case, an uneven splash of blood with a dark core, a
// warm fireball that falls off, dark kit that keeps an outline in night fog,
// and night skies that are more than black.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content_paths.h"
#include "platform/image.h"
#include "render/skins.h"

namespace {

struct Texel {
  float r, g, b, a;
  float Luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

struct Picture {
  int w = 0, h = 0;
  std::vector<Texel> t;
  const Texel& at(int x, int y) const { return t[size_t(y) * w + x]; }
};

Picture Load(const char* gamePath) {
  ImageArgb img;
  EXPECT_TRUE(ImageLoadFile(Staged(gamePath).c_str(), &img)) << gamePath;
  Picture p;
  p.w = img.width;
  p.h = img.height;
  for (uint32_t c : img.pixels)
    p.t.push_back({((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, (c >> 24) / 255.0f});
  return p;
}

// Texel centre in -1..1 across the square.
float U(const Picture& p, int x) { return (x + 0.5f) / p.w * 2 - 1; }
float V(const Picture& p, int y) { return (y + 0.5f) / p.h * 2 - 1; }

}  // namespace

TEST(ContentLooks, TheShellCaseIsASmallShadedCylinderWithAClearMargin) {
  Picture c = Load("./data/yakkyou.dds");
  int x0 = c.w, x1 = -1, y0 = c.h, y1 = -1;
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++)
      if (c.at(x, y).a > 0.5f) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  ASSERT_GE(x1, 0) << "nothing drawn";
  float length = float(y1 - y0 + 1) / c.h, width = float(x1 - x0 + 1) / c.w;
  EXPECT_NEAR(length, 0.4f, 0.05f) << "about 40 % of its square";
  EXPECT_LT(width, length * 0.45f) << "a case, not a block";
  // The margin is clear all round: nothing in the outer quarter of each side.
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) {
      if (std::max(std::fabs(U(c, x)), std::fabs(V(c, y))) > 0.5f) {
        ASSERT_EQ(c.at(x, y).a, 0.0f) << x << "," << y;
      }
    }
  // Across its middle the light rises from one edge to a highlight and falls
  // to the other: a cylinder, not a flat bar.
  int mid = (y0 + y1) / 2;
  float left = c.at(x0 + 1, mid).Luma(), right = c.at(x1 - 1, mid).Luma(), best = 0;
  for (int x = x0; x <= x1; x++) best = std::max(best, c.at(x, mid).Luma());
  EXPECT_LT(left, best * 0.75f);
  EXPECT_LT(right, best * 0.6f);
}

TEST(ContentLooks, BloodIsAnUnevenSplashWithADarkCoreAndScatteredDrops) {
  Picture b = Load("./data/blood.dds");
  // Uneven: the four quarters hold very different amounts.
  float quarter[4] = {};
  double cx = 0, cy = 0, mass = 0;
  for (int y = 0; y < b.h; y++)
    for (int x = 0; x < b.w; x++) {
      float a = b.at(x, y).a;
      quarter[(U(b, x) > 0) + 2 * (V(b, y) > 0)] += a;
      cx += a * U(b, x), cy += a * V(b, y), mass += a;
    }
  ASSERT_GT(mass, 0);
  float most = *std::max_element(quarter, quarter + 4), least = *std::min_element(quarter, quarter + 4);
  EXPECT_GT(most, least * 1.5f) << "a symmetric burst";
  // Dark where it lies thick: the opaque texels near the middle of the
  // coverage are far darker than the reddest ones.
  cx /= mass, cy /= mass;
  float core = 1, reddest = 0;
  for (int y = 0; y < b.h; y++)
    for (int x = 0; x < b.w; x++) {
      const Texel& t = b.at(x, y);
      if (t.a < 0.8f) continue;
      reddest = std::max(reddest, t.r);
      if (std::hypot(U(b, x) - cx, V(b, y) - cy) < 0.08f) core = std::min(core, t.r);
    }
  EXPECT_LT(core, reddest * 0.45f);
  // Drops: many separate specks around the pool (4-connected pieces).
  std::vector<int> seen(size_t(b.w) * b.h, 0);
  int pieces = 0;
  for (int start = 0; start < b.w * b.h; start++) {
    if (seen[size_t(start)] || b.t[size_t(start)].a < 0.5f) continue;
    pieces++;
    std::vector<int> stack{start};
    seen[size_t(start)] = 1;
    while (!stack.empty()) {
      int i = stack.back();
      stack.pop_back();
      int x = i % b.w, y = i / b.w;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= b.w || n[1] >= b.h) continue;
        int j = n[1] * b.w + n[0];
        if (!seen[size_t(j)] && b.t[size_t(j)].a >= 0.5f) seen[size_t(j)] = 1, stack.push_back(j);
      }
    }
  }
  EXPECT_GE(pieces, 15);
}

TEST(ContentLooks, TheFlashIsAWarmFireballThatFallsOff) {
  Picture f = Load("./data/mflash.dds");
  // Coverage by ring: full in the middle, falling steadily, gone at the edge.
  const float rings[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.95f};
  float alpha[5] = {}, red[5] = {}, green[5] = {}, blue[5] = {};
  int count[5] = {};
  for (int y = 0; y < f.h; y++)
    for (int x = 0; x < f.w; x++) {
      float r = std::hypot(U(f, x), V(f, y));
      for (int k = 0; k < 5; k++)
        if (std::fabs(r - rings[k]) < 0.05f) {
          const Texel& t = f.at(x, y);
          alpha[k] += t.a, red[k] += t.r * t.a, green[k] += t.g * t.a, blue[k] += t.b * t.a, count[k]++;
        }
    }
  for (int k = 0; k < 5; k++) alpha[k] /= float(count[k]);
  EXPECT_GT(alpha[0], 0.9f);
  for (int k = 1; k < 4; k++) EXPECT_LT(alpha[k], alpha[k - 1] - 0.05f) << "ring " << rings[k];
  EXPECT_LT(alpha[4], 0.1f);
  // Its body is yellow-orange: red full, green well under it, little blue.
  for (int k = 1; k <= 2; k++) {
    EXPECT_GT(red[k], green[k] * 1.25f) << "ring " << rings[k];
    EXPECT_GT(green[k], blue[k] * 2.5f) << "ring " << rings[k];
  }
}

// A night's fog swallows what is near black at 25-40 units.  Every skin is
// painted with most of its cloth above deep charcoal, and with accents
// (helmet, collar, face, webbing) that catch the light.
TEST(ContentLooks, EverySkinKeepsAnOutlineInNightFog) {
  for (int s = 0; s < SkinCount; s++) {
    std::string path = std::string("./data/model/") + SkinFileNames[s] + ".bmp";
    Picture p = Load(path.c_str());
    std::vector<float> luma;
    for (const Texel& t : p.t)
      if (!(t.r == t.g && t.g == t.b && std::fabs(t.r - 128 / 255.0f) < 1e-3f))  // the layout's empty gutters
        luma.push_back(t.Luma());
    ASSERT_GT(luma.size(), p.t.size() / 4) << path;
    std::sort(luma.begin(), luma.end());
    EXPECT_GE(luma[luma.size() / 2], 0.125f) << path << ": most of it near black";
    EXPECT_GE(luma[luma.size() * 95 / 100], 0.33f) << path << ": no light accents";
  }
}

// Skies 2 to 4 are nights: above the horizon there is still cloud or stars
// to see, not one flat dark.
TEST(ContentLooks, NightSkiesShowSomethingAboveTheWalls) {
  for (int k = 2; k <= 4; k++) {
    std::string path = "./data/sky/sky" + std::to_string(k) + ".bmp";
    Picture p = Load(path.c_str());
    // Rows between 10 and 40 degrees up (v = (90 - elevation) / 120).
    // The strongest channel, so red smoke counts as much as grey cloud.
    std::vector<float> level;
    for (int y = int(p.h * 50 / 120.0f); y < int(p.h * 80 / 120.0f); y++)
      for (int x = 0; x < p.w; x++) {
        const Texel& t = p.at(x, y);
        level.push_back(std::max({t.r, t.g, t.b}));
      }
    std::sort(level.begin(), level.end());
    float low = level[level.size() / 10], high = level[level.size() * 99 / 100];
    EXPECT_GT(high - low, 0.14f) << path;
  }
}
