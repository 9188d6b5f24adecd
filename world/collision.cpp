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

// The square root and three divisions of the face test decide little: the
// unit vector's dot product r lies within 7.2 float ulps of 1 (4.3e-7) of
// rho = (d . n) / |d| for a normal of length up to 1.001, as long as
// |d|^2 stays in the normal float range.  So with the plain sums
// g = d . n and s = d . d (at most 3 ulps off each), g^2 > 4e-12 s says
// |rho| > 1.8e-6: r is then clearly above the limit (under 4e-7) when g is
// positive and clearly below it (the limit is positive) when g is negative.
// Only the thin shell of points almost level with the face plane as seen
// from its centre, and out-of-range or NaN vectors, take the full test.
constexpr float QuickMarginSquared = 4e-12f;  // (2e-6)^2
const bool QuickUsable = FaceDotLimit > 0.0f && FaceDotLimit < 4e-7f;

// +1 passes, -1 fails, 0 undecided.
inline int QuickFace(Vec3 d, Vec3 n) {
  float s = d.x * d.x + d.y * d.y + d.z * d.z;
  if (!(s >= 1e-20f && s <= 1e30f)) return 0;
  float g = d.x * n.x + d.y * n.y + d.z * n.z;
  if (!(g * g > QuickMarginSquared * s)) return 0;
  return g > 0.0f ? 1 : -1;
}

inline bool FacePasses(int b, int f, Vec3 p) {
  Vec3 d = FaceCentres[b][f] - p;
  if (QuickUsable && ((QuickFaceMask[b] >> f) & 1)) {
    int quick = QuickFace(d, FaceNormals[b][f]);
    if (quick != 0) return quick > 0;
  }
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

// Calls visit(b) for each block that passes the band pre-filter for bands
// (bx, bz), in index order, until visit returns true.  The lists made at
// load hold exactly those blocks; a count raised since then walks them all.
template <typename Visit>
inline void ForBandBlocks(int bx, int bz, Visit visit) {
  if (BlockCount <= BandBlocksPrepared) {
    const uint8_t* list = BandBlocks[bx][bz];
    const int n = BandBlockCount[bx][bz];
    for (int i = 0; i < n; i++) {
      const int b = list[i];
      if (b >= BlockCount || visit(b)) return;
    }
  } else {
    for (int b = 0; b < BlockCount; b++) {
      if (BandsHold(b, bx, bz) && visit(b)) return;
    }
  }
}

// The segment examination shared by RayFirstFace and SegmentBlocked.
// firstOnly: stop at the first confirmed face.
//
// A crossing H = a + t (b - a) is on the segment when |a - H| <= L and
// |b - H| <= L.  Both lengths are t L and (1 - t) L up to rounding errors of
// a few ulps of L and of the largest coordinate M, so while M <= 1000 L
// (and everything is far from overflow and underflow) a t inside
// [0.01, 0.99] is certainly on and a t outside [-0.01, 1.01] certainly off;
// only the t near the ends, and NaN, take the two square roots.
int ExamineSegment(Vec3 a, Vec3 b, Vec3* hit, bool firstOnly) {
  const Vec3 dir = b - a;
  const float length = Length(dir);
  const Vec3 step = Normalized(dir) * 0.001f;

  const float reach = std::fmax(std::fmax(std::fmax(std::fabs(a.x), std::fabs(a.y)), std::fabs(a.z)),
                                std::fmax(std::fmax(std::fabs(b.x), std::fabs(b.y)), std::fabs(b.z)));
  const bool quickT = length >= 1e-10f && reach <= 1e15f && reach <= 1000.0f * length;

  int ax = BandOf(a.x, BandLimitX), az = BandOf(a.z, BandLimitZ);
  bool sameBands = ax == BandOf(b.x, BandLimitX) && az == BandOf(b.z, BandLimitZ);

  // A block is passed over when both ends lie clearly in front of one of
  // its face planes (ahead of it by more than cullMargin plus a millionth of
  // the face centre's size).  Every crossing the exact test accepts has t in
  // [-0.01, 1.01] and its inside point H + step lies within 0.00102 +
  // 0.01002 L + 1.4e-6 M of the segment's plane heights, so it stays ahead of
  // that plane by far more than the 5e-7 |centre - point| the face test lets
  // through: the block yields nothing.  The heights come from the sums the
  // crossing needs anyway (n . a + d, and that plus n . (b - a)).
  const float cullMargin = 0.011f * length + 0.0011f + 2e-5f * reach + 1e-8f;
  const bool cull = quickT && QuickUsable;

  int best = -1;
  float bestDistance = 0.0f;
  auto examine = [&](int k) {
    float ahead[6], denom[6];
    for (int f = 0; f < 6; f++) {
      const float* plane = FacePlanes[k][f];
      const Vec3 n{plane[0], plane[1], plane[2]};
      denom[f] = Dot(n, dir);
      ahead[f] = Dot(n, a) + plane[3];
      if (cull && ((QuickFaceMask[k] >> f) & 1)) {
        const Vec3 c = FaceCentres[k][f];
        const float margin = cullMargin + 1e-6f * (std::fabs(c.x) + std::fabs(c.y) + std::fabs(c.z));
        if (ahead[f] > margin && ahead[f] + denom[f] > margin) return false;
      }
    }
    // All six crossings first, then the inside tests.
    Vec3 crossing[6];
    bool onSegment[6];
    for (int f = 0; f < 6; f++) {
      // Where the line meets the face plane, as the plane-line routine of
      // the maths seam computes it: none when the line runs parallel.
      onSegment[f] = false;
      if (denom[f] == 0.0f) continue;
      const float t = -ahead[f] / denom[f];
      if (quickT) {
        if (t < -0.01f || t > 1.01f) continue;
        crossing[f] = {a.x + t * dir.x, a.y + t * dir.y, a.z + t * dir.z};
        if (t >= 0.01f && t <= 0.99f) {
          onSegment[f] = true;
          continue;
        }
      } else {
        crossing[f] = {a.x + t * dir.x, a.y + t * dir.y, a.z + t * dir.z};
      }
      onSegment[f] = Length(a - crossing[f]) <= length && Length(b - crossing[f]) <= length;
    }
    for (int f = 0; f < 6; f++) {
      if (!onSegment[f]) continue;
      if (!InsideBlock(k, crossing[f] + step)) continue;
      if (firstOnly) {
        best = 6 * k + f;
        return true;
      }
      float distance = Length(a - crossing[f]);
      if (best == -1 || distance < bestDistance) {
        best = 6 * k + f;
        bestDistance = distance;
        if (hit) *hit = crossing[f];
      }
    }
    return false;
  };
  if (sameBands) {
    ForBandBlocks(ax, az, examine);
  } else {
    for (int k = 0; k < BlockCount; k++) {
      if (examine(k)) break;
    }
  }
  return best;
}

}  // namespace

float FaceTestDotLimit() { return FaceDotLimit; }

bool PointInBlock(int b, Vec3 p) { return b >= 0 && b < BlockCount && InsideBlock(b, p); }

int PointInBlocks(float x, float y, float z) {
  Vec3 p{x, y, z};
  int found = 0;
  ForBandBlocks(BandOf(x, BandLimitX), BandOf(z, BandLimitZ), [&](int b) {
    if (!InsideBlock(b, p)) return false;
    found = 1;
    return true;
  });
  return found;
}

int FindBlockAt(float x, float y, float z, int slot, int* face) {
  if (slot < 0 || slot >= ProbeSlots) return -1;
  Vec3 p{x, y, z};
  int result = -1;
  ForBandBlocks(BandOf(x, BandLimitX), BandOf(z, BandLimitZ), [&](int b) {
    const int start = FaceCache[b][slot];
    for (int i = 0; i < 6; i++) {
      const int f = (start + i) % 6;
      if (!FacePasses(b, f, p)) {
        // The face that separates the probe from this block, for next time.
        FaceCache[b][slot] = static_cast<uint8_t>(f);
        return false;
      }
    }
    result = b;
    if (face) *face = FaceCache[b][slot];
    return false;
  });
  return result;
}

int RayFirstFace(Vec3 a, Vec3 b, Vec3* hit) { return ExamineSegment(a, b, hit, false); }

namespace {

// Guards that stand still look along the same lines frame after frame, so
// the answers are kept in a small table keyed by the exact bits of both ends
// and good for one making of the block tables and one block count.  The
// answer depends on nothing else, so a kept one is the one the blocks give.
// An empty entry reads as "not blocked" for no blocks, which is right.
struct KeptSight {
  uint32_t ends[6];
  uint32_t generation;
  int32_t blockCount;
  int32_t blocked;
};
constexpr int KeptSightCount = 2048;
KeptSight KeptSights[KeptSightCount];

}  // namespace

int SegmentBlocked(Vec3 a, Vec3 b) {
  uint32_t ends[6];
  const float values[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
  memcpy(ends, values, sizeof ends);
  uint32_t h = 2166136261u;
  for (uint32_t e : ends) h = (h ^ e) * 16777619u;
  KeptSight& kept = KeptSights[(h ^ (h >> 15)) % KeptSightCount];
  if (kept.blockCount == BlockCount && kept.generation == BlockMapGeneration &&
      memcmp(kept.ends, ends, sizeof ends) == 0) {
    return kept.blocked;
  }
  const int blocked = ExamineSegment(a, b, nullptr, true) >= 0 ? 1 : 0;
  memcpy(kept.ends, ends, sizeof ends);
  kept.generation = BlockMapGeneration;
  kept.blockCount = BlockCount;
  kept.blocked = blocked;
  return blocked;
}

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
