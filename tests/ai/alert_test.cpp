// Hearing noises, and the Alert mode: turning toward a hit, searching,
// releasing a guard, going back to following and calming down.
#include "ai_fixture.h"

namespace {

using Alert = AiTest;

// The noise sits level with the eye, 1.0 + 1.9 = 2.9 up, so the sideways distance is the whole
// gap; a distance equal to the radius, 3.0 against 3.0, still counts as heard.
TEST_F(Alert, WhoHearsWhichNoise) {
  struct Case {
    const char* what;
    float distance;  // from the eye, straight to the side
    float radius;
    int source;
    bool heard;
  };
  const Case cases[] = {
      {"inside the radius", 2.0f, 3.0f, 3, true},
      {"exactly at the radius", 3.0f, 3.0f, 3, true},
      {"just beyond it", 3.1f, 3.0f, 3, false},
      {"its own team's footsteps", 1.0f, 10.0f, 2, false},  // team 1 posts source 2
      {"a bullet", 1.0f, 10.0f, NoiseEveryone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Human& h = Place(0, 4, 4, 0.0f, 1);
    h.y = 1.0f;
    // Place leaves AiMode alone, so without this the Alert from one case would carry into the
    // next.
    AiMode[0] = AiPatrol;
    MakeNoise(4 + c.distance, 1.0f + 1.9f, 4, c.radius, c.source);
    Pass();
    EXPECT_EQ(AiMode[0] == AiAlert, c.heard);
  }
}

TEST_F(Alert, AnotherTeamHearsTheFootsteps) {
  Place(0, 0, 0, 0.0f, 1);
  Place(1, 1, 0, 0.0f, 2);
  MakeNoise(0, 0, 0, 5, NoiseSourceOf(1));
  Pass();
  EXPECT_EQ(AiMode[0], AiPatrol);
  EXPECT_EQ(AiMode[1], AiAlert);
}

// The character turns by the bits it is given; the test turns it as motion would.
TEST_F(Alert, AHitFromBehindIsFacedThenTheCharacterCalmsDown) {
  Human& h = Place(0, 0, 0);
  h.hitFrom = 180;
  AiMode[0] = AiAlert;
  int frames = 0;
  while (h.hitFrom != NoHitFrom && frames < 400) {
    // Turn bits left from an earlier pass would move yaw again, so they are cleared and each step
    // follows from this pass alone.
    h.control &= static_cast<uint16_t>(~(ControlTurnLeft | ControlTurnRight));
    Pass();
    ASSERT_EQ(AiMode[0], AiAlert);
    if (Has(0, ControlTurnLeft)) h.yaw -= 0.0125f;
    if (Has(0, ControlTurnRight)) h.yaw += 0.0125f;
    h.yaw = WrapAngle(h.yaw);
    frames++;
  }
  ASSERT_EQ(h.hitFrom, NoHitFrom);
  // The bits of the pass that clears hitFrom are still applied, so yaw may move one more 0.0125
  // step after coming within 0.035.
  EXPECT_LT(std::fabs(WrapAngle(3.141592f - h.yaw)), 0.035f + 0.0125f);
  EXPECT_EQ(AlertFrames[0], 1);  // the pass that ended the reaction counts
  int calm = 0;
  while (AiMode[0] == AiAlert && calm < 200) {
    Pass();
    calm++;
  }
  EXPECT_EQ(AiMode[0], AiPatrol);
  // One of the at most 160 frames was counted by the pass that ended the reaction, which leaves
  // 159.
  EXPECT_LE(calm, 159);
  EXPECT_EQ(AlertFrames[0], 0);
}

TEST_F(Alert, CalmingDownTakesSixtyToOneHundredAndSixtyFrames) {
  for (uint32_t seed : {3u, 17u, 123u, 999u, 2024u}) {
    Place(0, 0, 0);
    AiMode[0] = AiAlert;
    AlertFrames[0] = 0;
    SeedRandom(seed);
    int n = 0;
    while (AiMode[0] == AiAlert) {
      Pass();
      n++;
    }
    EXPECT_GE(n, 60);
    EXPECT_LE(n, 160);
  }
}

TEST_F(Alert, NoCalmingWhileAHitIsPending) {
  Human& h = Place(0, 0, 0);
  AiMode[0] = AiAlert;
  // 150 lies in the span of 60 to 160 where calming down can happen, so it is the pending hit that
  // holds the counter and the mode.
  AlertFrames[0] = 150;
  for (int f = 0; f < 30; f++) {
    // Renewing the hit and the yaw keeps the turn from ever being finished.
    h.hitFrom = 90;
    h.yaw = 0.0f;
    Pass();
  }
  EXPECT_EQ(AiMode[0], AiAlert);
  EXPECT_EQ(AlertFrames[0], 150);
}

TEST_F(Alert, TheWeaponIsRaisedLevel) {
  struct Case {
    float pitch;
    uint16_t want;
  };
  for (const Case c : {Case{-0.5f, ControlLookUp}, Case{0.2f, ControlLookDown}, Case{0.0f, 0}}) {
    Human& h = Place(0, 0, 0);
    h.pitch = c.pitch;
    AiMode[0] = AiAlert;
    Pass();
    EXPECT_EQ(h.control & (ControlLookUp | ControlLookDown), c.want) << c.pitch;
  }
}

TEST_F(Alert, AnUnarmedCharacterLooksDown) {
  Human& h = Place(0, 0, 0);
  h.weapon[1] = WeaponNone;
  h.magazine[1] = h.spare[1] = 0;
  h.pitch = -0.5f;
  AiMode[0] = AiAlert;
  Pass();
  EXPECT_TRUE(Has(0, ControlLookDown));
  EXPECT_FALSE(Has(0, ControlLookUp));
}

TEST_F(Alert, AFollowerWhoseLeaderWentOnFollowsAgain) {
  // Point 0 names slot 5 as the leader through its last field; path point 1, with action 3, refers
  // to it as its next.
  const int leaderPoint = AddPoint(PointCharacter, 0, 0, 5);
  AddPath(0, 0, 3, leaderPoint);
  for (float distance : {3.0f, 2.0f}) {
    Place(5, 0, distance, 0.0f, 1);
    Human& h = Place(0, 0, 0);
    h.pathPoint = 1;
    AiMode[0] = AiAlert;
    int n = 0;
    while (AiMode[0] == AiAlert && n < 30) {
      AlertFrames[0] = 0;  // keep calming down out of the picture
      Pass();
      n++;
    }
    // The leader at 3.0 is far enough to be followed again and the one at 2.0 is not, so the limit
    // lies between them.
    EXPECT_EQ(AiMode[0] == AiPatrol, distance > 2.5f) << distance;
  }
}

}  // namespace
