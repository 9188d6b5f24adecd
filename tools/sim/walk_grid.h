// Where a body can stand and walk, on half-unit cells of the block map: the
// ground under a place, room to stand, and a path on foot between two places.
// The placement search and the autopilot both walk it.
#pragma once
#include <functional>
#include <vector>

struct Spot {
  float x, y, z;  // feet
};

constexpr float WalkCell = 0.5f;

// The ground under (x, z) between above and below, or NAN.
float GroundAt(float x, float z, float above, float below);
// Room for a standing body, with `margin` to the walls.
bool RoomToStand(float x, float y, float z, float margin = 0.45f);
// A jump lifts the feet about 1.2; a drop of up to 3 lands without harm.
constexpr float LeapUp = 1.15f;
constexpr float LeapDown = 3.0f;

// A step of one cell from a to the neighbour at (x, z): the neighbour's
// ground in *to; false when it cannot be walked.  With `leaps` a step may
// also jump up onto a ledge (up to LeapUp) or drop off one (up to LeapDown).
bool WalkStep(const Spot& a, float x, float z, Spot* to, float margin = 0.45f, bool leaps = false);
// The cells of a walk from `from` to within `near` of `goal`, first cell
// first, over at most `limit` cells searched; empty when there is none.
// With `leaps` the walk may jump onto ledges and drop off them: a cell
// higher than the last by more than a step is one to jump to.
// A `near` of SightNear or more takes a cell on any level under or over the
// goal: a place to see it from, not to stand on it.
constexpr float SightNear = 10.0f;
// Cells within half a cell of a spot in `avoid` are not walked (where a
// body was found stuck).
std::vector<Spot> WalkPath(const Spot& from, const Spot& goal, float near, int limit = 60000,
                           bool leaps = false, const std::vector<Spot>* avoid = nullptr);
// The same walk to the nearest cell on foot for which `found` holds.
std::vector<Spot> WalkPathWhere(const Spot& from, const std::function<bool(const Spot&)>& found, int limit = 60000,
                                bool leaps = false, const std::vector<Spot>* avoid = nullptr);
