// Where a body can stand and walk, on half-unit cells of the block map: the
// ground under a place, room to stand, and a path on foot between two places.
// The placement search and the autopilot both walk it.
#pragma once
#include <vector>

struct Spot {
  float x, y, z;  // feet
};

constexpr float WalkCell = 0.5f;

// The ground under (x, z) between above and below, or NAN.
float GroundAt(float x, float z, float above, float below);
// Room for a standing body, with `margin` to the walls.
bool RoomToStand(float x, float y, float z, float margin = 0.45f);
// A step of one cell from a to the neighbour at (x, z): the neighbour's
// ground in *to; false when it cannot be walked.
bool WalkStep(const Spot& a, float x, float z, Spot* to, float margin = 0.45f);
// The cells of a walk from `from` to within `near` of `goal`, first cell
// first, over at most `limit` cells searched; empty when there is none.
std::vector<Spot> WalkPath(const Spot& from, const Spot& goal, float near, int limit = 60000);
