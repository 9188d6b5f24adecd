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

Image Flash() {
  const int n = 128;
  Image img(n, n, Rgba{0, 0, 0, 0});
  Rng rng(31);
  float len[7], ang[7];
  for (int k = 0; k < 7; k++) {
    ang[k] = (k + rng.Range(-0.2f, 0.2f)) * 2 * kPi / 7;
    len[k] = rng.Range(0.7f, 1.0f);
  }
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
      float r = std::hypot(u, v), a = std::atan2(v, u);
      float petals = 0;
      for (int k = 0; k < 7; k++) {
        float d = std::remainder(a - ang[k], 2 * kPi);
        float width = 0.16f * (1 - r / len[k]) + 0.02f;
        petals = std::max(petals, std::exp(-d * d / (width * width)) * Saturate(1 - r / len[k]));
      }
      float core = std::exp(-r * r / 0.06f);
      float i = Saturate(petals * 0.9f + core * 1.2f + 0.25f * Saturate(1 - r * 1.6f));
      Rgba c = LerpRgba(Rgba{1.0f, 0.45f, 0.08f, 1}, Rgba{1.0f, 0.9f, 0.55f, 1}, Saturate(i * 1.3f));
      c = LerpRgba(c, Rgba{1, 1, 0.95f, 1}, core);
      img.at(x, y) = Rgba{c.r, c.g, c.b, Saturate(i * 1.2f)};
    }
  return img;
}

Image Blood() {
  const int n = 128;
  Image img(n, n, Rgba{0.35f, 0.02f, 0.02f, 0});
  Rng rng(41);
  struct Drop {
    float x, y, r;
  };
  Drop drops[40];
  for (Drop& d : drops) {
    float a = rng.Range(0, 2 * kPi), dist = rng.Range(0.35f, 0.85f);
    d = {std::cos(a) * dist, std::sin(a) * dist, rng.Range(0.025f, 0.08f) * (1.1f - dist)};
  }
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
      float r = std::hypot(u, v), a = std::atan2(v, u);
      float rim = 0.42f + 0.1f * Fbm2(std::cos(a) * 2 + 5, std::sin(a) * 2 + 5, 42, 3) +
                  0.08f * std::pow(std::fabs(std::sin(a * 5)), 8.0f);
      float sd = r - rim;
      for (const Drop& d : drops) sd = std::min(sd, std::hypot(u - d.x, v - d.y) - d.r);
      float alpha = Saturate(0.5f - sd * n * 0.5f);
      float depth = Saturate(-sd * 4);
      Rgba c = LerpRgba(Rgba{0.55f, 0.04f, 0.03f, 1}, Rgba{0.3f, 0.01f, 0.01f, 1}, depth);
      c = c * (0.9f + 0.15f * Fbm2(u * 8, v * 8, 43, 3));
      img.at(x, y) = Rgba{c.r, c.g, c.b, alpha};
    }
  return img;
}

Image Case() {
  const int n = 64;
  Image img(n, n, Rgba{0.6f, 0.45f, 0.15f, 0});
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
      // Upright case: body, a narrower neck, a rim at the base.
      float halfW = v > -0.55f ? 0.22f : 0.17f;
      if (v > 0.72f) halfW = 0.25f;
      if (v > 0.62f && v < 0.72f) halfW = 0.19f;
      bool in = std::fabs(u) < halfW && v > -0.8f && v < 0.86f;
      float edge = std::min(halfW - std::fabs(u), std::min(v + 0.8f, 0.86f - v));
      float cyl = std::sqrt(std::max(0.0f, 1 - (u / 0.25f) * (u / 0.25f)));
      Rgba c = Rgba{0.85f, 0.65f, 0.25f, 1} * (0.55f + 0.5f * cyl);
      if (std::fabs(u + 0.08f) < 0.04f) c = c + Rgba{0.25f, 0.22f, 0.15f, 0};
      if (v > 0.62f) c = c * 0.8f;
      img.at(x, y) = Rgba{c.r, c.g, c.b, in ? Saturate(edge * n * 0.5f + 0.5f) : 0.0f};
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
    Image sheet(4 * 128 + 320, 240, Rgba{0.45f, 0.5f, 0.55f, 1});
    Blit(sheet, smoke, 0, 0);
    Blit(sheet, flash, 128, 0);
    Blit(sheet, blood, 256, 0);
    Blit(sheet, shell, 384, 0, 128, 128);
    Blit(sheet, scope, 512, 0, 320, 240);
    WritePng(std::string(argv[3]) + "/sprites.png", sheet);
  }
  return ok ? 0 : 1;
}
