// Every catalogue row loads from the staged tree and puts every character,
// article and weapon on the ground inside the map, and every path and script
// point where a character can stand.
#include <cmath>

#include "core/game.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/collision.h"
#include "world/points.h"
#include "world_fixture.h"

using namespace world;

namespace {

bool Inside(const float lo[3], const float hi[3], float x, float y, float z) {
  return x > lo[0] && x < hi[0] && y > lo[1] && y < hi[1] && z > lo[2] && z < hi[2];
}

}  // namespace

class CatalogueMissions : public StagedMissions {};

TEST_F(CatalogueMissions, EveryRowLoadsWithItsPlayerAndItsPeople) {
  for (int row = 0; row < MissionCount; row++) {
    SCOPED_TRACE(row);
    Load(row);
    ASSERT_EQ(Running, 1) << "a file of the row did not open";
    EXPECT_GT(BlockCount, 0);
    EXPECT_LE(BlockCount, MaxBlocks);
    EXPECT_GT(MapPointCount, 0);
    ASSERT_GE(PlayerIndex, 0);
    ASSERT_LT(PlayerIndex, MaxHumans);
    EXPECT_EQ(Humans[PlayerIndex].state, 2);
    int others = 0;
    for (int i = 0; i < MaxHumans; i++)
      others += Humans[i].state != 0 && Humans[i].team != Humans[PlayerIndex].team;
    // Something on the other side: without it a mission ends before it starts.
    EXPECT_GT(others, 0);
  }
}

TEST_F(CatalogueMissions, CharactersArticlesAndWeaponsStandOnTheGround) {
  for (int row = 0; row < MissionCount; row++) {
    SCOPED_TRACE(row);
    Load(row);
    float lo[3], hi[3];
    MapBounds(lo, hi);
    for (int i = 0; i < MaxHumans; i++) {
      const Human& h = Humans[i];
      if (h.state == 0) continue;
      SCOPED_TRACE(i);
      EXPECT_TRUE(Inside(lo, hi, h.x, h.y, h.z));
      EXPECT_TRUE(CanStand(h.x, h.y, h.z)) << h.x << " " << h.y << " " << h.z;
    }
    for (int a = 0; a < MaxArticles; a++) {
      const Article& art = Articles[a];
      if (art.durability <= 0) continue;
      SCOPED_TRACE(a);
      float feet = art.y - ArticleKind[art.kind].size * 0.01f;
      EXPECT_TRUE(Inside(lo, hi, art.x, art.y, art.z));
      EXPECT_TRUE(PointInBlocks(art.x, feet - 0.03f, art.z)) << "nothing under the article";
      EXPECT_FALSE(PointInBlocks(art.x, feet + 0.05f, art.z)) << "the article is inside a block";
    }
    // Weapons on the ground lie where they are put: they land within a few frames.
    for (int f = 0; f < 20; f++) UpdatePickups();
    for (int p = 0; p < MaxPickups; p++) {
      const Pickup& w = Pickups[p];
      if (w.weapon == 0) continue;
      SCOPED_TRACE(p);
      EXPECT_EQ(w.falling, 0);
      EXPECT_TRUE(Inside(lo, hi, w.x, w.y, w.z));
      EXPECT_TRUE(PointInBlocks(w.x, w.y - 0.1f, w.z));
    }
  }
}

TEST_F(CatalogueMissions, PathAndScriptPointsAreWhereACharacterCanStand) {
  for (int row = 0; row < MissionCount; row++) {
    SCOPED_TRACE(row);
    Load(row);
    for (int i = 0; i < MapPointCount; i++) {
      const MapPoint& p = MapPoints[i];
      bool path = p.type == PointPath || p.type == PointFork;
      bool script = p.type >= PointSuccess && p.type <= PointJoinTeam;
      if (!path && !script) continue;
      SCOPED_TRACE(i);
      EXPECT_TRUE(CanStand(p.x, p.y + 0.01f, p.z)) << p.x << " " << p.y << " " << p.z;
    }
  }
}
