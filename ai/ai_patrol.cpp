// Patrol: walking a path of points and doing what each point asks, walking
// back to the post after an alarm, hopping over low things, getting unstuck,
// and noticing noises, enemies and fallen team-mates.
#include <cmath>

#include "ai/ai.h"
#include "ai/ai_tables.h"
#include "ai/noise.h"
#include "core/random.h"
#include "world/collision.h"
#include "world/points.h"

namespace {

// What a path point asks for (its p2).
enum PathBehaviour {
  PathWalkTo = 0,
  PathRunTo = 1,
  PathStand = 2,
  PathFollow = 3,
  PathGuard = 4,
  PathWait = 5,
  PathFireAt = 6,
};

constexpr int WaitPointFrames = 166;

// The timer restarts with each new point; a leftover count would cut short the next wait or
// release the next guard at once.
void MoveOn(Human& h, int i, const MapPoint& p) {
  h.pathPoint = p.p3;
  PointTimer[i] = 0;
}

// A probe 'reach' ahead along bearing b at hip height.
bool ProbeBlocked(const Human& h, float bearing, float reach) {
  return PointInBlocks(h.x + reach * std::sin(bearing), h.y + 1.0f, h.z + reach * std::cos(bearing)) != 0;
}

void LookAround(Human& h, const MapPoint& p) {
  if (Random() % 85 == 1) SetBits(h, ControlTurnLeft);
  if (Random() % 85 == 1) SetBits(h, ControlTurnRight);
  if (Random() % 80 == 1) SteerBy(h, WrapAngle(p.angle - h.yaw), 0.0f);
}

// Keeps a gap to the leader in three bands: beyond 2.4 units it runs, from 1.8 to 2.4 it walks,
// and nearer it only glances about. It runs or walks only once the leader lies within 20 degrees
// of straight ahead.
void Follow(Human& h, const MapPoint& p) {
  const int f = CharacterOfPoint(p.p3);
  if (f < 0) return;
  const Human& leader = Humans[f];
  const float d = HorizontalDistance(h, leader.x, leader.z);
  if (d > 1.8f) {
    const float a = YawError(h, leader.x, leader.z);
    SteerBy(h, a, 0.0f);
    if (std::fabs(a) < 0.34906578f) SetBits(h, d > 2.4f ? ControlForward : ControlWalk);
    // Something in the way: side-step toward whichever diagonal is open.
    if (ProbeBlocked(h, h.yaw, 0.6f)) {
      if (!ProbeBlocked(h, h.yaw - 0.785398f, 0.6f)) {
        SetBits(h, ControlStrafeLeft);
      } else if (!ProbeBlocked(h, h.yaw + 0.785398f, 0.6f)) {
        SetBits(h, ControlStrafeRight);
      }
    }
  } else {
    if (Random() % 65 == 1) SetBits(h, ControlTurnLeft);
    if (Random() % 65 == 1) SetBits(h, ControlTurnRight);
  }
}

// Aims at the point h.pathPoint names and moves on after one launcher shot. If the launcher is in
// the other slot it asks for a weapon change first; with none in either slot it moves on at once,
// without a shot.
void FireAt(Human& h, int i, const MapPoint& p) {
  h.control = 0;
  if (CurrentWeapon(h) != WeaponLauncher) {
    if (ValidWeapon(h.weapon[(h.slot & 1) ^ 1]) == WeaponLauncher) {
      h.control = ControlChangeWeapon;
    } else {
      MoveOn(h, i, p);
    }
  }
  if (!PointValid(h.pathPoint)) return;
  const MapPoint& q = MapPoints[h.pathPoint];
  const float a = YawError(h, q.x, q.z);
  SteerBy(h, a, 0.0f);
  const float e = PitchError(h, q.x, q.y, q.z, 1.9f, h.tilt + h.pitch);
  if (e > 0.0f) SetBits(h, ControlLookUp);
  if (e < 0.0f) SetBits(h, ControlLookDown);
  if (std::fabs(a) < 0.026179934f && std::fabs(e) < 0.026179934f && CurrentWeapon(h) == WeaponLauncher) {
    SetBits(h, ControlFire);
    MoveOn(h, i, q);
  }
}

void GoToPoint(Human& h, int i, const MapPoint& p) {
  const float d = HorizontalDistance(h, p.x, p.z);
  if (d > 0.5f) {
    // The approach starts from an empty control word each frame, so no random turn or strafe left
    // over from before bends the path.
    h.control = 0;
    const float a = YawError(h, p.x, p.z);
    SteerBy(h, a, 0.008726644f);
    const float aa = std::fabs(a);
    if (p.p2 == PathWalkTo) {
      if (aa < 0.10471974f) SetBits(h, ControlWalk);
    } else if (p.p2 == PathRunTo) {
      // A runner may still be up to 50 degrees off and curve in, while the walkers turn on the
      // spot until within 6 or 4 degrees.
      if (aa < 0.87266445f) SetBits(h, ControlForward);
    } else if (aa < 0.069813155f) {
      SetBits(h, ControlWalk);
    }
    return;
  }
  switch (p.p2) {
    case PathWalkTo:
    case PathRunTo: MoveOn(h, i, p); break;
    case PathStand: LookAround(h, p); break;
    case PathGuard:
      LookAround(h, p);
      // AlertStep sets this timer for a guard point, so a guard stays at its point until an alarm
      // has set it.
      if (PointTimer[i] != 0) MoveOn(h, i, p);
      break;
    case PathWait:
      SteerBy(h, WrapAngle(p.angle - h.yaw), 0.043633223f);
      if (++PointTimer[i] >= WaitPointFrames) MoveOn(h, i, p);
      break;
    default: break;
  }
}

void PathBehaviourStep(Human& h, int i) {
  if (!PointValid(h.pathPoint)) return;
  const MapPoint& p = MapPoints[h.pathPoint];
  if (p.type != PointPath) return;
  switch (p.p2) {
    case PathFollow: Follow(h, p); break;
    case PathFireAt: FireAt(h, i, p); break;
    default: GoToPoint(h, i, p); break;
  }
}

// Runs after the path step and wipes its bits, so the way back to the post comes first while
// PostTimer lasts. The count falls each patrol frame, which ends the attempt even if the post
// cannot be reached.
void ReturnToPost(Human& h, int i) {
  if (PostTimer[i] <= 0) return;
  h.control = 0;
  PostTimer[i]--;
  const float d = HorizontalDistance(h, PostX[i], PostZ[i]);
  if (d < 0.35f) {
    PostTimer[i] = 0;
    return;
  }
  const float a = YawError(h, PostX[i], PostZ[i]);
  SteerBy(h, a, 0.0f);
  if (std::fabs(a) < 0.034906577f) {
    SetBits(h, ControlForward);
    if (Random() % 2 == 0) {
      // Feels 60 degrees to each side and steps away from a lone obstacle; with both sides blocked
      // or both free it adds nothing.
      const bool left = ProbeBlocked(h, h.yaw - 1.0471973f, 0.5f);
      const bool right = ProbeBlocked(h, h.yaw + 1.0471973f, 0.5f);
      if (left && !right) SetBits(h, ControlStrafeRight);
      if (!left && right) SetBits(h, ControlStrafeLeft);
    }
  }
}

bool SegmentAt(const Human& h, float height) {
  const Vec3 a{h.x, h.y + height, h.z};
  const Vec3 b{h.x + 0.42f * std::sin(h.yaw), h.y + height, h.z + 0.42f * std::cos(h.yaw)};
  return SegmentBlocked(a, b) != 0;
}

// Something low in front and free above it: hop.
void JumpStep(Human& h) {
  if (Random() % 16 != 0 || !Held(h, ControlForward | ControlWalk)) return;
  // Low means blocked at 1.0 or 0.32 but free at 1.3 above the feet: a block 1.1 high is hopped, a
  // wall 2 high is not.
  if ((SegmentAt(h, 1.0f) || SegmentAt(h, 0.32f)) && !SegmentAt(h, 1.3f)) SetBits(h, ControlJump);
}

// Pushing but not moving: back off, side-step, hop and turn, at random.
void UnstickStep(Human& h, int i) {
  if (Random() % 28 != 0 || !Held(h, ControlForward | ControlWalk)) return;
  if (std::sqrt(h.vx * h.vx + h.vz * h.vz) <= 0.01f) return;
  const Vec3 moved{h.x - LastX[i], h.y - LastY[i], h.z - LastZ[i]};
  // Velocity over 0.01 with under 0.005 of movement since Tail stored the position means something
  // holds the character back.
  if (Length(moved) >= 0.005f) return;
  ClearBits(h, ControlForward | ControlWalk);
  if (Random() % 2 == 0) SetBits(h, ControlBackward);
  if (Random() % 2 == 0) SetBits(h, Random() % 2 == 0 ? ControlStrafeLeft : ControlStrafeRight);
  if (Random() % 3 == 0) SetBits(h, ControlJump);
  SetBits(h, Random() % 2 == 0 ? ControlTurnLeft : ControlTurnRight);
}

void DeadTeamMate(Human& h, int i) {
  const int c = Random() % MaxHumans;
  const Human& o = Humans[c];
  if (o.state != HumanDead || o.team != h.team) return;
  if (std::fabs(YawError(h, o.x, o.z)) < 0.69813156f && Distance3(h, o) < 2.2f) {
    ClearBits(h, ControlForward | ControlWalk);
    AiMode[i] = AiAlert;
  }
}

}  // namespace

bool HearsNoise(const Human& h) {
  for (const NoiseEvent& e : NoiseEvents) {
    if (e.source == 0) continue;
    const float d = Length(Vec3{h.x - e.x, h.y + 1.9f - e.y, h.z - e.z});
    if (d <= e.radius && NoiseHeardByTeam(e.source, h.team)) return true;
  }
  return false;
}

void PatrolStep(int i) {
  Human& h = Humans[i];
  RandomRelease(h, AiPatrol);
  if (PointValid(h.pathPoint) && MapPoints[h.pathPoint].type == PointFork) {
    const MapPoint& fork = MapPoints[h.pathPoint];
    // One fork is resolved per frame; if it leads to another fork, PathBehaviourStep ignores that
    // point and the next patrol frame resolves it.
    h.pathPoint = Random() % 2 == 0 ? fork.p2 : fork.p3;
    PointTimer[i] = 0;
  }
  PathBehaviourStep(h, i);
  ReturnToPost(h, i);
  // The weapon is carried lowered by about 30 degrees.
  if (!(PointValid(h.pathPoint) && MapPoints[h.pathPoint].p2 == PathFireAt)) {
    // The two limits, 32 and 28 degrees down, leave a band in which neither bit is set here.
    // Fire-at points are exempt because FireAt steers the elevation itself.
    if (h.pitch < -0.55850524f) SetBits(h, ControlLookUp);
    if (h.pitch > -0.4886921f) SetBits(h, ControlLookDown);
  }
  AmmunitionRule(i, AiPatrol);
  if (CurrentWeapon(h) == WeaponNone) {
    SetBits(h, ControlLookDown);
    ClearBits(h, ControlLookUp);
  }
  if (HearsNoise(h)) AiMode[i] = AiAlert;
  JumpStep(h);
  UnstickStep(h, i);
  LookForEnemies(i, AiPatrol);
  DeadTeamMate(h, i);
  if (AiMode[i] != AiPatrol) {
    // The post is stored only when no return is under way, so a second alarm on the way back keeps
    // the first post and adds 133 frames up to 333: 100 becomes 233, 250 becomes 333.
    if (PostTimer[i] == 0) {
      PostTimer[i] = 200;
      PostX[i] = h.x;
      PostZ[i] = h.z;
    } else {
      PostTimer[i] = static_cast<int16_t>(PostTimer[i] + 133 < 333 ? PostTimer[i] + 133 : 333);
    }
  }
}
