// Writing block files: the header and the 316-byte blocks, exactly as
// ReadBlockFile reads them back.
#include "world/blockmap.h"
#include "world/file_bytes.h"

void WriteBlockFileHeader(std::vector<uint8_t>& out,
                          const char names[MapTextureCount][TextureNameSize], int16_t count) {
  for (int t = 0; t < MapTextureCount; t++) out.insert(out.end(), names[t], names[t] + TextureNameSize);
  PutInt16(out, count);
}

void WriteBlock(std::vector<uint8_t>& out, const Block& block) {
  for (float c : block.x) PutFloat32(out, c);
  for (float c : block.y) PutFloat32(out, c);
  for (float c : block.z) PutFloat32(out, c);
  for (float u : block.u) PutFloat32(out, u);
  for (float v : block.v) PutFloat32(out, v);
  for (int32_t t : block.texture) PutInt32(out, t);
  PutInt32(out, block.reserved);
}
