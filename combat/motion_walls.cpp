// Keeping a moving character out of the blocks: the wall probes, leaving
// the world, stepping up onto low ledges and head room.
#include <cmath>

#include "combat/motion.h"
#include "world/briefing.h"
#include "world/collision.h"

namespace {

constexpr float SteepGround = 0.8726644515991211f;  // 50 degrees from level

struct Probe {
  float along, across, up;  // offsets: M * along, (M.z, M.x) * across, height
  int slot;                 // which of the character's seven FaceCache slots
  int mode;                 // SlideOutOfBlock height mode
};

// Head, feet, front and the two side probes, in the order they correct the
// position.  The sides sit beside the body for movement along an axis and
// ahead of and behind it for diagonal movement.
constexpr Probe Probes[5] = {
    {0.0f, 0.0f, 2.0f, 0, 1},    // head: a ceiling may push the body down, never up
    {0.0f, 0.0f, 0.0f, 2, 0},    // feet
    {0.28f, 0.0f, 1.0f, 3, 2},   // front
    {0.0f, 0.28f, 1.0f, 4, 2},   // side A
    {0.0f, -0.28f, 1.0f, 5, 2},  // side B
};
// The two more some maps ask for, against thin ledges at knee and chest height.
constexpr Probe ExtraProbes[2] = {
    {0.0f, 0.0f, 0.9f, 1, 2},  // knee
    {0.0f, 0.0f, 1.3f, 6, 2},  // chest
};

int RunProbe(Human& h, int i, const Probe& p, Vec3 m, Vec3 old) {
  const float px = h.x + p.along * m.x + p.across * m.z;
  const float pz = h.z + p.along * m.z + p.across * m.x;
  return SlideOutOfBlock(px, h.y + p.up, pz, h.x, h.y, h.z, old.x, old.y, old.z,
                         7 * i + p.slot, p.mode);
}

// Arc cosine of a normal's height: its angle from straight up.  A unit normal
// can round a hair past 1, which would otherwise make level ground read as steep.
float TiltOf(const Vec3& n) {
  float c = n.y;
  if (c > 1.0f) c = 1.0f;
  if (c < -1.0f) c = -1.0f;
  return std::acos(c);
}

}  // namespace

float GroundTilt(int face) { return TiltOf(FaceNormal(face)); }

void CollideWithWorld(int i, Vec3 old) {
  Human& h = Humans[i];
  const Vec3 m = Normalized(Vec3{h.x, h.y, h.z} - old);
  for (const Probe& p : Probes) {
    const int corrected = RunProbe(h, i, p, m, old);
    if (corrected && p.slot == 0 && h.vy > 0.0f) h.vy = 0.0f;  // head against a ceiling
  }
  if (ExtraWallProbes)
    for (const Probe& p : ExtraProbes) RunProbe(h, i, p, m, old);

  if (h.y < -10.0f) h.hp = 0;  // fell out of the world

  // Step up a low ledge just ahead, unless sliding or barely moving.
  const float ax = h.x + 0.2f * m.x, az = h.z + 0.2f * m.z;
  // The cheap conditions first: the queries have no side effects.
  if ((std::fabs(h.vx) >= 0.02f || std::fabs(h.vz) >= 0.02f) && SlideTimer[i] <= 0 &&
      PointInBlocks(ax, h.y, az) == 1 && PointInBlocks(ax, h.y + 0.32f, az) == 0) {
    const int f = RayFirstFace(Vec3{h.x, h.y, h.z}, Vec3{h.x, h.y - 0.12f, h.z}, nullptr);
    if (f == -1 || GroundTilt(f) < SteepGround) {
      h.y += 0.04f;
      h.vy *= 0.2f;
    }
  }

  // Head room: no squeezing under a low ceiling.
  if (SegmentBlocked(Vec3{h.x, h.y + 1.8f, h.z}, Vec3{h.x, h.y + 0.2f, h.z})) {
    h.x = old.x;
    h.z = old.z;
  }
  if (PointInBlocks(h.x, h.y + 1.94f, h.z) &&
      PointInBlocks(h.x + 11.0f * h.vx, h.y + 1.94f, h.z + 11.0f * h.vz)) {
    h.x = old.x;
    h.y = old.y;
    h.z = old.z;
  }
}
