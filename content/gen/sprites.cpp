// Effect sprites with alpha (smoke puff, muzzle flash, blood, spent case)
// and the scope picture.  Usage: gen_sprites <data dir> [--preview <dir>]
#include <cmath>
#include <cstdio>
#include <string>

#include "kit/image.h"
#include "kit/noise.h"
#include "kit/vec.h"

using namespace kit;

namespace {

Image Smoke() {
  const int n = 128;
  Image img(n, n, Rgba{0, 0, 0, 0});
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
      float r = std::hypot(u, v);
      float billow = Fbm2(u * 3 + 10, v * 3 + 10, 21, 4);
      float edge = r + 0.22f * billow;
      float a = Saturate(1 - edge);
      a = std::pow(a, 1.2f) * (0.75f + 0.25f * Fbm2(u * 7, v * 7, 22, 3));
      float shade = 0.86f + 0.1f * Fbm2(u * 5 + 3, v * 5, 23, 3) - 0.08f * v;
      img.at(x, y) = Rgba{shade, shade, shade * 1.02f, Saturate(a * 1.3f)};
    }
  return img;
}

// One picture serves the muzzle flash and the grenade's fireball: a white-hot
// core, a yellow-orange body that falls off smoothly into ragged orange
// flame, and a few short tongues that read as a muzzle star when it is small.
Image Flash() {
  const int n = 128;
  Image img(n, n, Rgba{1.0f, 0.55f, 0.12f, 0});
  Rng rng(31);
  float len[6], ang[6];
  for (int k = 0; k < 6; k++) {
    ang[k] = (k + rng.Range(-0.25f, 0.25f)) * 2 * kPi / 6;
    len[k] = rng.Range(0.78f, 0.98f);
  }
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
      float r = std::hypot(u, v), a = std::atan2(v, u);
      // The fireball: a billowing edge around 0.6, soft all the way in.
      float billow = Fbm2(u * 3.5f + 7, v * 3.5f + 7, 32, 4);
      float ball = Saturate(1 - r / (0.62f + 0.16f * billow));
      ball = ball * ball * (3 - 2 * ball);
      float tongues = 0;
      for (int k = 0; k < 6; k++) {
        float d = std::remainder(a - ang[k], 2 * kPi);
        float width = 0.2f * (1 - r / len[k]) + 0.03f;
        tongues = std::max(tongues, std::exp(-d * d / (width * width)) * Saturate(1 - r / len[k]));
      }
      float heat = Saturate(ball * 1.1f + 0.4f * tongues * (1 - ball));
      float core = std::exp(-r * r / 0.012f);
      // Colour by heat: deep orange at the rim, yellow-orange, then white.
      Rgba c = LerpRgba(Rgba{0.9f, 0.26f, 0.02f, 1}, Rgba{1.0f, 0.52f, 0.06f, 1}, SmoothStep(0.0f, 0.5f, heat));
      c = LerpRgba(c, Rgba{1.0f, 0.78f, 0.26f, 1}, SmoothStep(0.55f, 1.0f, heat));
      c = LerpRgba(c, Rgba{1.0f, 0.97f, 0.85f, 1}, core);
      float flicker = 0.85f + 0.15f * Fbm2(u * 9, v * 9, 33, 3);
      img.at(x, y) = Rgba{c.r, c.g, c.b, Saturate((heat * flicker + core) * 1.1f)};
    }
  return img;
}

// A splash of blood: an uneven pool, dark where it lies thick, with runs
// thrown off to one side and drops of every size scattered mostly the same
// way, so no two turns of it look alike.
Image Blood() {
  const int n = 128;
  Image img(n, n, Rgba{0.4f, 0.02f, 0.02f, 0});
  Rng rng(41);
  const float throwAng = 0.7f;  // where most of it flies
  struct Blob {
    float x, y, r;
  };
  Blob pool[7];
  for (Blob& b : pool) {
    float a = rng.Range(0, 2 * kPi), d = rng.Range(0.0f, 0.2f);
    b = {-0.08f + std::cos(a) * d, -0.05f + std::sin(a) * d, rng.Range(0.15f, 0.28f)};
  }
  // Runs: short tapering spurts out of the pool, each ending in a drop.
  struct Run {
    float x0, y0, x1, y1, r0, r1;
  };
  Run runs[6];
  for (Run& q : runs) {
    float a = throwAng + rng.Range(-1.3f, 1.3f), l = rng.Range(0.4f, 0.62f);
    float bend = rng.Range(-0.12f, 0.12f);
    q = {-0.1f + std::cos(a) * 0.1f, -0.06f + std::sin(a) * 0.1f, std::cos(a + bend) * l, std::sin(a + bend) * l,
         rng.Range(0.045f, 0.07f), rng.Range(0.008f, 0.02f)};
  }
  Blob drops[46];
  for (int k = 0; k < 46; k++) {
    bool flung = k < 32;
    float a = flung ? throwAng + rng.Range(-1.1f, 1.1f) : rng.Range(0, 2 * kPi);
    float d = flung ? rng.Range(0.38f, 0.92f) : rng.Range(0.3f, 0.62f);
    float r = rng.Range(0.01f, 0.05f) * (1.15f - d);
    if (k % 9 == 0) r *= 2.0f;  // now and then a fat drop
    drops[k] = {std::cos(a) * d, std::sin(a) * d, r};
  }
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
      // Signed distance (negative inside) to the pool, its runs and drops.
      float rim = 0.07f * Fbm2(u * 5 + 3, v * 5 + 3, 42, 4);
      float sd = 1;
      for (const Blob& b : pool) sd = std::min(sd, std::hypot(u - b.x, v - b.y) - b.r + rim);
      float body = sd;
      for (const Run& q : runs) {
        float dx = q.x1 - q.x0, dy = q.y1 - q.y0;
        float t = Saturate(((u - q.x0) * dx + (v - q.y0) * dy) / (dx * dx + dy * dy));
        float w = q.r0 + (q.r1 - q.r0) * t;
        sd = std::min(sd, std::hypot(u - q.x0 - dx * t, v - q.y0 - dy * t) - w + rim * 0.3f);
        sd = std::min(sd, std::hypot(u - q.x1 * 1.08f, v - q.y1 * 1.08f) - q.r1 * 1.8f);
      }
      for (const Blob& d : drops) sd = std::min(sd, std::hypot(u - d.x, v - d.y) - d.r);
      float alpha = Saturate(0.5f - sd * n * 0.5f);
      // Thick in the middle of the pool: almost black-red; thin at the edges.
      float depth = Saturate(-body * 5.5f);
      Rgba c = LerpRgba(Rgba{0.58f, 0.05f, 0.04f, 1}, Rgba{0.16f, 0.005f, 0.008f, 1}, depth);
      c = c * (0.88f + 0.16f * Fbm2(u * 10, v * 10, 43, 3));
      img.at(x, y) = Rgba{c.r, c.g, c.b, alpha * (0.88f + 0.12f * depth)};
    }
  return img;
}

// A spent case lying at about 40 % of its square, the rest clear, so the
// turning sprite is a small brass cylinder rather than a bar across the view.
// Shaded as a cylinder lit from the upper left, with a bright streak.
Image Case() {
  const int n = 128;
  Image img(n, n, Rgba{0.7f, 0.52f, 0.2f, 0});
  const float top = -0.4f, bottom = 0.4f, halfW = 0.12f;
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
      // The rim at the base is a little wider, the extractor groove above it narrower.
      float w = halfW;
      if (v > 0.33f) w = halfW * 1.06f;
      else if (v > 0.28f) w = halfW * 0.86f;
      else if (v < -0.3f) w = halfW * (0.93f + 0.07f * (v + 0.4f) / 0.1f);  // the neck
      float edge = std::min(w - std::fabs(u), std::min(v - top, bottom - v));
      float alpha = Saturate(edge * n * 0.5f + 0.5f);
      // Across the cylinder: the surface normal turns from -1 to 1.
      float s = Clamp(u / w, -1.0f, 1.0f), nz = std::sqrt(std::max(0.0f, 1 - s * s));
      float lambert = Saturate(-0.55f * s + 0.83f * nz);
      float spec = std::pow(Saturate(1 - std::fabs(s + 0.38f) * 3.5f), 3.0f);
      Rgba c = Rgba{0.78f, 0.56f, 0.2f, 1} * (0.28f + 0.8f * lambert) + Rgba{0.55f, 0.5f, 0.38f, 0} * spec;
      if (v > 0.28f && v <= 0.33f) c = c * 0.55f;     // the groove in shadow
      if (v > 0.33f) c = c * 0.85f;                   // the rim
      if (v < top + 0.035f) c = Rgba{0.25f, 0.17f, 0.06f, 1};  // the open mouth
      c.r = Saturate(c.r), c.g = Saturate(c.g), c.b = Saturate(c.b);
      img.at(x, y) = Rgba{c.r, c.g, c.b, alpha};
    }
  return img;
}

// Black with a clear round view: drawn stretched over the 640 x 480 screen,
// so the opening is an ellipse in the picture and a circle on the screen.
Image Scope() {
  const int n = 512;
  Image img(n, n, Rgba{0, 0, 0, 1});
  const float R = 228;  // screen pixels
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      float sx = (x + 0.5f) * 640.0f / n - 320, sy = (y + 0.5f) * 480.0f / n - 240;
      float r = std::hypot(sx, sy);
      float open = Saturate(R - r);
      // Darkening towards the rim of the lens, a thin bright ring of glass.
      float vignette = Saturate((r - R * 0.75f) / (R * 0.25f));
      float a = 1 - open;
      a = std::max(a, open * vignette * vignette * 0.55f);
      float ring = std::exp(-std::pow((r - R + 3) / 1.5f, 2.0f)) * 0.35f;
      // Reticle: thick posts from the rim, fine lines in the middle, range marks.
      float ax = std::fabs(sx), ay = std::fabs(sy);
      bool post = (ay < 3.0f && ax > R * 0.45f) || (ax < 3.0f && ay > R * 0.45f && sy > 0) ||
                  (ax < 3.0f && sy < -R * 0.45f);
      bool fine = (ay < 0.6f && ax < R * 0.45f) || (ax < 0.6f && ay < R * 0.45f);
      bool tick = false;
      for (int k = 1; k <= 4; k++) {
        float d = k * R * 0.09f;
        if ((std::fabs(ax - d) < 0.8f && ay < 4) || (std::fabs(ay - d) < 0.8f && ax < 4)) tick = true;
      }
      if (r < R && (post || fine || tick)) a = std::max(a, post ? 1.0f : 0.85f);
      Rgba c{ring, ring, ring * 1.1f, a};
      img.at(x, y) = c;
    }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_sprites <data dir> [--preview <dir>]\n");
    return 2;
  }
  std::string dir = argv[1];
  Image smoke = Smoke(), flash = Flash(), blood = Blood(), shell = Case(), scope = Scope();
  bool ok = WriteDds32(dir + "/smoke.dds", smoke);
  ok &= WriteDds32(dir + "/mflash.dds", flash);
  ok &= WriteDds32(dir + "/blood.dds", blood);
  ok &= WriteDds32(dir + "/yakkyou.dds", shell);
  ok &= WriteDds32(dir + "/scope.dds", scope);
  if (argc >= 4 && std::string(argv[2]) == "--preview") {
    // The sprites on grey and again on the dark of a night's fog.
    Image sheet(4 * 128 + 320, 256, Rgba{0.45f, 0.5f, 0.55f, 1});
    FillRect(sheet, 0, 128, 512, 256, Rgba{0.06f, 0.07f, 0.1f, 1});
    const Image* row[4] = {&smoke, &flash, &blood, &shell};
    for (int k = 0; k < 4; k++) {
      Blit(sheet, *row[k], k * 128, 0, 128, 128);
      Blit(sheet, *row[k], k * 128, 128, 128, 128);
    }
    Blit(sheet, scope, 512, 0, 320, 240);
    WritePng(std::string(argv[3]) + "/sprites.png", sheet);
  }
  return ok ? 0 : 1;
}
