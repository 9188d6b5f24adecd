// The seventeen staged block maps: within the block limit, every block a
// proper convex solid as the collision queries need, each with a look of its
// own, and the opening's camera looking at its fight.
#include <cmath>
#include <map>
#include <set>

#include "core/game.h"
#include "combat/human.h"
#include "world/blockmap.h"
#include "world/collision.h"
#include "world/points.h"
#include "world_fixture.h"

using namespace world;

namespace {

std::set<std::string> MapFolders() {
  std::set<std::string> out;
  for (int row = 0; row < MissionCount; row++) out.insert(MapFolder(row));
  return out;
}

void LoadStagedMap(const std::string& folder) {
  std::string bytes;
  ASSERT_TRUE(ReadFile(Stage() + "/data/" + folder + "/temp.bd1", bytes)) << folder;
  ASSERT_GE(bytes.size(), static_cast<size_t>(BlockFileHeaderSize));
  int count = static_cast<uint8_t>(bytes[310]) | static_cast<uint8_t>(bytes[311]) << 8;
  EXPECT_LE(count, MaxBlocks);
  EXPECT_EQ(bytes.size(), BlockFileHeaderSize + count * sizeof(Block)) << "nothing after the blocks";
  ReadBlockBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  PrepareBlockMapData();
  EXPECT_EQ(BlockCount, count);
}

// Whether a point is in view of a camera (the game's 65 degrees by 4:3) with
// nothing in between.
bool InView(float ex, float ey, float ez, float yaw, float pitch, float x, float y, float z) {
  float dx = x - ex, dy = y - ey, dz = z - ez;
  float flat = std::hypot(dx, dz);
  float turn = std::remainder(std::atan2(dx, dz) - yaw, 2 * 3.14159265f);
  float rise = std::atan2(dy, flat) - pitch;
  if (std::fabs(turn) > 0.70f || std::fabs(rise) > 0.56f) return false;
  return !SegmentBlocked({ex, ey, ez}, {x, y, z});
}

}  // namespace

TEST(StagedMaps, EveryBlockIsAConvexSolidWithItsFacesTurnedOut) {
  for (const std::string& folder : MapFolders()) {
    SCOPED_TRACE(folder);
    LoadStagedMap(folder);
    EXPECT_GT(BlockCount, 30) << "a map worth walking has some blocks";
    for (int b = 0; b < BlockCount; b++) {
      Vec3 c{0, 0, 0};
      for (int k = 0; k < 8; k++)
        c.x += Blocks[b].x[k] * 0.0125f, c.y += Blocks[b].y[k] * 0.0125f, c.z += Blocks[b].z[k] * 0.0125f;
      // A point just inside the middle is inside the block by the game's own test.
      EXPECT_TRUE(PointInBlock(b, c)) << "block " << b;
      for (int f = 0; f < 6; f++) {
        Vec3 n = FaceNormals[b][f], fc = FaceCentres[b][f];
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-3f) << "block " << b << " face " << f;
        EXPECT_GT(n.x * (fc.x - c.x) + n.y * (fc.y - c.y) + n.z * (fc.z - c.z), 0) << "block " << b;
        EXPECT_GE(Blocks[b].texture[f], 0);
        EXPECT_LT(Blocks[b].texture[f], MapTextureCount);
      }
    }
  }
}

TEST(StagedMaps, EachMapHasALookOfItsOwn) {
  std::map<std::set<std::string>, std::string> seen;
  for (const std::string& folder : MapFolders()) {
    SCOPED_TRACE(folder);
    LoadStagedMap(folder);
    std::set<std::string> used;
    for (int t = 0; t < MapTextureCount; t++) {
      if (FacesPerTexture[t] == 0) continue;
      char name[TextureNameSize + 1];
      TextureName(t, name);
      used.insert(name);
      EXPECT_TRUE(Exists(Stage() + "/data/" + folder + "/" + name)) << name;
    }
    EXPECT_GE(used.size(), 4u) << "more than a couple of surfaces";
    auto it = seen.find(used);
    EXPECT_TRUE(it == seen.end()) << "the same surfaces as " << (it == seen.end() ? "" : it->second);
    seen[used] = folder;
  }
}

class OpeningView : public StagedMissions {};

TEST_F(OpeningView, TheOpeningCameraLooksAtTheFightAllTheWay) {
  Load(OpeningMission);
  // Where the opening's camera starts, and where its drift leaves it.
  const float start[5] = {-0.5f, 5.8f, 2.9f, -2.0245814f, 0.20943947f};
  const float end[5] = {-0.5f, 3.8f, 6.1f, -2.0245814f - 79 * 0.01570796f, 0.20943947f - 79 * 0.010471974f};
  for (const float* cam : {start, end}) EXPECT_FALSE(PointInBlocks(cam[0], cam[1], cam[2])) << "eye in a block";
  // At the start, fighters on both sides are in view.
  int seen[2] = {0, 0};
  for (const Human& h : Humans)
    if (h.state != 0 && InView(start[0], start[1], start[2], start[3], start[4], h.x, h.y + 1.2f, h.z))
      seen[h.team == 0 ? 0 : 1]++;
  EXPECT_GE(seen[0], 2);
  EXPECT_GE(seen[1], 2);
  // At the end, the posts both sides hold in the alley are in view.
  int posts[2] = {0, 0};
  for (int c = 0; c < MaxHumans; c++) {
    const Human& h = Humans[c];
    if (h.state == 0) continue;
    for (int p = h.pathPoint, steps = 0; PointValid(p) && steps < 8; steps++) {
      const MapPoint& m = MapPoints[p];
      if (m.type == PointPath && m.p2 == 4) {
        if (InView(end[0], end[1], end[2], end[3], end[4], m.x, m.y + 1.2f, m.z)) posts[h.team == 0 ? 0 : 1]++;
        break;
      }
      if (m.type != PointPath || m.p3 == p) break;
      p = m.p3;
    }
  }
  EXPECT_GE(posts[0], 2);
  EXPECT_GE(posts[1], 2);
}
