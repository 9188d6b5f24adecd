/*
 * Turns integer lattice coordinates and a seed into repeatable pseudo-random values and blends
 * them into noise. The lattice functions all draw on Hash and keep no state, so equal arguments
 * give equal results in any call order. Rng alone carries state, so its results depend on the
 * draws made before.
 */
#include "kit/noise.h"

#include <cmath>

namespace kit {

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  uint32_t h = 0x9E3779B9u ^ a;
  h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
  h ^= b * 0xC2B2AE35u;
  h = (h ^ (h >> 13)) * 0x27D4EB2Fu;
  h ^= c * 0x165667B1u;
  h = (h ^ (h >> 15)) * 0x85EBCA6Bu;
  h ^= d * 0x9E3779B1u;
  h = (h ^ (h >> 16)) * 0x7FEB352Du;
  h ^= h >> 15;
  return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result can't round up to 1.
float HashFloat(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return (Hash(a, b, c, d) >> 8) * (1.0f / 16777216.0f);
}

// The remainder takes the sign of v: Wrap(-1, 4) gets -1, then adds 4 to give 3.
static int Wrap(int v, int period) {
  if (period <= 0) return v;
  v %= period;
  return v < 0 ? v + period : v;
}

// Slope and curvature are zero at 0 and 1, which hides the cell borders.
static float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

static float Grad2(int ix, int iy, uint32_t seed, float dx, float dy) {
  uint32_t h = Hash(uint32_t(ix), uint32_t(iy), seed);
  float a = (h >> 8) * (6.2831853f / 16777216.0f);
  return std::cos(a) * dx + std::sin(a) * dy;
}

float Noise2(float x, float y, uint32_t seed, int period) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  float dx = x - fx, dy = y - fy;
  // Only the corner indices wrap, not the offsets: with period 4, cell 3 takes its right-hand
  // gradients from column 0.
  int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
  int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
  float n00 = Grad2(x0, y0, seed, dx, dy), n10 = Grad2(x1, y0, seed, dx - 1, dy);
  float n01 = Grad2(x0, y1, seed, dx, dy - 1), n11 = Grad2(x1, y1, seed, dx - 1, dy - 1);
  float u = Fade(dx), v = Fade(dy);
  float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
  // Unit gradients peak near 0.707 at a cell's centre, so 1.41 brings the range to about 1.
  return (a + (b - a) * v) * 1.41f;
}

static float Grad3(int ix, int iy, int iz, uint32_t seed, float dx, float dy, float dz) {
  uint32_t h = Hash(uint32_t(ix), uint32_t(iy), uint32_t(iz), seed) & 15;
  // The twelve edge directions of a cube (and four repeats).
  static const float g[16][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                                 {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1},
                                 {1, 1, 0}, {0, -1, 1}, {-1, 1, 0}, {0, -1, -1}};
  return g[h][0] * dx + g[h][1] * dy + g[h][2] * dz;
}

float Noise3(float x, float y, float z, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  int ix = int(fx), iy = int(fy), iz = int(fz);
  float dx = x - fx, dy = y - fy, dz = z - fz;
  float u = Fade(dx), v = Fade(dy), w = Fade(dz);
  float n[8];
  for (int k = 0; k < 8; k++) {
    // The bits of k pick the corner: k = 5 is (1, 0, 1). Paired entries differ in x, so x is
    // blended first.
    int ox = k & 1, oy = (k >> 1) & 1, oz = k >> 2;
    n[k] = Grad3(ix + ox, iy + oy, iz + oz, seed, dx - ox, dy - oy, dz - oz);
  }
  float a = n[0] + (n[1] - n[0]) * u, b = n[2] + (n[3] - n[2]) * u;
  float c = n[4] + (n[5] - n[4]) * u, d = n[6] + (n[7] - n[6]) * u;
  float e = a + (b - a) * v, f = c + (d - c) * v;
  return e + (f - e) * w;
}

float Fbm2(float x, float y, uint32_t seed, int octaves, int period, float gain) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; o++) {
    sum += amp * Noise2(x, y, seed + uint32_t(o) * 101u, period);
    norm += amp;
    amp *= gain;
    x *= 2;
    y *= 2;
    // The coordinates have doubled, so the period must too, or the finer octave would repeat twice
    // within one tile.
    if (period > 0) period *= 2;
  }
  return sum / norm;
}

float Fbm3(float x, float y, float z, uint32_t seed, int octaves, float gain) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; o++) {
    sum += amp * Noise3(x, y, z, seed + uint32_t(o) * 101u);
    norm += amp;
    amp *= gain;
    x *= 2;
    y *= 2;
    z *= 2;
  }
  return sum / norm;
}

Cells CellNoise2(float x, float y, uint32_t seed, int period) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  Cells r{1e9f, 1e9f, 0, 0, 0};
  for (int j = -1; j <= 1; j++)
    for (int i = -1; i <= 1; i++) {
      int cx = ix + i, cy = iy + j;
      int wx = Wrap(cx, period), wy = Wrap(cy, period);
      // The wrapped cell feeds the hash while the unwrapped one places the point, so distances
      // stay right across the seam.
      float px = cx + HashFloat(uint32_t(wx), uint32_t(wy), seed, 1);
      float py = cy + HashFloat(uint32_t(wx), uint32_t(wy), seed, 2);
      float d = std::hypot(px - x, py - y);
      if (d < r.d1) {
        r.d2 = r.d1;
        r.d1 = d;
        r.id = Hash(uint32_t(wx), uint32_t(wy), seed, 3);
        r.cx = px;
        r.cy = py;
      } else if (d < r.d2) {
        r.d2 = d;
      }
    }
  return r;
}

// The state must not be 0, since shifts and xors would keep it there.
uint32_t Rng::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}
float Rng::Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }
float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
// For n of 0 or less no draw is made, so the sequence does not advance.
int Rng::Int(int n) { return n > 0 ? int(Next() % uint32_t(n)) : 0; }

}  // namespace kit
