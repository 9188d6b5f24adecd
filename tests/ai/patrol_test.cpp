// Patrol: the path point behaviours, forks, following, the way back to the
// post, hopping, getting unstuck, and what ends a patrol.
#include "ai_fixture.h"

namespace {

using Patrol = AiTest;

// Degrees to radians, so the cases can state bearings in degrees while the points are placed with
// sin and cos.
constexpr float Deg = 0.017453289f;

// Head, release and (with no path) nothing else before the jump draw.
constexpr int JumpDraw = 10;
// Zero-based index into one pass's draws, right after the jump draw. Both indexes hold only with
// no path and no post to go back to: a fork and the way back spend draw 10 themselves.
constexpr int UnstickDraw = 11;

TEST_F(Patrol, OnAWalkToPointTheNextPointIsTakenAtOnce) {
  const int a = AddPath(0.3f, 0.2f, 0, 1);
  AddPath(5.0f, 0.0f, 0, 0);
  Place(0, 0, 0).pathPoint = static_cast<int16_t>(a);
  // A leftover count, to show that moving on to the next point also clears the timer.
  PointTimer[0] = 12;
  Pass();
  EXPECT_EQ(Humans[0].pathPoint, 1);
  EXPECT_EQ(PointTimer[0], 0);
  Humans[0].control = 0;
  Pass();  // and turns toward it (to the right) in the next
  EXPECT_TRUE(Has(0, ControlTurnRight));
  EXPECT_FALSE(Has(0, ControlTurnLeft | ControlWalk));
}

// The way to a point: the whole word is cleared, then turn and walk or run.
TEST_F(Patrol, TheWayToAPointDependsOnItsBehaviour) {
  struct Case {
    int what;
    float bearingDeg;
    uint16_t want;
  };
  // The cases bracket how far off a point may lie before the character stops and only turns.
  // Behaviour 0 still walks at 5 degrees but not at 7, behaviour 1 still runs at 45 but not at 55,
  // and behaviour 2 walks at 3 but not at 5.
  const Case cases[] = {
      {0, 5.0f, ControlTurnRight | ControlWalk},  {0, 7.0f, ControlTurnRight},
      {0, -5.0f, ControlTurnLeft | ControlWalk},  {0, 0.3f, ControlWalk},  // inside the dead band
      {1, 45.0f, ControlTurnRight | ControlForward}, {1, -55.0f, ControlTurnLeft},
      {2, 3.0f, ControlTurnRight | ControlWalk},  {2, 5.0f, ControlTurnRight},
      {4, -3.5f, ControlTurnLeft | ControlWalk},  {5, 4.5f, ControlTurnRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "p2 " << c.what << " at " << c.bearingDeg);
    // Empties the table so that the new point gets index 0 again, which pathPoint relies on.
    MapPointCount = 0;
    const float b = c.bearingDeg * Deg;
    // Bearing 0 is straight ahead along +z and a positive one lies to the right, hence sin for x
    // and cos for z.
    AddPath(10.0f * std::sin(b), 10.0f * std::cos(b), c.what, 0);
    Human& h = Place(0, 0, 0);
    h.pathPoint = 0;
    // Stale bits that no case expects; the exact comparison below fails if either survives the
    // pass.
    h.control = ControlFire | ControlBackward;
    AiMode[0] = AiPatrol;
    Pass();
    EXPECT_EQ(h.control, c.want);
  }
}

TEST_F(Patrol, AStandPointIsNeverLeftUntilAScriptMakesItAWalkPoint) {
  AddPath(0, 0, 2, 1, 1.0f);
  AddPath(0, 8, 0, 1);
  Place(0, 0.1f, 0).pathPoint = 0;
  for (int f = 0; f < 600; f++) {
    Pass();
    ASSERT_EQ(Humans[0].pathPoint, 0);
    ASSERT_EQ(AiMode[0], AiPatrol);
  }
  // p2 holds the point's behaviour. The character already stands within reach, so as a walk point
  // it is passed in the very next pass.
  MapPoints[0].p2 = 0;
  Pass();
  EXPECT_EQ(Humans[0].pathPoint, 1);
}

TEST_F(Patrol, AGuardMovesOnOnlyAfterAnAlarm) {
  AddPath(0, 0, 4, 1);
  AddPath(0, 8, 0, 1);
  Place(0, 0, 0).pathPoint = 0;
  // Well beyond the 166 passes of a wait point, so time alone does not release a guard.
  Pass(300);
  EXPECT_EQ(Humans[0].pathPoint, 0);
  // The alerted pass only marks the point by setting its timer to 1. The next patrol pass finds
  // the mark, moves on and clears it.
  AiMode[0] = AiAlert;
  Pass();
  EXPECT_EQ(PointTimer[0], 1);
  EXPECT_EQ(Humans[0].pathPoint, 0);  // not while alerted
  AiMode[0] = AiPatrol;
  Humans[0].hitFrom = NoHitFrom;
  Pass();
  EXPECT_EQ(Humans[0].pathPoint, 1);
  EXPECT_EQ(PointTimer[0], 0);
}

TEST_F(Patrol, AWaitPointHoldsFor166PassesFacingItsAngle) {
  AddPath(0, 0, 5, 1, 1.0f);
  AddPath(0, 8, 0, 1);
  Human& h = Place(0, 0.2f, 0);
  h.pathPoint = 0;
  // Passes 1 to 165 count the timer up to 165; pass 166 takes the next point and zeroes it. The
  // control word is cleared each time so that the turn seen comes from that pass.
  for (int f = 0; f < 165; f++) {
    h.control = 0;
    Pass();
    ASSERT_EQ(h.pathPoint, 0) << f;
    ASSERT_TRUE(Has(0, ControlTurnRight));  // the angle lies to the right
  }
  EXPECT_EQ(PointTimer[0], 165);
  Pass();
  EXPECT_EQ(h.pathPoint, 1);
  EXPECT_EQ(PointTimer[0], 0);
  // Facing the angle within the dead band: no turn.
  MapPointCount = 0;
  // 0.04 radians is about 2.3 degrees. The table was emptied, so this is point 0 and pathPoint,
  // which had gone on to 1, must be set back.
  AddPath(0, 0, 5, 0, 0.04f);
  h.pathPoint = 0;
  h.control = 0;
  Pass();
  EXPECT_FALSE(Has(0, ControlTurnLeft) || Has(0, ControlTurnRight));
}

TEST_F(Patrol, AFirePointIsShotAtWithTheLauncher) {
  // The point straight ahead at eye height: the aim is exact.
  AddPath(0, 10, 6, 1);
  MapPoints[0].y = 1.9f;
  AddPath(0, 20, 0, 1);
  struct Case {
    const char* what;
    int current, other;
    uint16_t want;
    int nextPoint;
  };
  // With the launcher in hand it fires and moves on. With the launcher in the other slot it asks
  // for the change and keeps the point, so that the shot can follow. With none it moves on without
  // shooting.
  const Case cases[] = {
      {"launcher in hand", WeaponLauncher, 1, ControlFire, 1},
      {"launcher in the other hand", 1, WeaponLauncher, ControlChangeWeapon, 0},
      {"no launcher", 1, 3, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Human& h = Place(0, 0, 0);
    h.pitch = 0.0f;
    // Slot 1 is the one in hand here, slot 0 the other.
    h.weapon[1] = static_cast<int8_t>(c.current);
    h.weapon[0] = static_cast<int8_t>(c.other);
    h.magazine[1] = 1;
    h.pathPoint = 0;
    h.control = ControlWalk | ControlTurnLeft;
    Pass();
    EXPECT_EQ(h.pathPoint, c.nextPoint);
    // Small aim corrections are masked out, but the stale walk bit is not: it must be gone.
    EXPECT_EQ(h.control & ~(ControlLookUp | ControlLookDown | ControlTurnLeft | ControlTurnRight), c.want);
  }
}

TEST_F(Patrol, AFireAtPointOffTheAimTurnsAndRaisesTheView) {
  // The point lies about 17 degrees to the right and above the eye, so the pass only corrects the
  // aim: no shot, and the point is kept until one is fired.
  AddPath(3, 10, 6, 1);
  MapPoints[0].y = 4.0f;
  AddPath(0, 20, 0, 1);
  Human& h = Place(0, 0, 0);
  h.weapon[1] = WeaponLauncher;
  h.pathPoint = 0;
  Pass();
  EXPECT_EQ(h.control, ControlTurnRight | ControlLookUp);
  EXPECT_EQ(h.pathPoint, 0);
}

TEST_F(Patrol, AForkTakesEitherBranchByOneDraw) {
  // The fork takes index 0 and names points 1 and 2. Each of those is a stand point linked to
  // itself, so the branch taken stays readable in pathPoint.
  AddPoint(PointFork, 1, 2, 0);
  AddPath(0, 10, 2, 1);
  AddPath(0, -10, 2, 2);
  for (int branch = 0; branch < 2; branch++) {
    // Draw 10 decides: even takes the first branch, odd the second.
    FindSeed(11, [&](const std::vector<int>& r) { return (r[10] % 2 == 0) == (branch == 0); });
    Human& h = Place(0, 0, 0);
    h.pathPoint = 0;
    PointTimer[0] = 5;
    Pass();
    EXPECT_EQ(h.pathPoint, branch == 0 ? 1 : 2);
    EXPECT_EQ(PointTimer[0], 0);
  }
}

TEST_F(Patrol, AFollowerRunsWalksAndStopsBehindItsLeader) {
  const int leaderPoint = AddPoint(PointCharacter, 0, 0, 5);  // created character 5
  // For a follow point the link names the character point, whose p4 in turn names the character to
  // follow.
  AddPath(0, 0, 3, leaderPoint);
  struct Case {
    float distance;
    uint16_t moving;
  };
  // Running gives way to walking somewhere between 6 and 2 units, and walking to standing between
  // 2 and 1.5.
  for (const Case c : {Case{6.0f, ControlForward}, Case{2.0f, ControlWalk}, Case{1.5f, 0}}) {
    SCOPED_TRACE(c.distance);
    Place(5, 0, c.distance, 0.0f, 1);
    Human& h = Place(0, 0, 0);
    h.pathPoint = 1;
    Pass();
    EXPECT_EQ(h.control & (ControlForward | ControlWalk), c.moving);
  }
  // A follow point whose character point created nobody gives no follow.
  MapPoints[leaderPoint].p4 = 120;
  Human& h = Place(0, 0, 0);
  h.pathPoint = 1;
  Pass();
  EXPECT_EQ(h.control & (ControlForward | ControlWalk), 0);
}

TEST_F(Patrol, AFollowerSidestepsSomethingInTheWay) {
  LoadMap({Floor(), Box(-0.6f, 0, 0.3f, 0.1f, 2, 0.8f)});  // blocks ahead and ahead-left
  const int leaderPoint = AddPoint(PointCharacter, 0, 0, 5);
  AddPath(0, 0, 3, leaderPoint);
  Place(5, 0, 6);
  Human& h = Place(0, 0, 0);
  h.pathPoint = 1;
  Pass();
  EXPECT_TRUE(Has(0, ControlForward | ControlStrafeRight));
  LoadMap({Floor(), Box(-0.1f, 0, 0.3f, 0.6f, 2, 0.8f)});  // ahead and ahead-right
  h.control = 0;
  Pass();
  EXPECT_TRUE(Has(0, ControlForward | ControlStrafeLeft));
}

TEST_F(Patrol, AnInvalidPathReferenceMeansNoPath) {
  AddPoint(PointFork, 40, -3, 0);
  // The table holds one point, so 1 is the first index past its end; the others are negative or
  // far outside.
  for (int16_t p : {int16_t(-1), int16_t(1), int16_t(199), int16_t(-120)}) {
    Human& h = Place(0, 0, 0);
    h.pathPoint = p;
    h.control = ControlFire;
    Pass(20);
    EXPECT_EQ(AiMode[0], AiPatrol);
  }
  Human& h = Place(0, 0, 0);
  h.pathPoint = 0;  // the fork leads nowhere
  Pass(20);
  // The fork's link is taken over as it stands. The later passes treat 40 or -3 as no path, so the
  // value stays.
  EXPECT_TRUE(h.pathPoint == 40 || h.pathPoint == -3);
}

TEST_F(Patrol, LeavingPatrolSetsThePostAndAnAlarmOnTheWayBackExtendsTheTime) {
  Human& h = Place(0, 2, 3);
  MakeNoise(2, 2, 3, 5, NoiseEveryone);
  Pass();
  EXPECT_EQ(AiMode[0], AiAlert);
  EXPECT_EQ(PostTimer[0], 200);
  EXPECT_EQ(PostX[0], 2.0f);
  EXPECT_EQ(PostZ[0], 3.0f);
  // Back in patrol somewhere else, alarmed again before reaching the post.
  AiMode[0] = AiPatrol;
  // Moved away from the post, so the check on PostX shows that a second alarm keeps the old post.
  h.x = 10;
  MakeNoise(10, 2, 3, 5, NoiseEveryone);
  Pass();
  EXPECT_EQ(PostTimer[0], 332);  // 200 - 1 on the way + 133
  EXPECT_EQ(PostX[0], 2.0f);
  AiMode[0] = AiPatrol;
  MakeNoise(10, 2, 3, 5, NoiseEveryone);
  Pass();
  // The pass takes 332 down to 331. Another 133 would make 464, but the timer is held at 333.
  EXPECT_EQ(PostTimer[0], 333);
}

TEST_F(Patrol, TheWayBackToThePost) {
  Human& h = Place(0, 0, 0);
  PostTimer[0] = 50;
  PostX[0] = 0.0f;
  PostZ[0] = 10.0f;  // straight ahead
  h.control = ControlFire | ControlWalk;
  SeedRandom(FindSeed(11, [](const std::vector<int>& r) { return r[10] % 2 == 1; }));
  Pass();
  EXPECT_EQ(h.control, ControlForward);
  EXPECT_EQ(PostTimer[0], 49);
  // The post now lies about 27 degrees to the right, too far off to run while turning.
  PostX[0] = 5.0f;  // off to the right: turn first
  h.control = 0;
  Pass();
  EXPECT_EQ(h.control, ControlTurnRight);
  // About 0.22 from the post. Arriving ends the way back at once, where counting on would have
  // left 47.
  h.z = 9.8f;  // arrived
  h.x = 5.1f;
  Pass();
  EXPECT_EQ(PostTimer[0], 0);
}

TEST_F(Patrol, OnTheWayBackAWallToOneSideIsSteppedAwayFrom) {
  LoadMap({Floor(), Box(-1.0f, 0, 0, -0.2f, 2, 1.0f)});  // to the left ahead
  Place(0, 0, 0);
  PostTimer[0] = 50;
  PostX[0] = 0.0f;
  PostZ[0] = 10.0f;
  // An even draw 10 is needed for the side step; the test before takes an odd one.
  SeedRandom(FindSeed(11, [](const std::vector<int>& r) { return r[10] % 2 == 0; }));
  Pass();
  EXPECT_EQ(Humans[0].control, ControlForward | ControlStrafeRight);
}

TEST_F(Patrol, HopsOverSomethingLowButNotATallWall) {
  struct Case {
    float height;
    bool jumps;
  };
  for (const Case c : {Case{0.5f, true}, Case{1.1f, true}, Case{1.5f, false}}) {
    SCOPED_TRACE(c.height);
    LoadMap({Floor(), Box(-1, 0, 0.3f, 1, c.height, 1)});
    // A hop needs draw 10 to be a multiple of 16. Draw 11 must not be a multiple of 28, for
    // getting unstuck can set the jump bit too and would blur the result.
    SeedRandom(FindSeed(12, [](const std::vector<int>& r) {
      return r[JumpDraw] % 16 == 0 && r[2] % 12 != 0 && r[UnstickDraw] % 28 != 0;
    }));
    Human& h = Place(0, 0, 0);
    h.control = ControlForward;
    Pass();
    EXPECT_EQ(Has(0, ControlJump), c.jumps);
  }
}

TEST_F(Patrol, PushingButNotMovingGetsUnstuck) {
  SeedRandom(FindSeed(20, [](const std::vector<int>& r) {
    return r[2] % 12 != 0 && r[JumpDraw] % 16 != 0 && r[UnstickDraw] % 28 == 0;
  }));
  // Must come after seeding and before the pass, so that these are the same draws the pass will
  // use.
  const std::vector<int> r = PeekDraws(20);
  Human& h = Place(0, 0, 0);
  h.control = ControlForward;
  h.vz = 0.05f;
  LastX[0] = 0.0f;
  LastY[0] = 0.0f;
  // The speed says 0.05 a pass but the position changed by only 0.004, which counts as stuck.
  // Below, LastZ of -0.05 makes the distance match the speed.
  LastZ[0] = 0.004f;
  Pass();
  int k = UnstickDraw + 1;
  uint16_t want = 0;
  if (r[k++] % 2 == 0) want |= ControlBackward;
  // The side is drawn only if a sidestep was chosen, so later draws shift. With r[13] even, r[14]
  // picks the side and the jump uses r[15]; with r[13] odd, the jump uses r[14].
  if (r[k++] % 2 == 0) want |= r[k++] % 2 == 0 ? ControlStrafeLeft : ControlStrafeRight;
  if (r[k++] % 3 == 0) want |= ControlJump;
  want |= r[k++] % 2 == 0 ? ControlTurnLeft : ControlTurnRight;
  // Forward and walk are in the mask but never in want, so the pass must also drop the push that
  // got stuck.
  const uint16_t moves = ControlForward | ControlWalk | ControlBackward | ControlStrafeLeft |
                         ControlStrafeRight | ControlJump | ControlTurnLeft | ControlTurnRight;
  EXPECT_EQ(h.control & moves, want);
  // Moving freely: nothing happens.
  SeedRandom(FindSeed(20, [](const std::vector<int>& r2) {
    return r2[2] % 12 != 0 && r2[JumpDraw] % 16 != 0 && r2[UnstickDraw] % 28 == 0;
  }));
  h.control = ControlForward;
  LastZ[0] = -0.05f;
  Pass();
  EXPECT_TRUE(Has(0, ControlForward));
}

TEST_F(Patrol, AFallenTeamMateCloseInFrontAlarms) {
  // Draws 0 to 11 run up to the unstick draw and the looks take 12 to 27, so this is index 28.
  constexpr int DeadMateDraw = 1 + 9 + 1 + 1 + 16;  // skill 3 takes 16 looks first
  struct Case {
    const char* what;
    float x, z;
    int team;
    bool alarms;
  };
  const Case cases[] = {
      {"in front", 0.5f, 1.5f, 1, true},
      {"of another team", 0.5f, 1.5f, 2, false},
      {"too far", 0.0f, 2.3f, 1, false},
      {"behind", 0.0f, -1.0f, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(37, c.x, c.z, 0.0f, c.team).state = HumanDead;
    Human& h = Place(0, 0, 0);
    h.control = ControlWalk;
    AiMode[0] = AiPatrol;
    SeedRandom(FindSeed(DeadMateDraw + 1, [](const std::vector<int>& r) {
      // One pass checks one drawn slot out of 96, so the draw has to land on 37, where the body
      // lies.
      return r[DeadMateDraw] % 96 == 37 && r[0] % 3 != 0;
    }));
    Pass();
    EXPECT_EQ(AiMode[0] == AiAlert, c.alarms);
    if (c.alarms) {
      EXPECT_FALSE(Has(0, ControlWalk));
    }
  }
}

}  // namespace
