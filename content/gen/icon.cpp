// The desktop icon: the logo's steel "S" inside a red scope ring on a dark
// rounded square.  Each size is drawn at its own resolution (not scaled down
// from the largest), so the ring and the letter stay sharp at 48 pixels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/font.h"
#include "kit/image.h"
#include "kit/vec.h"

using namespace kit;

namespace {

Rgba Over(Rgba top, Rgba under) {
  float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return Rgba{0, 0, 0, 0};
  return Rgba{(top.r * top.a + under.r * under.a * (1 - top.a)) / a,
              (top.g * top.a + under.g * under.a * (1 - top.a)) / a,
              (top.b * top.a + under.b * under.a * (1 - top.a)) / a, a};
}

// Signed distance to a square of half-size h with corners rounded by r.
float RoundedSquare(float x, float y, float h, float r) {
  float qx = std::fabs(x) - (h - r), qy = std::fabs(y) - (h - r);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// One sample at (u, v) in -1..1 across the icon, y down.
Rgba Sample(float u, float v, float pixel) {
  Rgba q{0, 0, 0, 0};
  // The badge: gunmetal, lighter at the top, with a thin light rim.
  float d = RoundedSquare(u, v, 0.96f, 0.22f);
  if (d < pixel) {
    float t = Saturate((v + 1) * 0.5f);
    Rgba c = LerpRgba(Rgba{0.23f, 0.26f, 0.31f, 1}, Rgba{0.06f, 0.07f, 0.09f, 1}, t);
    if (d > -0.035f) c = LerpRgba(c, Rgba{0.45f, 0.5f, 0.58f, 1}, 0.6f);
    c.a = Saturate((pixel - d) / pixel);
    q = c;
  }
  // The scope ring and its cross hairs, broken round the letter.
  const Rgba red{0.85f, 0.12f, 0.08f, 1};
  float r = std::hypot(u, v);
  float ring = std::fabs(r - 0.74f) - 0.055f;
  float hair = 1e9f;
  if (std::fabs(v) < 1.0f && (std::fabs(u) > 0.5f && std::fabs(u) < 0.9f)) hair = std::fabs(v) - 0.03f;
  if (std::fabs(u) < 1.0f && (std::fabs(v) > 0.62f && std::fabs(v) < 0.9f))
    hair = std::min(hair, std::fabs(u) - 0.03f);
  float mark = std::min(ring, hair);
  if (mark < pixel) {
    Rgba c = red;
    c.a = Saturate((pixel - mark) / pixel) * q.a;
    q = Over(c, q);
  }
  // The letter, in the logo's stroke font: 6 units high, centred.
  const float unit = 0.17f;
  Vec2 f{(u / unit) + 2.0f, (-v / unit) + 3.0f};
  float s = GlyphDistance(GlyphStrokes('S'), f) * unit;
  const float stroke = 0.1f;
  if (s < stroke + 2 * pixel + 0.06f) {
    // A dark rim first, so the steel reads on the red ring.
    Rgba rim{0.02f, 0.03f, 0.05f, 0.85f * Saturate((stroke + 0.06f + pixel - s) / pixel)};
    q = Over(rim, q);
  }
  if (s < stroke + pixel) {
    float t = Saturate((v + 0.51f) / 1.02f);
    Rgba top{0.93f, 0.95f, 1.0f, 1}, mid{0.55f, 0.62f, 0.7f, 1}, bot{0.32f, 0.36f, 0.42f, 1};
    Rgba c = t < 0.5f ? LerpRgba(top, mid, t * 2) : LerpRgba(mid, bot, (t - 0.5f) * 2);
    float band = std::exp(-std::pow((t - 0.46f) / 0.05f, 2.0f));
    c = LerpRgba(c, Rgba{1, 1, 1, 1}, band * 0.6f);
    c = c * (0.75f + 0.25f * Saturate((stroke - s) / (stroke * 0.6f)));
    c.a = Saturate((stroke + pixel - s) / pixel);
    q = Over(c, q);
  }
  return q;
}

Image DrawIcon(int size) {
  Image img(size, size, Rgba{0, 0, 0, 0});
  const int n = 4;  // 4 x 4 samples a pixel
  float pixel = 2.0f / size;
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      Rgba acc{0, 0, 0, 0};
      for (int k = 0; k < n * n; k++) {
        float u = (x + (k % n + 0.5f) / n) * pixel - 1, v = (y + (k / n + 0.5f) / n) * pixel - 1;
        Rgba q = Sample(u, v, pixel);
        acc.r += q.r * q.a;
        acc.g += q.g * q.a;
        acc.b += q.b * q.a;
        acc.a += q.a;
      }
      img.at(x, y) = acc.a > 0 ? Rgba{acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / (n * n)}
                               : Rgba{0, 0, 0, 0};
    }
  return img;
}

}  // namespace

// gen_icon <out dir> SIZE...: writes <out dir>/<SIZE>x<SIZE>/selkhar.png.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: gen_icon <out dir> SIZE...\n");
    return 2;
  }
  bool ok = true;
  for (int i = 2; i < argc; i++) {
    int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "gen_icon: bad size %s\n", argv[i]);
      return 2;
    }
    std::string path = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i] + "/selkhar.png";
    ok &= MakeParentDirs(path) && WritePng(path, DrawIcon(size));
  }
  return ok ? 0 : 1;
}
