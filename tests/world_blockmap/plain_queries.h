// The collision queries written again as plain loops straight from their
// rules (arc cosine face test, the maths seam's plane-line routine, no
// shortcuts), for the tests that hold the real queries against them.
#pragma once
#include <cstdint>

#include "map_fixture.h"
#include "platform/maths.h"

inline bool RefFacePasses(int b, int f, Vec3 p) {
  Vec3 d = FaceCentres[b][f] - p;
  NormalizeVec3(d);
  return AngleBetween(d, FaceNormals[b][f]) <= 1.570796f;
}

inline bool RefInside(int b, Vec3 p) {
  for (int f = 0; f < 6; f++) {
    if (!RefFacePasses(b, f, p)) return false;
  }
  return true;
}

inline bool RefBands(int b, int bx, int bz) {
  return (BandMaskX[b] & (1 << bx)) != 0 && (BandMaskZ[b] & (1 << bz)) != 0;
}

inline int RefPointInBlocks(Vec3 p) {
  for (int b = 0; b < BlockCount; b++) {
    if (!RefBands(b, BandOf(p.x, BandLimitX), BandOf(p.z, BandLimitZ))) continue;
    if (RefInside(b, p)) return 1;
  }
  return 0;
}

// The face each block failed on last, as the queries' face cache keeps it;
// clear it before a run.
inline uint8_t RefCache[MaxBlocks][ProbeSlots];

inline int RefFindBlockAt(Vec3 p, int slot, int* face) {
  int result = -1;
  for (int b = 0; b < BlockCount; b++) {
    if (!RefBands(b, BandOf(p.x, BandLimitX), BandOf(p.z, BandLimitZ))) continue;
    int f = RefCache[b][slot];
    int passed = 0;
    for (int i = 0; i < 6; i++, f = (f + 1) % 6) {
      if (!RefFacePasses(b, f, p)) {
        RefCache[b][slot] = static_cast<uint8_t>(f);
        break;
      }
      passed++;
    }
    if (passed == 6) {
      result = b;
      *face = RefCache[b][slot];
    }
  }
  return result;
}

inline int RefRay(Vec3 a, Vec3 b, Vec3* hit, bool first) {
  float length = Length(b - a);
  Vec3 s = Normalized(b - a);
  s = {s.x * 0.001f, s.y * 0.001f, s.z * 0.001f};
  int ax = BandOf(a.x, BandLimitX), az = BandOf(a.z, BandLimitZ);
  bool same = ax == BandOf(b.x, BandLimitX) && az == BandOf(b.z, BandLimitZ);
  int best = -1;
  float bestDistance = 0;
  for (int k = 0; k < BlockCount; k++) {
    if (same && !RefBands(k, ax, az)) continue;
    for (int f = 0; f < 6; f++) {
      Plane plane{FacePlanes[k][f][0], FacePlanes[k][f][1], FacePlanes[k][f][2], FacePlanes[k][f][3]};
      Vector3 h3;
      if (!PlaneIntersectLine(plane, {a.x, a.y, a.z}, {b.x, b.y, b.z}, &h3)) continue;
      Vec3 h{h3.x, h3.y, h3.z};
      if (!(Length(a - h) <= length && Length(b - h) <= length)) continue;
      if (!RefInside(k, h + s)) continue;
      if (first) return 6 * k + f;
      if (best == -1 || Length(a - h) < bestDistance) {
        best = 6 * k + f;
        bestDistance = Length(a - h);
        *hit = h;
      }
    }
  }
  return best;
}
