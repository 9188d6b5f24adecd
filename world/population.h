// Mission population: the characters, pick-ups and articles that the point
// table describes.
#pragma once
#include <cstdint>

// Creates what every point describes, in table order, with its random draws.
void PopulateMission();
// Puts a character into the first free slot.  A weapon of -1 takes the type's
// own.  Returns the slot; 0 when every slot is taken (nothing is created).
int SpawnCharacter(float x, float y, float z, float yaw, int8_t type, int8_t team,
                   int8_t weapon0, int8_t weapon1, int16_t pathPoint);
// The same, but -1 when nothing was created (every slot taken or an unknown
// type), so the caller can tell that from character 0.
int TrySpawnCharacter(float x, float y, float z, float yaw, int8_t type, int8_t team,
                      int8_t weapon0, int8_t weapon1, int16_t pathPoint);
