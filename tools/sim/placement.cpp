// Finds a start the enemies cannot see: a walk outward from the mission's
// own start over the same ground, stopping at the first spot that no enemy,
// and no point on an enemy's route, has a line of sight to.
#include <cmath>
#include <cstdio>
#include <map>
#include <queue>
#include <string>
#include <tuple>
#include <vector>

#include "core/game.h"
#include "combat/human.h"
#include "data/mission_catalogue.h"
#include "tools/sim/survey.h"
#include "tools/sim/walk_grid.h"
#include "world/collision.h"
#include "world/points.h"

namespace {

constexpr float Cell = WalkCell;
constexpr float Reach = 45.0f;      // how far from the own start to look
constexpr float SightRange = 62.0f;  // farther than any fight
constexpr float MinEnemyDistance = 12.0f;
constexpr float Eye = 1.9f;
constexpr float Pi = 3.14159265f;


std::vector<Spot> Watchers;  // enemies and their routes, feet

bool Enemy(int i) {
  return i != PlayerIndex && Humans[i].state >= 2 && Humans[i].team != Humans[PlayerIndex].team;
}

void AddRoute(float x, float y, float z, int point) {
  std::vector<bool> seen(MapPointCount, false);
  std::vector<std::pair<int, Spot>> open{{point, Spot{x, y, z}}};
  while (!open.empty()) {
    auto [p, from] = open.back();
    open.pop_back();
    if (p < 0 || p >= MapPointCount || seen[p]) continue;
    seen[p] = true;
    const MapPoint& m = MapPoints[p];
    if (m.type == PointFork) {
      open.push_back({m.p2, from});
      open.push_back({m.p3, from});
      continue;
    }
    if (m.type != PointPath || m.p2 == 3) continue;
    float dx = m.x - from.x, dz = m.z - from.z;
    int steps = static_cast<int>(std::sqrt(dx * dx + dz * dz) / 1.5f) + 1;
    for (int k = 1; k <= steps; k++) {
      float t = static_cast<float>(k) / steps;
      Watchers.push_back(Spot{from.x + dx * t, from.y + (m.y - from.y) * t, from.z + dz * t});
    }
    open.push_back({m.p3, Spot{m.x, m.y, m.z}});
  }
}

bool SeenBy(const std::vector<Spot>& watchers, float x, float y, float z) {
  for (const Spot& w : watchers) {
    float dx = x - w.x, dy = y - w.y, dz = z - w.z;
    if (dx * dx + dy * dy + dz * dz > SightRange * SightRange) continue;
    for (float ox : {-0.4f, 0.0f, 0.4f})
      for (float oz : {-0.4f, 0.0f, 0.4f})
        if (SegmentBlocked(Vec3{w.x, w.y + Eye, w.z}, Vec3{x + ox, y + Eye, z + oz}) == 0)
          return true;
  }
  return false;
}

bool Seen(float x, float y, float z) { return SeenBy(Watchers, x, y, z); }

// Two units of open floor behind a body facing yaw, and three ahead of its eyes.
bool BackAndFrontClear(float x, float y, float z, float yaw) {
  float s = std::sin(yaw), c = std::cos(yaw);
  for (float d = 0.5f; d <= 2.01f; d += 0.5f) {
    float bx = x - s * d, bz = z - c * d;
    if (PointInBlocks(bx, y + 0.5f, bz) || PointInBlocks(bx, y + 1.5f, bz)) return false;
    float g = GroundAt(bx, bz, y + 0.4f, y - 0.4f);
    if (std::isnan(g)) return false;
  }
  return SegmentBlocked(Vec3{x, y + Eye, z}, Vec3{x + 3 * s, y + Eye, z + 3 * c}) == 0;
}

float Round1(float v) { return std::round(v * 10) / 10; }

// Where characters stand or are going to, so that two never share a spot.
std::vector<Spot> Taken;

bool Free(const Spot& s, float gap) {
  for (const Spot& t : Taken)
    if (std::hypot(s.x - t.x, s.z - t.z) < gap && std::fabs(s.y - t.y) < 1.5f) return false;
  return true;
}

std::vector<Spot> Routes[MaxHumans];

// Facing the nearest enemy when it is far enough; false when one is too near.
bool FaceEnemies(const Spot& s, float* yaw) {
  float best = 1e9f, ex = 0, ez = 0;
  for (int i = 0; i < MaxHumans; i++) {
    if (!Enemy(i)) continue;
    float dx = Humans[i].x - s.x, dz = Humans[i].z - s.z;
    float d = std::hypot(dx, dz);
    if (d < best) best = d, ex = dx, ez = dz;
  }
  *yaw = std::atan2(ex, ez);
  return best >= MinEnemyDistance;
}

// Breadth first over half-unit cells of the floor `from` stands on, a cell
// keyed by its height too; the first cell farther than `leave` that `good`
// accepts and that has room behind for a facing near the one `face` wants.
template <class Good, class Face>
bool FindSpot(Spot from, float leave, Good good, Face face, Spot* out, int* yawDeg) {
  using Key = std::tuple<int, int, int>;
  std::map<Key, bool> seen;
  std::queue<Spot> open;
  float y0 = GroundAt(from.x, from.z, from.y + 1.0f, from.y - 1.0f);
  if (std::isnan(y0)) y0 = from.y;
  auto key = [&](float x, float y, float z) {
    return Key{static_cast<int>(std::floor((x - from.x) / Cell + 0.5f)),
               static_cast<int>(std::floor((z - from.z) / Cell + 0.5f)),
               static_cast<int>(std::floor(y * 4.0f + 0.5f))};
  };
  open.push(Spot{from.x, y0, from.z});
  seen[key(from.x, y0, from.z)] = true;
  int visited = 0;
  while (!open.empty() && visited < 40000) {
    Spot s = open.front();
    open.pop();
    visited++;
    float toward = 0;
    if (std::hypot(s.x - from.x, s.z - from.z) > leave && good(s) && face(s, &toward)) {
      for (int turn = 0; turn <= 12; turn++) {
        float yaw = toward + (turn % 2 ? 1 : -1) * static_cast<float>((turn + 1) / 2) * 0.2617994f;
        if (!BackAndFrontClear(s.x, s.y, s.z, yaw)) continue;
        int deg = static_cast<int>(std::lround(yaw * 57.29578f / 5.0f)) * 5;
        *yawDeg = ((deg % 360) + 360) % 360;
        *out = s;
        return true;
      }
    }
    for (int k = 0; k < 4; k++) {
      float nx = s.x + (k == 0 ? Cell : k == 1 ? -Cell : 0);
      float nz = s.z + (k == 2 ? Cell : k == 3 ? -Cell : 0);
      Spot n;
      if (std::hypot(nx - from.x, nz - from.z) > Reach || !WalkStep(s, nx, nz, &n)) continue;
      Key kk = key(n.x, n.y, n.z);
      if (seen.count(kk)) continue;
      seen[kk] = true;
      open.push(n);
    }
  }
  return false;
}

// The player's side: the start and every friend.
std::vector<Spot> Guarded;

bool SeesGuarded(const std::vector<Spot>& watchers) {
  for (const Spot& g : Guarded)
    if (SeenBy(watchers, g.x, g.y, g.z)) return true;
  return false;
}

// Defending, the enemies and their routes are the attack and stay; the
// player and each friend that an enemy can see from where it starts move to
// the nearest spot out of sight of every enemy's starting place.
int PlaceDefenders(int row) {
  std::vector<Spot> enemies;
  for (int i = 0; i < MaxHumans; i++)
    if (Enemy(i)) enemies.push_back(Spot{Humans[i].x, Humans[i].y, Humans[i].z});
  int character = 0, failed = 0;
  for (int i = 0; i < MaxHumans; i++) {
    if (Humans[i].state == HumanFree) continue;
    int number = character++;
    const Human& h = Humans[i];
    if (h.team != Humans[PlayerIndex].team || !SeenBy(enemies, h.x, h.y, h.z)) continue;
    for (size_t t = 0; t < Taken.size(); t++)
      if (Taken[t].x == h.x && Taken[t].z == h.z && Taken[t].y == h.y) {
        Taken.erase(Taken.begin() + static_cast<long>(t));
        break;
      }
    Spot found;
    int yawDeg = 0;
    auto good = [&](const Spot& s) { return Free(s, 1.2f) && !SeenBy(enemies, s.x, s.y, s.z); };
    auto face = [&](const Spot& s, float* yaw) { return FaceEnemies(s, yaw); };
    if (FindSpot(Spot{h.x, h.y, h.z}, 0.0f, good, face, &found, &yawDeg)) {
      Taken.push_back(found);
      std::printf("    character %d -> at %g %g level %g face %d (moved %.1f)\n", number,
                  Round1(found.x), Round1(found.z), Round1(found.y), yawDeg,
                  std::hypot(found.x - h.x, found.z - h.z));
      std::printf("EDIT %d %d %g %g %g %d 0\n", row, number, Round1(found.x), Round1(found.z),
                  Round1(found.y), yawDeg);
    } else {
      std::printf("    character %d: no spot\n", number);
      failed = 1;
    }
  }
  return failed;
}

int PlaceRow(int row, bool defence) {
  if (!LoadBriefedRow(row, 1)) return 2;
  Guarded.clear();
  for (int i = 0; i < MaxHumans; i++)
    if (Humans[i].state >= 2 && Humans[i].team == Humans[PlayerIndex].team)
      Guarded.push_back(Spot{Humans[i].x, Humans[i].y, Humans[i].z});
  Watchers.clear();
  Taken.clear();
  for (auto& r : Routes) r.clear();
  for (int i = 0; i < MaxHumans; i++)
    if (Humans[i].state != HumanFree && i != PlayerIndex)
      Taken.push_back(Spot{Humans[i].x, Humans[i].y, Humans[i].z});
  const Human& p = Humans[PlayerIndex];
  float nearestAtStart = 1e9f;
  int exposed = 0;
  std::string who;
  for (int i = 0; i < MaxHumans; i++) {
    if (!Enemy(i)) continue;
    const Human& e = Humans[i];
    size_t first = Watchers.size();
    Watchers.push_back(Spot{e.x, e.y, e.z});
    AddRoute(e.x, e.y, e.z, e.pathPoint);
    std::vector<Spot> mine(Watchers.begin() + static_cast<long>(first), Watchers.end());
    Routes[i].assign(mine.begin() + 1, mine.end());
    if (defence ? SeesGuarded(std::vector<Spot>{mine[0]}) : SeenBy(mine, p.x, p.y, p.z)) {
      exposed++;
      who += " " + std::to_string(i) + (SeenBy(std::vector<Spot>{mine[0]}, p.x, p.y, p.z) ? "" : "r");
    }
    float dx = e.x - p.x, dz = e.z - p.z;
    nearestAtStart = std::fmin(nearestAtStart, std::sqrt(dx * dx + dz * dz));
  }
  // Characters that see it by number, "r" for one whose route does.
  std::printf("%3d %s%s: start %.1f %.1f level %.1f seen by %d enemies (%s), nearest %.1f", row,
              MissionCatalogue[row].mapDir + 7, MissionCatalogue[row].pointName, p.x, p.z, p.y,
              exposed, who.c_str() + (who.empty() ? 0 : 1), nearestAtStart);
  if (exposed == 0) {
    std::printf(" -> keep\n");
    return 0;
  }
  // The nearest start unseen by every enemy and route; failing that, each
  // enemy that sees the start goes to the nearest spot that cannot.
  Spot found;
  int yawDeg = 0;
  if (!defence && FindSpot(Spot{p.x, p.y, p.z}, 1.0f,
               [&](const Spot& s) { return Free(s, 1.0f) && !Seen(s.x, s.y, s.z); },
               [&](const Spot& s, float* yaw) { return FaceEnemies(s, yaw); }, &found, &yawDeg)) {
    std::printf(" -> player at %g %g", Round1(found.x), Round1(found.z));
    if (std::fabs(found.y) > 0.3f) std::printf(" level %g", Round1(found.y));
    std::printf(" face %d (moved %.1f)\n", yawDeg, std::hypot(found.x - p.x, found.z - p.z));
    std::printf("EDIT %d 0 %g %g %g %d 0\n", row, Round1(found.x), Round1(found.z), Round1(found.y),
                yawDeg);
    return 0;
  }
  if (defence) return PlaceDefenders(row);
  std::printf(" -> no unseen start; moving the enemies that see it\n");
  int character = 0, failed = 0;
  const Spot start{p.x, p.y, p.z};
  for (int i = 0; i < MaxHumans; i++) {
    if (Humans[i].state == HumanFree) continue;
    int number = character++;
    if (!Enemy(i)) continue;
    const Human& e = Humans[i];
    std::vector<Spot> own{Spot{e.x, e.y, e.z}};
    if (!SeenBy(own, start.x, start.y, start.z) && !SeenBy(Routes[i], start.x, start.y, start.z))
      continue;
    bool routeSeen = SeenBy(Routes[i], start.x, start.y, start.z);
    auto unseen = [&](const Spot& s) {
      std::vector<Spot> one{s};
      return std::hypot(s.x - start.x, s.z - start.z) >= 15.0f && Free(s, 1.5f) &&
             !SeenBy(one, start.x, start.y, start.z);
    };
    auto face = [&](const Spot& s, float* yaw) {
      *yaw = std::atan2(start.x - s.x, start.z - s.z);
      return true;
    };
    for (size_t t = 0; t < Taken.size(); t++)
      if (Taken[t].x == e.x && Taken[t].z == e.z && Taken[t].y == e.y) {
        Taken.erase(Taken.begin() + static_cast<long>(t));
        break;
      }
    if (FindSpot(Spot{e.x, e.y, e.z}, 0.0f, unseen, face, &found, &yawDeg)) {
      Taken.push_back(found);
      std::printf("    character %d -> at %g %g level %g face %d (moved %.1f)%s\n", number,
                  Round1(found.x), Round1(found.z), Round1(found.y), yawDeg,
                  std::hypot(found.x - e.x, found.z - e.z), routeSeen ? ", its route dropped" : "");
      std::printf("EDIT %d %d %g %g %g %d %d\n", row, number, Round1(found.x), Round1(found.z),
                  Round1(found.y), yawDeg, routeSeen ? 1 : 0);
    } else {
      std::printf("    character %d: no spot\n", number);
      failed = 1;
    }
  }
  return failed;
}

// How far the eyes see along a heading, up to `most`.
float OpenAhead(const Human& p, float yaw, float most) {
  Vec3 eye{p.x, p.y + Eye, p.z}, far{p.x + most * std::sin(yaw), p.y + Eye, p.z + most * std::cos(yaw)};
  Vec3 hit;
  if (RayFirstFace(eye, far, &hit) < 0) return most;
  return std::hypot(hit.x - p.x, hit.z - p.z);
}

// The player's start turned to look into the open: of the headings with
// room behind, those that see nearly as far as the best one, the nearest to
// the way the mission faces it now.
int FaceOpen(int row) {
  if (!LoadBriefedRow(row, 1)) return 2;
  const Human& p = Humans[PlayerIndex];
  constexpr float Most = 25.0f;
  float open[72], best = 0;
  for (int k = 0; k < 72; k++) {
    float yaw = static_cast<float>(k) * 5.0f * Pi / 180;
    // The view is about 60 degrees wide: count the middle and both edges.
    open[k] = 0;
    if (BackAndFrontClear(p.x, p.y, p.z, yaw))
      open[k] = (2 * OpenAhead(p, yaw, Most) + OpenAhead(p, yaw - 0.35f, Most) + OpenAhead(p, yaw + 0.35f, Most)) / 4;
    best = std::fmax(best, open[k]);
  }
  float now = p.yaw;
  int pick = -1;
  float pickTurn = 1e9f;
  for (int k = 0; k < 72; k++) {
    if (open[k] < 0.8f * best) continue;
    float yaw = static_cast<float>(k) * 5.0f * Pi / 180;
    float turn = std::fabs(std::remainder(yaw - now, 2 * Pi));
    if (turn < pickTurn) pickTurn = turn, pick = k;
  }
  float nowOpen = (2 * OpenAhead(p, now, Most) + OpenAhead(p, now - 0.35f, Most) + OpenAhead(p, now + 0.35f, Most)) / 4;
  std::printf("%3d %s%s: facing %.0f sees %.1f; best %.1f", row, MissionCatalogue[row].mapDir + 7,
              MissionCatalogue[row].pointName, now * 180 / Pi, nowOpen, best);
  if (pick < 0 || nowOpen >= 0.8f * best || pickTurn < 0.05f) {
    std::printf(" -> keep\n");
    return 0;
  }
  std::printf(" -> face %d\n", pick * 5);
  std::printf("EDIT %d 0 %g %g %g %d 0\n", row, Round1(p.x), Round1(p.z), Round1(p.y), pick * 5);
  return 0;
}

}  // namespace

int RunFacing(int firstRow, int lastRow) {
  if (!SetUpSurveyGame()) return 2;
  for (int row = firstRow; row <= lastRow; row++)
    if (FaceOpen(row) == 2) return 2;
  return 0;
}

int RunPlacement(int firstRow, int lastRow, bool defence) {
  if (!SetUpSurveyGame()) return 2;
  int failed = 0;
  for (int row = firstRow; row <= lastRow; row++) {
    int r = PlaceRow(row, defence);
    if (r == 2) return 2;
    failed += r;
    std::fflush(stdout);
  }
  return failed ? 1 : 0;
}
