#include "world/collision.h"

uint8_t FaceCache[MaxBlocks][ProbeSlots];

int PointInBlocks(float, float, float) { return 0; }
int FindBlockAt(float, float, float, int, int*) { return -1; }
int RayFirstFace(Vec3, Vec3, Vec3*) { return -1; }
int SegmentBlocked(Vec3, Vec3) { return 0; }
int SlideOutOfBlock(float, float, float, float&, float&, float&, float, float, float, int, int) {
  return 0;
}
bool PointInBlock(int, Vec3) { return false; }
