#include "tools/sim/walk_grid.h"

#include <cmath>
#include <map>
#include <queue>
#include <tuple>

#include "world/collision.h"

float GroundAt(float x, float z, float above, float below) {
  Vec3 hit;
  if (RayFirstFace(Vec3{x, above, z}, Vec3{x, below, z}, &hit) < 0) return NAN;
  return hit.y;
}

bool RoomToStand(float x, float y, float z, float margin) {
  // Close enough together that a thin wing or beam at head height is found.
  for (float h : {0.4f, 1.0f, 1.5f, 1.75f, 1.95f})
    if (PointInBlocks(x, y + h, z)) return false;
  for (float h : {0.5f, 1.5f, 1.8f})
    for (int k = 0; k < 8; k++) {
      float a = static_cast<float>(k) * 0.785398f;
      if (PointInBlocks(x + margin * std::sin(a), y + h, z + margin * std::cos(a))) return false;
    }
  return true;
}

namespace {

// Ground close under the feet all round, a body's half-width out: not the
// lip of a stairwell or a balcony.
bool FirmRound(float x, float y, float z) {
  constexpr float Out = 0.25f;
  for (int k = 0; k < 4; k++) {
    float gx = x + (k == 0 ? Out : k == 1 ? -Out : 0), gz = z + (k == 2 ? Out : k == 3 ? -Out : 0);
    float g = GroundAt(gx, gz, y + 0.35f, y - 0.6f);
    if (std::isnan(g)) return false;
  }
  return true;
}

}  // namespace

bool WalkStep(const Spot& a, float x, float z, Spot* to, float margin, bool leaps) {
  float y = GroundAt(x, z, a.y + 0.6f, a.y - 0.4f);
  if (std::isnan(y) || std::fabs(y - a.y) > 0.33f || !RoomToStand(x, y, z, margin)) {
    // Looked at from above a jump's height, the top of a ledge (a ray that
    // starts inside the ledge finds the floor under it).
    if (!leaps) return false;
    y = GroundAt(x, z, a.y + LeapUp + 0.05f, a.y - LeapDown);
    if (std::isnan(y) || y - a.y > LeapUp || !RoomToStand(x, y, z, margin)) return false;
  }
  if (y - a.y > 0.33f) {
    // A jump: room over the head on the way up, and a clear way across at
    // the height of the ledge.
    for (float h : {1.95f, 2.4f, 1.95f + y - a.y})
      if (PointInBlocks(a.x, a.y + h, a.z)) return false;
    if (SegmentBlocked(Vec3{a.x, y + 0.5f, a.z}, Vec3{x, y + 0.5f, z}) ||
        SegmentBlocked(Vec3{a.x, y + 1.6f, a.z}, Vec3{x, y + 1.6f, z}))
      return false;
  } else if (a.y - y > 0.33f) {
    // A drop: a clear way across at the upper level and down to the ground.
    if (SegmentBlocked(Vec3{a.x, a.y + 0.5f, a.z}, Vec3{x, a.y + 0.5f, z}) ||
        SegmentBlocked(Vec3{a.x, a.y + 1.6f, a.z}, Vec3{x, a.y + 1.6f, z}) ||
        SegmentBlocked(Vec3{x, a.y + 0.5f, z}, Vec3{x, y + 0.5f, z}))
      return false;
  } else if (SegmentBlocked(Vec3{a.x, a.y + 0.5f, a.z}, Vec3{x, y + 0.5f, z}) ||
             SegmentBlocked(Vec3{a.x, a.y + 1.6f, a.z}, Vec3{x, y + 1.6f, z})) {
    return false;
  } else if (!FirmRound(x, y, z)) {
    // The edge of a drop: a walk keeps off it; a body slips over.
    return false;
  }
  *to = Spot{x, y, z};
  return true;
}

std::vector<Spot> WalkPath(const Spot& from, const Spot& goal, float near, int limit, bool leaps,
                           const std::vector<Spot>* avoid) {
  // Close to a goal is on its level; within sight of it, any level (the
  // foot of a tower whose top is the goal).
  const float rise = near >= SightNear ? 8.0f : 1.6f;
  return WalkPathWhere(
      from, [&](const Spot& s) { return std::hypot(s.x - goal.x, s.z - goal.z) <= near && std::fabs(s.y - goal.y) < rise; },
      limit, leaps, avoid);
}

std::vector<Spot> WalkPathWhere(const Spot& from, const std::function<bool(const Spot&)>& found, int limit, bool leaps,
                                const std::vector<Spot>* avoid) {
  using Key = std::tuple<int, int, int>;
  auto key = [&](const Spot& s) {
    return Key{static_cast<int>(std::floor((s.x - from.x) / WalkCell + 0.5f)),
               static_cast<int>(std::floor((s.z - from.z) / WalkCell + 0.5f)),
               static_cast<int>(std::floor(s.y * 4.0f + 0.5f))};
  };
  std::vector<Spot> cells;
  std::vector<int> parent;
  std::map<Key, int> seen;
  std::queue<int> open;
  float y0 = GroundAt(from.x, from.z, from.y + 1.0f, from.y - 1.0f);
  cells.push_back(Spot{from.x, std::isnan(y0) ? from.y : y0, from.z});
  parent.push_back(-1);
  seen[key(cells[0])] = 0;
  open.push(0);
  // Two margins: the roomy walk first, then one that squeezes through doors.
  for (float margin : {0.45f, 0.32f}) {
    while (!open.empty() && static_cast<int>(cells.size()) < limit) {
      int c = open.front();
      open.pop();
      Spot s = cells[c];
      if (found(s)) {
        std::vector<Spot> path;
        for (int k = c; k >= 0; k = parent[k]) path.push_back(cells[k]);
        return std::vector<Spot>(path.rbegin(), path.rend());
      }
      // A leap may also clear a whole cell: off a desk past its edge, over a gap.
      for (int k = 0; k < (leaps ? 8 : 4); k++) {
        float reach = k < 4 ? WalkCell : 2 * WalkCell;
        float nx = s.x + (k % 4 == 0 ? reach : k % 4 == 1 ? -reach : 0);
        float nz = s.z + (k % 4 == 2 ? reach : k % 4 == 3 ? -reach : 0);
        Spot n;
        if (!WalkStep(s, nx, nz, &n, margin, leaps)) continue;
        bool avoided = false;
        if (avoid)
          for (const Spot& v : *avoid)
            if (std::fabs(v.x - n.x) < 0.5f * WalkCell + 0.01f && std::fabs(v.z - n.z) < 0.5f * WalkCell + 0.01f &&
                std::fabs(v.y - n.y) < 0.6f)
              avoided = true;
        if (avoided) continue;
        Key kk = key(n);
        if (seen.count(kk)) continue;
        seen[kk] = static_cast<int>(cells.size());
        cells.push_back(n);
        parent.push_back(c);
        open.push(static_cast<int>(cells.size()) - 1);
      }
    }
    // Start the narrow search again from everything reached.
    seen.clear();
    for (size_t i = 0; i < cells.size(); i++) seen[key(cells[i])] = static_cast<int>(i);
    for (size_t i = 0; i < cells.size(); i++) open.push(static_cast<int>(i));
    if (static_cast<int>(cells.size()) >= limit) break;
  }
  return {};
}
