// The far copies of the generated models, made once when the content is
// built: for each model a file beside it ("<model>.far") with the copies the
// game would make of it at load, and of every in-between pose the game blends
// with it as the first pose, each under the checksum of what it was made
// from, so start-up only uploads them.
// Usage: gen_far_copies <data dir> <model relative to data dir>...
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/mesh_slots.h"
#include "kit/image.h"
#include "platform/mesh_blend.h"
#include "platform/mesh_far_file.h"
#include "platform/mesh_levels.h"
#include "platform/xmesh.h"

// The model reader opens files through the game's path lookup; here every
// name is the one given.
FILE* OsOpenFile(const char* path, const char* mode) { return std::fopen(path, mode); }

namespace {

// The copies exactly as a load makes them, under the model's checksum.
MeshFarRecord Record(const std::vector<MeshLevelVertex>& vertices,
                     const std::vector<uint32_t>& indices) {
  MeshFarRecord r;
  r.vertexCount = static_cast<uint32_t>(vertices.size());
  r.indexCount = static_cast<uint32_t>(indices.size());
  r.checksum = MeshChecksum(vertices.data(), vertices.size(), indices.data(), indices.size());
  r.levels = MeshBuildLevels(&vertices[0].x, &vertices[0].u, vertices.size(),
                             sizeof(MeshLevelVertex), indices.data(), indices.size());
  return r;
}

bool Load(const std::string& path, std::vector<MeshLevelVertex>* vertices,
          std::vector<uint32_t>* indices) {
  XMeshData data;
  if (!XMeshLoadFile(path.c_str(), &data) || data.vertices.empty()) return false;
  static_assert(sizeof(XMeshVertex) == sizeof(MeshLevelVertex), "same vertex layout");
  const auto* v = reinterpret_cast<const MeshLevelVertex*>(data.vertices.data());
  vertices->assign(v, v + data.vertices.size());
  *indices = std::move(data.indices);
  return true;
}

// The slot a fixed model loads into (its name as the game gives it), or -1.
int SlotOf(const std::string& model) {
  const std::string name = "./data/" + model;
  for (int s = 0; s < MeshSlotCount; s++)
    if (MeshSlotFiles[s] && name == MeshSlotFiles[s]) return s;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: gen_far_copies <data dir> <model>...\n");
    return 2;
  }
  const std::string data = argv[1];
  for (int i = 2; i < argc; i++) {
    const std::string path = data + "/" + argv[i];
    std::vector<MeshLevelVertex> vertices;
    std::vector<uint32_t> indices;
    if (!Load(path, &vertices, &indices)) {
      std::fprintf(stderr, "gen_far_copies: %s is no model it reads\n", path.c_str());
      return 1;
    }
    std::vector<MeshFarRecord> records = {Record(vertices, indices)};
    const int slot = SlotOf(argv[i]);
    for (const MeshBlend& b : MeshBlends) {
      if (slot < 0 || b.first != slot) continue;
      std::vector<MeshLevelVertex> other, blended;
      std::vector<uint32_t> otherIndices;
      const char* second = MeshSlotFiles[b.second];
      if (!second || std::strncmp(second, "./data/", 7) != 0 ||
          !Load(data + "/" + (second + 7), &other, &otherIndices)) {
        std::fprintf(stderr, "gen_far_copies: no second pose for %s\n", path.c_str());
        return 1;
      }
      MeshBlendPose(vertices.data(), vertices.size(), other.data(), other.size(),
                    MeshBlendWeight, &blended);
      records.push_back(Record(blended, indices));
    }
    if (!kit::WriteBytes(path + ".far", MeshEncodeFarCopies(records))) {
      std::fprintf(stderr, "gen_far_copies: could not write %s.far\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
