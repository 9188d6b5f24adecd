// Small block maps built in memory for the block map and collision tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "world/blockmap.h"
#include "world/collision.h"

// An axis-aligned box in world units (stored in file units), all faces on
// one texture.  Corners 0-3 are the top (y1), 4-7 the bottom, so that every
// face's normal points out.
inline Block MakeBox(float x0, float y0, float z0, float x1, float y1, float z1, int texture = 0) {
  Block b{};
  const float xs[4] = {x0, x1, x1, x0};
  const float zs[4] = {z0, z0, z1, z1};
  for (int c = 0; c < 4; c++) {
    b.x[c] = xs[c] * 10.0f;
    b.z[c] = zs[c] * 10.0f;
    b.y[c] = y1 * 10.0f;
    b.x[c + 4] = xs[c] * 10.0f;
    b.z[c + 4] = zs[c] * 10.0f;
    b.y[c + 4] = y0 * 10.0f;
  }
  for (int f = 0; f < 6; f++) {
    b.texture[f] = texture;
    for (int j = 0; j < 4; j++) {
      b.u[4 * f + j] = static_cast<float>(j);
      b.v[4 * f + j] = static_cast<float>(10 * f + j);
    }
  }
  return b;
}

// Puts blocks straight into the map and prepares it as the loader would.
inline void UseBlocks(const std::vector<Block>& blocks) {
  BlockCount = static_cast<int>(blocks.size());
  for (size_t i = 0; i < blocks.size(); i++) Blocks[i] = blocks[i];
  PrepareBlockMapData();
  memset(FaceCache, 0, sizeof FaceCache);
}

// The bytes of a block file: names, the count as written, then the blocks.
inline std::vector<uint8_t> BlockFileBytes(const std::vector<std::string>& names, int count,
                                           const std::vector<Block>& blocks) {
  std::vector<uint8_t> bytes(BlockFileHeaderSize, 0);
  for (size_t t = 0; t < names.size() && t < 10; t++) {
    memcpy(bytes.data() + t * TextureNameSize, names[t].data(),
           names[t].size() < static_cast<size_t>(TextureNameSize) ? names[t].size() : TextureNameSize);
  }
  int16_t c = static_cast<int16_t>(count);
  memcpy(bytes.data() + 310, &c, 2);
  for (const Block& b : blocks) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&b);
    bytes.insert(bytes.end(), p, p + sizeof b);
  }
  return bytes;
}
