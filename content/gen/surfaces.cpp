// Tiling surface textures for block maps (256 x 256, every one repeats
// seamlessly).  Map directories name them as "../texture/<name>.bmp".
// Usage: gen_surfaces <data dir> [--preview <dir>]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kit/image.h"
#include "kit/noise.h"
#include "kit/shade.h"

using namespace kit;

namespace {

constexpr int N = 256;

// Tileable fractal noise at frequency f (whole cells across the picture).
float T(float u, float v, int f, uint32_t seed, int oct = 4) { return Fbm2(u * f, v * f, seed, oct, f); }
float Frac(float x) { return x - std::floor(x); }

using Painter = std::function<Rgba(float u, float v)>;

Rgba Concrete(float u, float v, Rgba base, uint32_t seed) {
  float n = T(u, v, 4, seed, 5) * 0.12f + T(u, v, 32, seed + 1, 2) * 0.05f;
  float pits = HashFloat(uint32_t(u * N), uint32_t(v * N), seed + 2) > 0.985f ? -0.12f : 0;
  float stain = std::max(0.0f, T(u, v, 2, seed + 3, 3)) * 0.12f;
  return base * (1 + n + pits - stain);
}

Rgba Brick(float u, float v) {
  const int rows = 8, cols = 4;
  float y = v * rows, row = std::floor(y);
  float x = u * cols + (int(row) % 2 ? 0.5f : 0.0f), col = std::floor(x);
  float fx = Frac(x), fy = Frac(y);
  float mortar = std::min({fx * cols * 2.0f, (1 - fx) * cols * 2.0f, fy * rows * 0.5f, (1 - fy) * rows * 0.5f});
  uint32_t id = Hash(uint32_t(int(col) % cols + 100), uint32_t(row), 7);
  Rgba b = LerpRgba(Hex(0x8A3A28), Hex(0xA85A3A), HashFloat(id)) * (1 + T(u, v, 16, 5, 3) * 0.12f);
  b = b * (1 - 0.15f * Saturate(fy - 0.7f) * 3);
  Rgba m = Hex(0x8C8478) * (1 + T(u, v, 32, 6, 2) * 0.1f);
  return LerpRgba(m, b, SmoothStep(0.06f, 0.14f, mortar));
}

Rgba Metal(float u, float v) {
  Rgba c = Hex(0x6E747A) * (1 + T(u, v, 8, 11, 4) * 0.08f + T(u * 8, v * 0.5f, 32, 12, 2) * 0.03f);
  // Panel seams and rivets on a 2 x 2 grid of plates.
  float fx = Frac(u * 2), fy = Frac(v * 2);
  float seam = std::min({fx, 1 - fx, fy, 1 - fy});
  if (seam < 0.008f) c = c * 0.55f;
  else if (seam < 0.014f) c = c * 1.15f;
  float rx = Frac(u * 10), ry = Frac(v * 10);
  bool edgeBand = fx < 0.06f || fx > 0.94f || fy < 0.06f || fy > 0.94f;
  if (edgeBand && std::hypot(rx - 0.5f, ry - 0.5f) < 0.12f) c = c * 1.25f;
  float rust = std::max(0.0f, T(u, v, 4, 13, 4) - 0.25f);
  return LerpRgba(c, Hex(0x7A4A2A), Saturate(rust * 2.5f));
}

Rgba Diamond(float u, float v) {
  Rgba c = Hex(0x8A9096) * (1 + T(u, v, 8, 14, 3) * 0.06f);
  float a = Frac((u + v) * 8), b = Frac((u - v) * 8 + 0.5f);
  bool ridge = (std::fabs(a - 0.5f) < 0.08f && std::fabs(Frac(u * 8 + 0.25f) - 0.5f) < 0.3f) ||
               (std::fabs(b - 0.5f) < 0.08f && std::fabs(Frac(u * 8 + 0.75f) - 0.5f) < 0.3f);
  if (ridge) c = c * 1.3f;
  return c;
}

// Planks with a crisp grain: growth rings drawn as thin dark lines over a
// lighter ground, fibres a texel wide, a knot or two, and bevelled joints,
// so boards hold their detail close up instead of a soft brown blur.
Rgba WoodAt(float u, float v) {
  const int planks = 4;
  float p = std::floor(u * planks), fx = Frac(u * planks);
  uint32_t id = Hash(uint32_t(p), 21);
  float off = HashFloat(id) * 0.7f;
  // Rings: the distance across the plank bent by slow noise, then thin lines.
  float bend = T(u, v + off, 2, 22, 3) * 0.5f + T(u, v + off, 8, 24, 2) * 0.06f;
  // A knot pulls the rings round it.
  float ky = HashFloat(id, 2), kx = 0.3f + 0.4f * HashFloat(id, 3);
  float dy = std::remainder(v - ky, 1.0f), dx = (fx - kx) / planks;
  float knot = std::exp(-(dx * dx + dy * dy * 0.25f) / 0.0009f);
  float ring = Frac((fx + bend * 0.4f) * 8 + knot * 2.5f);
  float line = SmoothStep(0.6f, 0.82f, ring) * (1 - SmoothStep(0.84f, 0.98f, ring));
  float fibre = (HashFloat(uint32_t(u * N), uint32_t(v * N * 0.125f), 25) - 0.5f) * 0.14f;
  Rgba light = Hex(0x9A6A3E), dark = Hex(0x5A3519);
  Rgba c = LerpRgba(light, dark, Saturate(line * 0.85f + knot * 0.7f)) * (0.86f + 0.24f * HashFloat(id, 1));
  c = c * (1 + fibre);
  // Joints: a dark gap with a lit bevel on one side and a shaded one on the other.
  float endJoint = Frac(v + off);
  float gap = std::min({fx, 1 - fx}) * 256 / planks;  // in texels
  if (gap < 1.0f || endJoint * N < 1.0f) c = c * 0.32f;
  else if (fx < 0.5f && gap < 2.5f) c = c * 1.18f;
  else if (fx > 0.5f && gap < 2.5f) c = c * 0.78f;
  return c * (1 + T(u, v, 32, 23, 2) * 0.05f);
}

// Four samples a texel, so the thin lines come out smooth.
Rgba Wood(float u, float v) {
  Rgba sum{0, 0, 0, 1};
  for (int k = 0; k < 4; k++) {
    Rgba c = WoodAt(u + ((k % 2) - 0.5f) * 0.5f / N, v + ((k / 2) - 0.5f) * 0.5f / N);
    sum = sum + c * 0.25f;
  }
  return sum;
}

Rgba Crate(float u, float v) {
  Rgba c = Wood(Frac(u * 1.0f), v);
  float bx = std::min(u, 1 - u), by = std::min(v, 1 - v);
  bool frame = bx < 0.09f || by < 0.09f;
  float d1 = std::fabs(u - v), d2 = std::fabs(u + v - 1);
  bool brace = (d1 < 0.06f || d2 < 0.06f) && !frame;
  if (frame || brace) c = c * 1.15f;
  if ((bx > 0.085f && bx < 0.1f) || (by > 0.085f && by < 0.1f)) c = c * 0.6f;
  return c;
}

Rgba Tiles(float u, float v) {
  const int n = 8;
  float fx = Frac(u * n), fy = Frac(v * n);
  uint32_t id = Hash(uint32_t(u * n), uint32_t(v * n), 31);
  bool dark = (int(u * n) + int(v * n)) % 2;
  Rgba c = dark ? Hex(0x3A4650) : Hex(0xD8D8D0);
  c = c * (0.95f + 0.08f * HashFloat(id) + T(u, v, 16, 32, 2) * 0.04f);
  float g = std::min({fx, 1 - fx, fy, 1 - fy});
  if (g < 0.04f) c = Hex(0x7A7A72);
  return c;
}

Rgba Asphalt(float u, float v) {
  float n = T(u, v, 8, 41, 4) * 0.1f;
  float grit = (HashFloat(uint32_t(u * N), uint32_t(v * N), 42) - 0.5f) * 0.25f;
  Rgba c = Hex(0x3A3C3E) * (1 + n + grit);
  float crack = std::fabs(T(u, v, 3, 43, 4));
  if (crack < 0.015f) c = c * 0.6f;
  return c;
}

Rgba Grass(float u, float v) {
  float n = T(u, v, 4, 51, 4);
  Rgba c = LerpRgba(Hex(0x3E6A2A), Hex(0x5E8A34), Saturate(n + 0.5f));
  float blades = HashFloat(uint32_t(u * N), uint32_t(v * N * 0.5f), 52);
  c = c * (0.8f + 0.4f * blades);
  float dirt = std::max(0.0f, T(u, v, 2, 53, 3) - 0.3f);
  return LerpRgba(c, Hex(0x6A5A3A), Saturate(dirt * 3));
}

Rgba Sand(float u, float v) {
  float ripples = std::sin((v * 12 + T(u, v, 2, 61, 3) * 2) * 6.283f) * 0.05f;
  float grain = (HashFloat(uint32_t(u * N), uint32_t(v * N), 62) - 0.5f) * 0.12f;
  return Hex(0xC8AE7C) * (1 + ripples + grain + T(u, v, 8, 63, 3) * 0.06f);
}

Rgba Snow(float u, float v) {
  float n = T(u, v, 4, 71, 4) * 0.05f;
  float sparkle = HashFloat(uint32_t(u * N), uint32_t(v * N), 72) > 0.995f ? 0.15f : 0;
  Rgba c = Hex(0xE4EAF0) * (1 + n) + Rgba{sparkle, sparkle, sparkle, 0};
  return LerpRgba(c, Hex(0xB8C8DC), Saturate(-T(u, v, 2, 73, 3) * 1.5f));
}

// Rough stones with narrow, sharp joints: each stone lit a little on its
// upper edge and shaded on its lower one, pitted and grained all over.
Rgba Rock(float u, float v) {
  Cells c = CellNoise2(u * 6, v * 6, 81, 6);
  float joint = c.d2 - c.d1;  // 0 on the line between two stones
  float crack = SmoothStep(0.02f, 0.09f, joint);
  Rgba base = LerpRgba(Hex(0x66625A), Hex(0x8E887C), HashFloat(c.id));
  base = base * (1 + T(u, v, 16, 82, 4) * 0.14f + T(u, v, 64, 83, 2) * 0.08f);
  float pit = HashFloat(uint32_t(u * N), uint32_t(v * N), 84);
  if (pit > 0.97f) base = base * 0.8f;
  // Which side of its stone the texel is on: towards the top catches light.
  float up = (c.cy - v * 6);  // > 0 below the stone's middle (rows grow down)
  float bevel = (1 - SmoothStep(0.09f, 0.2f, joint)) * (up > 0 ? -0.16f : 0.14f);
  return base * (0.3f + 0.7f * crack) * (1 + bevel);
}

Rgba Plaster(float u, float v) {
  return Concrete(u, v, Hex(0xC8C0B0), 91);
}

Rgba Carpet(float u, float v) {
  float fibre = (HashFloat(uint32_t(u * N), uint32_t(v * N), 101) - 0.5f) * 0.2f;
  Rgba c = Hex(0x5A3A3A) * (1 + fibre + T(u, v, 8, 102, 3) * 0.06f);
  float fx = Frac(u * 4), fy = Frac(v * 4);
  if (std::fabs(fx - 0.5f) + std::fabs(fy - 0.5f) < 0.12f) c = Hex(0x9A7A3A) * (1 + fibre);
  return c;
}

Rgba CeilingPanel(float u, float v) {
  float fx = Frac(u * 2), fy = Frac(v * 2);
  Rgba c = Hex(0xDAD8D2) * (1 + (HashFloat(uint32_t(u * N), uint32_t(v * N), 111) - 0.5f) * 0.08f);
  if (HashFloat(uint32_t(u * N / 3), uint32_t(v * N / 3), 112) > 0.93f) c = c * 0.9f;
  if (std::min({fx, 1 - fx, fy, 1 - fy}) < 0.02f) c = Hex(0x9A9A96);
  return c;
}

struct Surface {
  const char* name;
  Painter paint;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_surfaces <data dir> [--preview <dir>]\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/texture/";
  const std::vector<Surface> list = {
      {"concrete", [](float u, float v) { return Concrete(u, v, Hex(0x8E8C86), 1); }},
      {"concrete_dark", [](float u, float v) { return Concrete(u, v, Hex(0x5C5C5A), 2); }},
      {"brick", Brick},
      {"metal", Metal},
      {"metal_floor", Diamond},
      {"wood", Wood},
      {"crate", Crate},
      {"tiles", Tiles},
      {"asphalt", Asphalt},
      {"grass", Grass},
      {"sand", Sand},
      {"snow", Snow},
      {"rock", Rock},
      {"plaster", Plaster},
      {"carpet", Carpet},
      {"ceiling", CeilingPanel},
  };
  bool ok = true;
  std::vector<Image> pics;
  for (const Surface& s : list) {
    Image img(N, N);
    for (int y = 0; y < N; y++)
      for (int x = 0; x < N; x++) {
        Rgba c = s.paint((x + 0.5f) / N, (y + 0.5f) / N);
        c.a = 1;
        img.at(x, y) = c;
      }
    ok &= WriteBmp24(dir + s.name + ".bmp", img);
    pics.push_back(img);
  }
  if (argc >= 4 && std::string(argv[2]) == "--preview") {
    // Each surface tiled 2 x 2 at half size, to show that the seams do not show.
    Image sheet(8 * 256, 2 * 256, Rgba{0, 0, 0, 1});
    for (size_t i = 0; i < pics.size(); i++) {
      Image half = Downscale2(pics[i]);
      for (int k = 0; k < 4; k++) Blit(sheet, half, int(i % 8) * 256 + (k % 2) * 128, int(i / 8) * 256 + (k / 2) * 128);
    }
    WritePng(std::string(argv[3]) + "/surfaces.png", sheet);
  }
  return ok ? 0 : 1;
}
