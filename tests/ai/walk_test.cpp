// The AI and the real character motion together: a patrol walks its path
// round and round, and an alarmed guard walks back to its post.
#include "ai_fixture.h"
#include "combat/motion.h"
#include "world/briefing.h"

namespace {

class AiWalk : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    ExtraWallProbes = 0;
    std::memset(SlideTimer, 0, sizeof SlideTimer);
  }
  static void Frames(int n) {
    for (int f = 0; f < n; f++) {
      UpdateAi(1);
      UpdateHumans();
    }
  }
};

TEST_F(AiWalk, APatrolWalksItsLoop) {
  LoadMap({Floor(), Box(3, 0, 3, 5, 2, 5)});
  AddPath(0, 0, 0, 1);
  AddPath(0, 8, 1, 2);   // run to
  AddPath(8, 8, 0, 0);
  Human& h = Place(0, -2, -1, 1.5f);
  h.pathPoint = 0;
  int changes = 0, last = 0;
  bool visited[3] = {};
  for (int f = 0; f < 3000; f++) {
    Frames(1);
    if (h.pathPoint != last) {
      changes++;
      const MapPoint& p = MapPoints[last];
      EXPECT_LT(std::hypot(h.x - p.x, h.z - p.z), 0.5f);
      visited[last] = true;
      last = h.pathPoint;
    }
    ASSERT_FALSE(PointInBlocks(h.x, h.y + 1.0f, h.z));
  }
  EXPECT_TRUE(visited[0] && visited[1] && visited[2]);
  EXPECT_GE(changes, 6);  // at least twice round
  EXPECT_EQ(AiMode[0], AiPatrol);
}

TEST_F(AiWalk, AnAlarmedGuardReturnsToItsPostAndItsPoint) {
  AddPath(2, 2, 2, 0, 0.0f);  // stand here for ever
  Human& h = Place(0, 2, 2);
  h.pathPoint = 0;
  Frames(10);
  MakeNoise(2, 2, 2, 5, NoiseEveryone);
  Frames(1);
  ASSERT_EQ(AiMode[0], AiAlert);
  EXPECT_EQ(PostTimer[0], 200);
  // Knocked away while searching.
  h.x = 7;
  h.z = -2;
  int f = 0;
  while (AiMode[0] != AiPatrol && f < 400) {
    Frames(1);
    f++;
  }
  ASSERT_EQ(AiMode[0], AiPatrol);
  Frames(400);
  EXPECT_EQ(PostTimer[0], 0);
  EXPECT_LT(std::hypot(h.x - 2.0f, h.z - 2.0f), 0.6f);
  EXPECT_EQ(h.pathPoint, 0);
}

}  // namespace
