// The queries that keep everything out of the blocks: containment, the face
// a probe came in through, the first face a segment enters, and sliding a
// body back out along a face.  All in world units.
#pragma once
#include <cstdint>

#include "world/blockmap.h"
#include "world/vecmath.h"

constexpr int ProbeSlots = 800;
// Per block and probe slot, the face that last showed the probe outside that
// block.  Starts zero and is never cleared.
extern uint8_t FaceCache[MaxBlocks][ProbeSlots];

// 1 when the point is inside some block.
int PointInBlocks(float x, float y, float z);
// The highest-numbered block containing the point, or -1; when found, *face
// is the block's cached face for this slot (the face the probe came in by).
// A slot outside 0..799 finds nothing.
int FindBlockAt(float x, float y, float z, int slot, int* face);
// The global face (6 * block + face) through which the segment first enters
// a block, or -1; *hit (when given) is where it crosses that face's plane.
int RayFirstFace(Vec3 a, Vec3 b, Vec3* hit);
// 1 when the segment enters any block.
int SegmentBlocked(Vec3 a, Vec3 b);
// Puts a body whose probe point (x, y, z) has entered a block back out,
// sliding along the face it came through.  (px, py, pz) is the body's
// position, (ox, oy, oz) where it was before this movement.  Height mode 1:
// never raised; 2: height kept; other: free.  0 when the probe is in no block.
int SlideOutOfBlock(float x, float y, float z, float& px, float& py, float& pz,
                    float ox, float oy, float oz, int slot, int mode);

// Whether the point is behind all six faces of block b.
bool PointInBlock(int b, Vec3 p);
// The face test compares the dot product of the unit vector to the face
// centre and the normal with this value, the smallest float whose arc cosine
// is at most 1.570796 (about 2.5e-7 with the float arc cosine).
float FaceTestDotLimit();
