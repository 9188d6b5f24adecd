#include "world/objectives.h"

#include <cmath>

#include "combat/human.h"
#include "core/game.h"
#include "core/timed_messages.h"
#include "world/articles.h"
#include "world/points.h"

int MissionResult = 0;
int MissionFrames = 0;
int ScriptCursor[ScriptCursorCount] = {-1, -1, -1};
int ScriptTimer[ScriptCursorCount] = {0, 0, 0};

namespace {

constexpr float NearDistance = 2.5f;

void Succeed(int blue) {
  MissionResult = 1;
  ShowTimedMessage(68, 250, 28, 35, "objective complete", 255, 120, blue);
}

void Fail() {
  MissionResult = 2;
  ShowTimedMessage(110, 250, 28, 35, "mission failure", 255, 20, 20);
}

bool HavePlayer() { return PlayerIndex >= 0 && PlayerIndex < MaxHumans; }

// The character the point named by p2 created; -1 = none (never met).
int CharacterX(const MapPoint& p) { return CharacterOfPoint(p.p2); }

bool Near(int character, const MapPoint& p) {
  const Human& h = Humans[character];
  float dx = h.x - p.x, dy = h.y - p.y, dz = h.z - p.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) < NearDistance;
}

// Moves the cursor on to the point p3 names; a chain that goes nowhere ends.
void GoOn(int& cursor, const MapPoint& p) { cursor = PointValid(p.p3) ? p.p3 : -1; }

// The point a cursor holds, or null when it names none.
MapPoint* At(int cursor) { return PointValid(cursor) ? &MapPoints[cursor] : nullptr; }

// One chain's step.  Returns true when it decided the mission.
bool StepCursor(int i) {
  int& cursor = ScriptCursor[i];
  MapPoint* p = At(cursor);
  if (!p) return false;
  if (p->type == PointSuccess) {
    Succeed(10);
    return true;
  }
  if (p->type == PointFailure) {
    Fail();
    return true;
  }
  // Each condition is tried on whatever point the cursor holds by then, so a
  // chain passes several points in one frame while their types increase.
  if ((p = At(cursor)) && p->type == PointWaitDead) {
    int x = CharacterX(*p);
    if (x >= 0 && Humans[x].state == HumanDead) GoOn(cursor, *p);
  }
  if ((p = At(cursor)) && p->type == PointWaitNear) {
    int x = CharacterX(*p);
    if (x >= 0 && Near(x, *p)) GoOn(cursor, *p);
  }
  if ((p = At(cursor)) && p->type == PointSwitchPath) {
    if (PointValid(p->p2)) MapPoints[p->p2].p2 = 0;
    GoOn(cursor, *p);
  }
  if ((p = At(cursor)) && p->type == PointWaitDestroyed) {
    int a = ArticleOfPoint(p->p2);
    if (a >= 0 && Articles[a].durability == 0) GoOn(cursor, *p);
  }
  if ((p = At(cursor)) && p->type == PointWaitCase) {
    int x = CharacterX(*p);
    if (x >= 0 && Near(x, *p) &&
        (Humans[x].weapon[0] == WeaponCase || Humans[x].weapon[1] == WeaponCase))
      GoOn(cursor, *p);
  }
  if ((p = At(cursor)) && p->type == PointWaitTime) {
    ScriptTimer[i]++;
    if (ScriptTimer[i] >= WaitFrames(p->p2)) {
      ScriptTimer[i] = 0;
      GoOn(cursor, *p);
    }
  }
  if ((p = At(cursor)) && p->type == PointMessage) {
    ShowMissionMessage(p->p2);
    GoOn(cursor, *p);
  }
  if ((p = At(cursor)) && p->type == PointJoinTeam) {
    int x = CharacterX(*p);
    GoOn(cursor, *p);
    if (x >= 0) Humans[x].team = 0;
  }
  return false;
}

}  // namespace

int WaitFrames(int seconds) { return static_cast<int>(seconds * 33.33); }

void EvaluateMission(int reset) {
  if (reset == 1) {
    for (int& t : ScriptTimer) t = 0;
    return;
  }
  // Without a player neither fixed rule applies: only the script can end it.
  if (HavePlayer()) {
    const Human& player = Humans[PlayerIndex];
    if (player.state == HumanDead) {
      Fail();
      return;
    }
    bool enemyLeft = false;
    for (int i = 0; i < MaxHumans; i++) {
      const Human& h = Humans[i];
      if (h.state != HumanFree && h.state != HumanDead && h.team != player.team) {
        enemyLeft = true;
        break;
      }
    }
    if (!enemyLeft) {
      Succeed(0);
      return;
    }
  }
  for (int i = 0; i < ScriptCursorCount; i++)
    if (StepCursor(i)) return;
}
