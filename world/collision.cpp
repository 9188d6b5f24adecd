// Containment, entry face, segment and slide queries against the blocks.
#include "world/collision.h"

#include <cmath>
#include <cstring>

uint8_t FaceCache[MaxBlocks][ProbeSlots];

namespace {

// A face passes when the angle between its outward normal and the unit
// vector from the point to its centre is at most 1.570796 rad.  acos falls
// as its argument grows, so that is the same as the dot product reaching the
// smallest value whose acos is within the limit, found once by bisection.
constexpr float FaceAngleLimit = 1.570796f;

float FindFaceDotLimit() {
  // Bisect over the bit patterns of the positive floats, which order like the floats.
  uint32_t low = 0;            // acos(0) = pi/2 > the limit
  uint32_t high = 0x3F800000;  // acos(1) = 0
  while (high - low > 1) {
    uint32_t mid = low + (high - low) / 2;
    float c;
    memcpy(&c, &mid, sizeof c);
    if (std::acos(c) <= FaceAngleLimit) {
      high = mid;
    } else {
      low = mid;
    }
  }
  float c;
  memcpy(&c, &high, sizeof c);
  return c;
}

const float FaceDotLimit = FindFaceDotLimit();

inline bool FacePasses(int b, int f, Vec3 p) {
  Vec3 d = FaceCentres[b][f] - p;
  NormalizeVec3(d);
  // A NaN fails, as acos would make it fail.
  return Dot(d, FaceNormals[b][f]) >= FaceDotLimit;
}

inline bool InsideBlock(int b, Vec3 p) {
  for (int f = 0; f < 6; f++) {
    if (!FacePasses(b, f, p)) return false;
  }
  return true;
}

inline bool BandsHold(int b, int bx, int bz) {
  return ((BandMaskX[b] >> bx) & 1) && ((BandMaskZ[b] >> bz) & 1);
}

// Where the line through a and b meets face (block, f)'s plane, as the
// plane-line routine of the maths seam computes it.
inline bool LineMeetsPlane(const float plane[4], Vec3 a, Vec3 b, Vec3* out) {
  Vec3 dir = b - a;
  Vec3 n{plane[0], plane[1], plane[2]};
  float denom = Dot(n, dir);
  if (denom == 0.0f) return false;
  float t = -(Dot(n, a) + plane[3]) / denom;
  *out = {a.x + t * dir.x, a.y + t * dir.y, a.z + t * dir.z};
  return true;
}

// The segment examination shared by RayFirstFace and SegmentBlocked.
// firstOnly: stop at the first confirmed face.
int ExamineSegment(Vec3 a, Vec3 b, Vec3* hit, bool firstOnly) {
  float length = Length(b - a);
  Vec3 step = Normalized(b - a) * 0.001f;

  int ax = BandOf(a.x, BandLimitX), az = BandOf(a.z, BandLimitZ);
  bool sameBands = ax == BandOf(b.x, BandLimitX) && az == BandOf(b.z, BandLimitZ);

  int best = -1;
  float bestDistance = 0.0f;
  for (int k = 0; k < BlockCount; k++) {
    if (sameBands && !BandsHold(k, ax, az)) continue;
    // All six crossings first, then the inside tests.
    Vec3 crossing[6];
    bool onSegment[6];
    for (int f = 0; f < 6; f++) {
      onSegment[f] = LineMeetsPlane(FacePlanes[k][f], a, b, &crossing[f]) &&
                     Length(a - crossing[f]) <= length && Length(b - crossing[f]) <= length;
    }
    for (int f = 0; f < 6; f++) {
      if (!onSegment[f]) continue;
      if (!InsideBlock(k, crossing[f] + step)) continue;
      if (firstOnly) return 6 * k + f;
      float distance = Length(a - crossing[f]);
      if (best == -1 || distance < bestDistance) {
        best = 6 * k + f;
        bestDistance = distance;
        if (hit) *hit = crossing[f];
      }
    }
  }
  return best;
}

}  // namespace

float FaceTestDotLimit() { return FaceDotLimit; }

bool PointInBlock(int b, Vec3 p) { return b >= 0 && b < BlockCount && InsideBlock(b, p); }

int PointInBlocks(float x, float y, float z) {
  Vec3 p{x, y, z};
  int bx = BandOf(x, BandLimitX), bz = BandOf(z, BandLimitZ);
  for (int b = 0; b < BlockCount; b++) {
    if (!BandsHold(b, bx, bz)) continue;
    if (InsideBlock(b, p)) return 1;
  }
  return 0;
}

int FindBlockAt(float x, float y, float z, int slot, int* face) {
  if (slot < 0 || slot >= ProbeSlots) return -1;
  Vec3 p{x, y, z};
  int bx = BandOf(x, BandLimitX), bz = BandOf(z, BandLimitZ);
  int result = -1;
  for (int b = 0; b < BlockCount; b++) {
    if (!BandsHold(b, bx, bz)) continue;
    int start = FaceCache[b][slot];
    bool inside = true;
    for (int i = 0; i < 6; i++) {
      int f = (start + i) % 6;
      if (!FacePasses(b, f, p)) {
        // The face that separates the probe from this block, for next time.
        FaceCache[b][slot] = static_cast<uint8_t>(f);
        inside = false;
        break;
      }
    }
    if (inside) {
      result = b;
      if (face) *face = FaceCache[b][slot];
    }
  }
  return result;
}

int RayFirstFace(Vec3 a, Vec3 b, Vec3* hit) { return ExamineSegment(a, b, hit, false); }

int SegmentBlocked(Vec3 a, Vec3 b) { return ExamineSegment(a, b, nullptr, true) >= 0 ? 1 : 0; }

int SlideOutOfBlock(float x, float y, float z, float& px, float& py, float& pz,
                    float ox, float oy, float oz, int slot, int mode) {
  int f = 0;
  int b = FindBlockAt(x, y, z, slot, &f);
  if (b == -1) return 0;

  float savedY = py;
  Vec3 o{ox, oy, oz};
  Vec3 d = Vec3{px, py, pz} - o;
  float length = Length(d);
  Vec3 dn = Normalized(d);
  Vec3 n = FaceNormals[b][f];

  // Straight into the face (angle pi) keeps none of the movement; a grazing
  // one (angle near pi/2) keeps nearly all of it.
  float angle = AngleBetween(dn, n);
  float t = angle != 0.0f ? 3.141592f / angle - 1.0f : 0.0f;

  Vec3 w = Normalized(dn + n);
  Vec3 e{(1.0f - t) * w.x + t * dn.x, (1.0f - t) * w.y + t * dn.y, (1.0f - t) * w.z + t * dn.z};
  if (e.x == 0.0f && e.y == 0.0f) e = n;
  NormalizeVec3(e);

  float reach = t * length;
  px = o.x + reach * e.x;
  py = o.y + reach * e.y;
  pz = o.z + reach * e.z;
  if (PointInBlocks(px, py, pz)) {
    px = o.x;
    py = o.y;
    pz = o.z;
  }

  if (mode == 1) {
    if (savedY < py) py = savedY;
  } else if (mode == 2) {
    py = savedY;
  }
  return 1;
}
