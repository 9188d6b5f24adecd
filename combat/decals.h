// Wall decals: bullet holes and splashes lying flat on a surface, growing and
// fading by themselves.  The hits spawn them; render/ draws them.
#pragma once
#include <cstdint>

#include "world/vecmath.h"

constexpr int MaxDecals = 12;

struct Decal {
  Vec3 position;
  Vec3 velocity;      // added every frame
  Vec3 axis1, axis2;  // unit, in the surface, a quarter turn apart
  float size;         // half-width along the axes
  float growth;       // added to size per frame once the delay is over
  uint8_t opacity;
  int8_t opacityChange;  // per frame after the delay
  uint8_t texture;       // texture slot
  int16_t life;          // frames left; -1 = until faded; 0 = free slot
  int16_t delay;         // frames before growing and fading start
};

extern Decal Decals[MaxDecals];

// Takes the first free slot (none free: nothing happens).  velocity may be
// null (the decal stays put); normal is the surface's, angle turns the decal
// about it.
void SpawnDecal(Vec3 position, const Vec3* velocity, Vec3 normal, float angle, float size,
                float growth, uint8_t opacity, int8_t opacityChange, uint8_t texture, int16_t life,
                int16_t delay);
// Every frame while particle effects are on.
void UpdateDecals();
// Frees every slot (mission load).
void ClearDecals();
