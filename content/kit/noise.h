// Deterministic procedural noise: integer hashing, gradient noise in 2-D and
// 3-D (optionally periodic, so textures tile), fractal sums and cell noise.
#pragma once
#include <cstdint>

namespace kit {

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
// Uniform 0..1 from a hash.
float HashFloat(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);

// Gradient noise, about -1..1.  A period > 0 makes it repeat every `period`
// units in x and y (the lattice wraps).
float Noise2(float x, float y, uint32_t seed, int period = 0);
float Noise3(float x, float y, float z, uint32_t seed);
// Fractal sums: octaves of noise, each twice the frequency and `gain` of the
// amplitude of the previous; normalised to about -1..1.
float Fbm2(float x, float y, uint32_t seed, int octaves, int period = 0, float gain = 0.5f);
float Fbm3(float x, float y, float z, uint32_t seed, int octaves, float gain = 0.5f);
// Distance to the nearest and second nearest feature point of a jittered
// grid (cells of size 1); with a period > 0 the pattern repeats.
struct Cells {
  float d1, d2;
  uint32_t id;  // hash of the nearest cell
  float cx, cy; // nearest feature point
};
Cells CellNoise2(float x, float y, uint32_t seed, int period = 0);

// A small deterministic generator for placing things.
struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed * 2654435761u + 1013904223u) {}
  uint32_t Next();
  float Uniform();                        // 0..1
  float Range(float lo, float hi);        // lo..hi
  int Int(int n);                         // 0..n-1
};

}  // namespace kit
