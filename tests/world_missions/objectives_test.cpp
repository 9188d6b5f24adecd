#include <gtest/gtest.h>

#include <cstring>

#include "combat/human.h"
#include "core/game.h"
#include "core/timed_messages.h"
#include "render/overlay.h"
#include "world/articles.h"
#include "world/objectives.h"
#include "world/points.h"

namespace {

// Builds the point table directly (world units, resolved indices) and runs
// the evaluation as the mission frame does.
struct ObjectivesTest : ::testing::Test {
  void SetUp() override {
    for (Human& h : Humans) h = Human{};
    ClearArticles();
    ClearTimedMessages();
    MapPointCount = 0;
    MissionResult = 0;
    MissionMessageLine = -1;
    for (int i = 0; i < ScriptCursorCount; i++) ScriptCursor[i] = -1;
    EvaluateMission(1);
    // The player (team 0) and one enemy (team 1), both alive.
    Human& p = Humans[0];
    p.state = HumanActive;
    p.team = 0;
    Human& e = Humans[1];
    e.state = HumanActive;
    e.team = 1;
    PlayerIndex = 0;
  }
  int Add(int type, int p2, int p3, float x = 0, float y = 0, float z = 0) {
    MapPoint& p = MapPoints[MapPointCount];
    p = MapPoint{x, y, z, 0, static_cast<int16_t>(type), static_cast<int16_t>(p2),
                 static_cast<int16_t>(p3), 0};
    return MapPointCount++;
  }
  // A character point whose character is number n.
  int Character(int n) {
    int i = Add(PointCharacter, 0, 0);
    MapPoints[i].p4 = static_cast<int16_t>(n);
    return i;
  }
  // One mission frame's evaluation, when the mission is still undecided.
  void Frame() {
    if (MissionResult == 0) EvaluateMission(0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
};

TEST_F(ObjectivesTest, PlayerDeadFailsAndNoEnemyLeftSucceeds) {
  Frame();
  EXPECT_EQ(MissionResult, 0);
  Humans[1].state = HumanDying;  // dying still counts as alive
  Frame();
  EXPECT_EQ(MissionResult, 0);
  Humans[1].state = HumanDead;
  Humans[2] = Humans[0];  // a team-mate does not keep the mission going
  Frame();
  EXPECT_EQ(MissionResult, 1);
  EXPECT_STREQ(TimedMessages[0].text, "objective complete");
  EXPECT_EQ(TimedMessages[0].blue, 0);

  SetUp();
  Humans[0].state = HumanDead;
  Humans[1].state = HumanDead;  // failure is tested first
  Frame();
  EXPECT_EQ(MissionResult, 2);
  EXPECT_STREQ(TimedMessages[0].text, "mission failure");
  EXPECT_EQ(TimedMessages[0].x, 110);
  EXPECT_EQ(TimedMessages[0].red, 255);
  EXPECT_EQ(TimedMessages[0].green, 20);
}

TEST_F(ObjectivesTest, SuccessAndFailurePoints) {
  ScriptCursor[1] = Add(PointSuccess, 0, 0);
  Frame();
  EXPECT_EQ(MissionResult, 1);
  EXPECT_EQ(TimedMessages[0].blue, 10);
  EXPECT_EQ(TimedMessages[0].x, 68);

  SetUp();
  ScriptCursor[2] = Add(PointFailure, 0, 0);
  Frame();
  EXPECT_EQ(MissionResult, 2);
}

TEST_F(ObjectivesTest, EveryWaitingPointGoesOnWhenItsConditionHolds) {
  // Each case: a chain "point -> success" whose point waits for something.
  struct Case {
    const char* name;
    void (*build)(ObjectivesTest&);  // makes the point the cursor's start
    void (*meet)();                  // makes its condition hold
  };
  static int target;  // index of the point under test
  Case cases[] = {
      {"12 dead",
       [](ObjectivesTest& t) { target = t.Add(PointWaitDead, t.Character(1), -1); },
       [] { Humans[1].state = HumanDead; Humans[3].state = HumanActive; Humans[3].team = 1; }},
      {"13 near",
       [](ObjectivesTest& t) { target = t.Add(PointWaitNear, t.Character(0), -1, 10, 0, 0); },
       [] { Humans[0].x = 7.6f; }},
      {"15 destroyed",
       [](ObjectivesTest& t) {
         Articles[4].durability = 5;
         int a = t.Add(PointArticle, 0, 0);
         MapPoints[a].p4 = 4;
         target = t.Add(PointWaitDestroyed, a, -1);
       },
       [] { Articles[4].durability = 0; }},
      {"16 case",
       [](ObjectivesTest& t) { target = t.Add(PointWaitCase, t.Character(0), -1, 0, 2, 0); },
       [] { Humans[0].weapon[1] = WeaponCase; }},
  };
  for (const Case& c : cases) {
    SetUp();
    c.build(*this);
    int success = Add(PointSuccess, 0, 0);
    MapPoints[target].p3 = static_cast<int16_t>(success);
    ScriptCursor[0] = target;
    Frames(3);
    EXPECT_EQ(ScriptCursor[0], target) << c.name << " went on too early";
    EXPECT_EQ(MissionResult, 0) << c.name;
    c.meet();
    Frame();
    EXPECT_EQ(ScriptCursor[0], success) << c.name;
    EXPECT_EQ(MissionResult, 0) << c.name << ": success takes effect in the next frame";
    Frame();
    EXPECT_EQ(MissionResult, 1) << c.name;
  }
}

TEST_F(ObjectivesTest, ActionPointsActAndGoOnAtOnce) {
  int path = Add(PointPath, 4, -1);
  int ch = Character(1);
  int sw = Add(PointSwitchPath, path, -1);
  int msg = Add(PointMessage, 5, -1);
  int join = Add(PointJoinTeam, ch, -1);
  int end = Add(PointFailure, 0, 0);
  MapPoints[sw].p3 = static_cast<int16_t>(msg);
  MapPoints[msg].p3 = static_cast<int16_t>(join);
  MapPoints[join].p3 = static_cast<int16_t>(end);
  ScriptCursor[0] = sw;
  Humans[2].state = HumanActive;  // another enemy keeps the mission going
  Humans[2].team = 1;
  Frame();
  EXPECT_EQ(MapPoints[path].p2, 0);
  EXPECT_EQ(MissionMessageLine, 5);
  EXPECT_EQ(MissionMessageTimer, 0);
  EXPECT_EQ(Humans[1].team, 0);
  EXPECT_EQ(ScriptCursor[0], end);  // 14, 18, 19 all in one frame
  EXPECT_EQ(MissionResult, 0);
  Frame();
  EXPECT_EQ(MissionResult, 2);
}

TEST_F(ObjectivesTest, ChainsPassSeveralPointsOnlyWhileTypesIncrease) {
  Humans[1].state = HumanDead;
  Humans[2].state = HumanActive;
  Humans[2].team = 1;
  // 12 -> 13 (both met): both pass in one frame.
  int c1 = Character(1), c0 = Character(0);
  int a12 = Add(PointWaitDead, c1, -1);
  int a13 = Add(PointWaitNear, c0, -1);
  int a18 = Add(PointMessage, 0, -1);
  MapPoints[a12].p3 = static_cast<int16_t>(a13);
  MapPoints[a13].p3 = static_cast<int16_t>(a18);
  // 13 -> 12 (both met): one point a frame.
  int b13 = Add(PointWaitNear, c0, -1);
  int b12 = Add(PointWaitDead, c1, -1);
  int b18 = Add(PointMessage, 1, -1);
  MapPoints[b13].p3 = static_cast<int16_t>(b12);
  MapPoints[b12].p3 = static_cast<int16_t>(b18);
  ScriptCursor[0] = a12;
  ScriptCursor[1] = b13;
  Frame();
  EXPECT_EQ(ScriptCursor[0], -1);  // through 12, 13 and 18; 18 names no point
  EXPECT_EQ(ScriptCursor[1], b12);
  Frame();
  EXPECT_EQ(ScriptCursor[1], -1);
  EXPECT_EQ(MissionMessageLine, 1);
}

TEST_F(ObjectivesTest, ThreeSecondWaitTakes99FramesThenShowsAndSucceeds) {
  EXPECT_EQ(WaitFrames(3), 99);
  int wait = Add(PointWaitTime, 3, -1);
  int msg = Add(PointMessage, 2, -1);
  int win = Add(PointSuccess, 0, 0);
  MapPoints[wait].p3 = static_cast<int16_t>(msg);
  MapPoints[msg].p3 = static_cast<int16_t>(win);
  ScriptCursor[2] = wait;
  Frames(98);
  EXPECT_EQ(ScriptCursor[2], wait);
  EXPECT_EQ(ScriptTimer[2], 98);
  EXPECT_EQ(MissionMessageLine, -1);
  Frame();  // the 99th
  EXPECT_EQ(ScriptCursor[2], win);
  EXPECT_EQ(ScriptTimer[2], 0);
  EXPECT_EQ(MissionMessageLine, 2);
  EXPECT_EQ(MissionResult, 0);
  Frame();
  EXPECT_EQ(MissionResult, 1);
}

TEST_F(ObjectivesTest, ZeroSecondWaitGoesOnInItsFirstFrameAndTimersResetOnlyOnLoad) {
  int wait = Add(PointWaitTime, 0, -1);
  int stop = Add(PointPath, 0, 0);
  MapPoints[wait].p3 = static_cast<int16_t>(stop);
  ScriptCursor[0] = wait;
  Frame();
  EXPECT_EQ(ScriptCursor[0], stop);
  ScriptTimer[1] = 40;
  Frame();
  EXPECT_EQ(ScriptTimer[1], 40);  // kept while its cursor waits elsewhere
  EvaluateMission(1);
  EXPECT_EQ(ScriptTimer[1], 0);
}

TEST_F(ObjectivesTest, LowerCursorDecidesWhenTwoEndInOneFrame) {
  int fail = Add(PointFailure, 0, 0);
  int win = Add(PointSuccess, 0, 0);
  int w0 = Add(PointMessage, 0, fail);
  int w1 = Add(PointMessage, 0, win);
  ScriptCursor[0] = w0;
  ScriptCursor[1] = w1;
  Frame();
  EXPECT_EQ(MissionResult, 0);
  Frame();
  EXPECT_EQ(MissionResult, 2);
}

TEST_F(ObjectivesTest, ReferencesToNothingAreNeverMet) {
  // p2 naming: past the table, a negative index, a point that is not a
  // character/article point, a character point that created nothing, an
  // article point whose placement failed.
  int nothing = Character(-1);
  int badArticle = Add(PointArticle, 0, 0);
  MapPoints[badArticle].p4 = -1;
  int path = Add(PointPath, 0, 0);
  int win = Add(PointSuccess, 0, 0);
  int refs[] = {200, -5, path, nothing};
  for (int ref : refs) {
    for (int type : {PointWaitDead, PointWaitNear, PointWaitCase}) {
      int p = Add(type, ref, win);
      ScriptCursor[0] = p;
      Frames(2);
      EXPECT_EQ(ScriptCursor[0], p) << "type " << type << " ref " << ref;
      MapPointCount--;
    }
  }
  int d = Add(PointWaitDestroyed, badArticle, win);
  ScriptCursor[0] = d;
  Frames(2);
  EXPECT_EQ(ScriptCursor[0], d);
  // An action point whose target is no point still goes on; one whose next
  // point is no point ends its chain.
  int sw = Add(PointSwitchPath, 150, win);
  ScriptCursor[0] = sw;
  Frame();
  EXPECT_EQ(ScriptCursor[0], win);
  int join = Add(PointJoinTeam, 150, 120);
  ScriptCursor[0] = -1;
  ScriptCursor[1] = join;
  Frame();
  EXPECT_EQ(ScriptCursor[1], -1);
  EXPECT_EQ(MissionResult, 0);
  // Cursors that hold no point do nothing at all.
  ScriptCursor[0] = 500;
  ScriptCursor[1] = -7;
  Frame();
  EXPECT_EQ(MissionResult, 0);
}

TEST_F(ObjectivesTest, WithoutAPlayerOnlyTheScriptEndsTheMission) {
  PlayerIndex = -1;
  Humans[0].state = HumanDead;
  Humans[1].state = HumanDead;
  Frames(5);
  EXPECT_EQ(MissionResult, 0);
  ScriptCursor[0] = Add(PointSuccess, 0, 0);
  Frame();
  EXPECT_EQ(MissionResult, 1);
}

}  // namespace
