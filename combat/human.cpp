/*
 * Holds the character table and turns attack directions into whole degrees.
 */
#include "combat/human.h"

#include "world/vecmath.h"

Human Humans[MaxHumans];

int16_t HitFromDirection(float a) {
  int from = static_cast<int>(WrapAngle(a) * 57.29579f);
  if (from <= -180) from = 180;
  return static_cast<int16_t>(from);
}
