// The block file of a compiled map, and the map in the game's own tables.
#include <cmath>
#include <cstring>

#include "content/world/compiler/map_source.h"
#include "world/blockmap.h"
#include "world/collision.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Put32(out, u);
}

// File units (ten to a world unit), held to a thousandth so that decimal
// sources give the same bytes everywhere.
float FileUnits(double world) {
  double v = std::round(world * 10.0 * 1000.0) / 1000.0;
  return static_cast<float>(v == 0 ? 0.0 : v);
}

}  // namespace

std::vector<uint8_t> MapBlockFile(const MapSource& map) {
  std::vector<uint8_t> out;
  for (int t = 0; t < MapMaxTextures; t++) {
    char name[31] = {};
    if (t < static_cast<int>(map.textures.size()))
      std::strncpy(name, map.textures[t].file.c_str(), 30);
    out.insert(out.end(), name, name + 31);
  }
  size_t count = map.blocks.size() < static_cast<size_t>(MapMaxBlocks) ? map.blocks.size() : MapMaxBlocks;
  Put16(out, static_cast<uint16_t>(count));
  for (size_t i = 0; i < count; i++) {
    const MapBlock& b = map.blocks[i];
    for (double c : b.x) PutFloat(out, FileUnits(c));
    for (double c : b.y) PutFloat(out, FileUnits(c));
    for (double c : b.z) PutFloat(out, FileUnits(c));
    for (float u : b.u) PutFloat(out, u);
    for (float v : b.v) PutFloat(out, v);
    for (int t : b.texture) Put32(out, static_cast<uint32_t>(t));
    Put32(out, 0);
  }
  return out;
}

bool LoadMapForQueries(const MapSource& map, Diagnostics& d) {
  std::vector<uint8_t> bytes = MapBlockFile(map);
  ReadBlockBytes(bytes.data(), bytes.size());
  PrepareBlockMapData();
  std::memset(FaceCache, 0, sizeof FaceCache);
  bool ok = true;
  for (int b = 0; b < BlockCount; b++) {
    const Block& k = Blocks[b];
    Vec3 centre{0, 0, 0};
    for (int c = 0; c < 8; c++) {
      centre.x += k.x[c] * 0.0125f;
      centre.y += k.y[c] * 0.0125f;
      centre.z += k.z[c] * 0.0125f;
    }
    int line = map.blocks[b].line;
    for (int f = 0; f < 6; f++) {
      Vec3 n = FaceNormals[b][f], fc = FaceCentres[b][f];
      float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      float out = n.x * (fc.x - centre.x) + n.y * (fc.y - centre.y) + n.z * (fc.z - centre.z);
      if (len < 0.5f || out <= 0) {
        d.ErrorIn(map.path, line, "block %d: face %d is flat or turned inward; the block would "
                  "never hold anything out", b, f);
        ok = false;
        continue;
      }
      // Convex: no corner in front of any face.
      for (int c = 0; c < 8; c++) {
        Vec3 p{k.x[c] * 0.1f, k.y[c] * 0.1f, k.z[c] * 0.1f};
        float ahead = n.x * p.x + n.y * p.y + n.z * p.z + FacePlanes[b][f][3];
        if (ahead > 0.002f) {
          d.ErrorIn(map.path, line, "block %d is not convex (corner %d lies %.3f in front of face "
                    "%d)", b, c, ahead, f);
          ok = false;
          break;
        }
      }
    }
  }
  return ok;
}
