// The ways the computer-controlled characters are sent along can be walked
// by the motion rules: every path step to the next, and every character to
// its first step, over the ramps, stairs and doorways of its map.  A test
// character runs straight at the next point, as the AI steers, and must get
// there.
#include <cmath>
#include <set>
#include <utility>

#include "core/game.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "world/briefing.h"
#include "world/points.h"
#include "world_fixture.h"

using namespace world;

namespace {

// A step that leads on to a place (walk, run, stand, guard, wait).
bool Walked(int index) {
  if (!PointValid(index)) return false;
  const MapPoint& p = MapPoints[index];
  return p.type == PointPath && p.p2 >= 0 && p.p2 <= 5 && p.p2 != 3;
}

// Runs a lone character from a to b; the frames it took, or -1.
int RunBetween(float ax, float ay, float az, float bx, float by, float bz) {
  for (Human& h : Humans) h = Human{};
  PlayerIndex = -1;
  Human& h = Humans[0];
  h.x = ax, h.y = ay + 0.01f, h.z = az;
  h.state = 2, h.hp = 100, h.type = 9, h.slot = 1, h.hitFrom = -180;
  float dist = std::hypot(bx - ax, bz - az) + std::fabs(by - ay) * 2;
  int limit = 150 + static_cast<int>(dist * 25);
  for (int f = 0; f < limit; f++) {
    float dx = bx - h.x, dz = bz - h.z;
    if (std::hypot(dx, dz) < 0.5f && std::fabs(by - h.y) < 1.0f) return f;
    h.yaw = std::atan2(dx, dz);
    h.control = 0x10;  // run
    UpdateHumans();
    if (h.state != 2) return -1;
  }
  return -1;
}

}  // namespace

class CatalogueWalks : public StagedMissions {};

TEST_F(CatalogueWalks, EveryPathCanBeWalked) {
  int walked = 0;
  for (int row = 0; row < MissionCount; row++) {
    SCOPED_TRACE(row);
    Load(row);
    ExtraWallProbes = MissionCatalogue[row].extraProbes[0] != '0';
    std::set<std::pair<int, int>> legs;  // point index (or -1 - character) to point index
    for (int i = 0; i < MapPointCount; i++)
      if (Walked(i) && Walked(MapPoints[i].p3) && MapPoints[i].p3 != i) legs.insert({i, MapPoints[i].p3});
    struct Start {
      float x, y, z;
      int to;
    };
    std::vector<Start> starts;
    for (int c = 0; c < MaxHumans; c++)
      if (Humans[c].state != 0 && Walked(Humans[c].pathPoint))
        starts.push_back({Humans[c].x, Humans[c].y - 0.01f, Humans[c].z, Humans[c].pathPoint});
    for (const auto& leg : legs) {
      const MapPoint& a = MapPoints[leg.first];
      const MapPoint& b = MapPoints[leg.second];
      EXPECT_GE(RunBetween(a.x, a.y, a.z, b.x, b.y, b.z), 0)
          << "from point " << leg.first << " (" << a.x << ", " << a.y << ", " << a.z << ") to point "
          << leg.second << " (" << b.x << ", " << b.y << ", " << b.z << ")";
      walked++;
    }
    for (const Start& s : starts) {
      const MapPoint& b = MapPoints[s.to];
      EXPECT_GE(RunBetween(s.x, s.y, s.z, b.x, b.y, b.z), 0)
          << "from a character at (" << s.x << ", " << s.y << ", " << s.z << ") to point " << s.to;
      walked++;
    }
  }
  EXPECT_GT(walked, 500);
  ExtraWallProbes = 0;
}
