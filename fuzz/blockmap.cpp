// Fuzzes the block file reader and everything derived from what it read: the
// face data, band masks, shaded vertices and the collision queries.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/map_buffers.h"
#include "world/blockmap.h"
#include "world/collision.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int blocks = ReadBlockBytes(data, size);
  if (blocks < 0 || blocks > MaxBlocks || blocks != BlockCount) __builtin_trap();
  PrepareBlockMapData();
  for (int t = 0; t < MapTextureCount; t++) {
    char name[TextureNameSize + 1];
    TextureName(t, name);
    if (strlen(name) > static_cast<size_t>(TextureNameSize)) __builtin_trap();
  }

  static MapVertex vertices[MaxBlocks * 6 * 6];
  for (int t = 0; t < MapTextureCount; t++) {
    if (FacesPerTexture[t] < 0 || FacesPerTexture[t] > MaxBlocks * 6) __builtin_trap();
    BuildTextureVertices(t, vertices, FacesPerTexture[t] * 6);
  }

  // Queries from points the map itself offers, so they land on its faces.
  int probes = blocks < 8 ? blocks : 8;
  for (int b = 0; b < probes; b++) {
    Vec3 p = FaceCentres[b][b % 6];
    Vec3 q = FaceCentres[(b * 7 + 3) % blocks][(b + 2) % 6];
    int face = -1;
    PointInBlocks(p.x, p.y, p.z);
    int found = FindBlockAt(p.x, p.y, p.z, (b * 113) % ProbeSlots, &face);
    if (found >= blocks || (found >= 0 && (face < 0 || face > 5))) __builtin_trap();
    Vec3 hit;
    int g = RayFirstFace(p, q, &hit);
    if (g >= 6 * blocks) __builtin_trap();
    SegmentBlocked(q, p);
    float x = q.x, y = q.y, z = q.z;
    SlideOutOfBlock(p.x, p.y, p.z, x, y, z, p.x, p.y + 1.0f, p.z, b, b % 3);
  }
  // A point and a segment from the fuzz bytes themselves.
  if (size >= 24) {
    float f[6];
    memcpy(f, data + size - 24, sizeof f);
    PointInBlocks(f[0], f[1], f[2]);
    RayFirstFace({f[0], f[1], f[2]}, {f[3], f[4], f[5]}, nullptr);
    WrapAngle(f[0]);
  }
  return 0;
}
