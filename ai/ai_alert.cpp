// Alert: searching after a noise, a hit or a fallen team-mate, turning
// toward where a hit came from, and calming down back into Patrol.
#include <cmath>

#include "ai/ai.h"
#include "ai/ai_tables.h"
#include "core/angles.h"
#include "core/random.h"
#include "world/points.h"
#include "world/vecmath.h"

void AlertStep(int i) {
  Human& h = Humans[i];
  RandomRelease(h, AiAlert);
  // A guard that has been alarmed walks on once it is back in Patrol.
  if (PointValid(h.pathPoint)) {
    const MapPoint& p = MapPoints[h.pathPoint];
    if (p.type == PointPath && p.p2 == 4) PointTimer[i] = 1;
  }
  // The weapon is raised level.
  if (h.pitch < -0.034906577f) SetBits(h, ControlLookUp);
  if (h.pitch > 0.034906577f) SetBits(h, ControlLookDown);
  if (h.hitFrom != NoHitFrom) {
    const float a = WrapAngle(static_cast<float>(h.hitFrom) * OneDegree - h.yaw);
    SteerBy(h, a, 0.0f);
    if (std::fabs(a) < 0.034906577f) h.hitFrom = NoHitFrom;  // facing the shooter's direction
  } else {
    if (!Held(h, ControlTurnRight) && Random() % 20 == 1) SetBits(h, ControlTurnLeft);
    if (!Held(h, ControlTurnLeft) && Random() % 20 == 1) SetBits(h, ControlTurnRight);
  }
  AmmunitionRule(i, AiAlert);
  if (CurrentWeapon(h) == WeaponNone) {
    SetBits(h, ControlLookDown);
    ClearBits(h, ControlLookUp);
  }
  LookForEnemies(i, AiAlert);
  // Back to following when the leader has gone on.
  if (Random() % 3 == 0 && PointValid(h.pathPoint) && MapPoints[h.pathPoint].p2 == 3) {
    const int f = LeaderOfPoint(h.pathPoint);
    if (f >= 0 && HorizontalDistance(h, Humans[f].x, Humans[f].z) > 2.5f) AiMode[i] = AiPatrol;
  }
  if (h.hitFrom == NoHitFrom) {
    AlertFrames[i]++;
    if (AlertFrames[i] >= 60 && Random() % 50 == 0) AiMode[i] = AiPatrol;
    if (AlertFrames[i] >= 160) AiMode[i] = AiPatrol;
  }
}
