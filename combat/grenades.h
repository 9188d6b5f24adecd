// Grenades of the launcher: they fly with gravity and drag until they touch
// a surface or their fuse runs out, then explode.
#pragma once
#include <cstdint>

constexpr int MaxGrenades = 24;

// How far a blast reaches, and what it does to a body: each part is hurt
// and pushed by so much a unit of distance inside the reach.
constexpr float BlastReach = 7.5f;
struct BlastPart {
  float height;  // above the feet
  float damage;  // per unit of distance inside the reach
  float push;
};
constexpr BlastPart BlastParts[2] = {{0.2f, 11.333334f, 0.021333333f},
                                     {1.8f, 14.000001f, 0.016f}};

struct Grenade {
  float x, y, z;
  float vx, vy, vz;  // per frame
  float heading;     // the launch heading turned half round; for drawing
  uint8_t active;    // 1 in flight; 0 = free slot
  uint8_t fuse;      // frames of free flight left
  uint8_t byPlayer;  // 1 when the player fired it: its kills count
};

extern Grenade Grenades[MaxGrenades];

// Takes the lowest free slot and returns it, or -1 when all are in flight.
int LaunchGrenade(float x, float y, float z, float yaw, float pitch, float speed, int fuse,
                  int active);
// Moves every grenade one frame and explodes those that are due.
void UpdateGrenades();
// Frees every slot (mission load).
void ClearGrenades();
