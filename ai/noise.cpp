/*
 * Keeps noises in a fixed table where source 0 marks a free slot, so clearing resets nothing but
 * the source.
 */
#include "ai/noise.h"

NoiseEvent NoiseEvents[MaxNoiseEvents];

void MakeNoise(float x, float y, float z, float radius, int source) {
  for (NoiseEvent& e : NoiseEvents) {
    if (e.source != 0) continue;
    e.x = x;
    e.y = y;
    e.z = z;
    e.radius = radius;
    e.source = static_cast<uint8_t>(source);
    return;
  }
}

void ClearNoiseEvents() {
  for (NoiseEvent& e : NoiseEvents) e.source = 0;
}
