// The game's one random generator: the classic C-library linear congruential
// generator, so every seed gives the same sequence on every system.  Never
// use the host rand(), which differs on Linux.
#pragma once
#include <cstdint>

#include "core/angles.h"

extern uint32_t RandomState;

inline void SeedRandom(uint32_t seed) { RandomState = seed; }
// 0..32767
inline int Random() {
  RandomState = RandomState * 214013u + 2531011u;
  return static_cast<int>((RandomState >> 16) & 0x7FFF);
}
// A whole number of degrees 0..359 (one draw), in radians.
inline float RandomAngle() { return static_cast<float>(Random() % 360) * OneDegree; }
