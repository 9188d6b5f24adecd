// The X model loader on arbitrary bytes: text, binary and compressed forms.
// Every input must load or fail cleanly, and a loaded mesh must be
// internally consistent; so must the coarser copies made of it for drawing
// it small.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/mesh_levels.h"
#include "platform/xmesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XMeshData mesh;
  if (!XMeshLoadMemory(data, size, &mesh)) {
    if (!mesh.vertices.empty() || !mesh.indices.empty() || !mesh.subsets.empty()) abort();
    return 0;
  }
  if (mesh.vertices.empty() || mesh.indices.empty() || mesh.indices.size() % 3 != 0) abort();
  for (uint32_t i : mesh.indices)
    if (i >= mesh.vertices.size()) abort();
  uint64_t covered = 0;
  for (const XMeshSubset& s : mesh.subsets) {
    if (s.firstIndex != covered) abort();
    covered += s.indexCount;
  }
  if (covered != mesh.indices.size()) abort();
  std::vector<MeshLevel> levels =
      MeshBuildLevels(&mesh.vertices[0].x, &mesh.vertices[0].u, mesh.vertices.size(), sizeof(XMeshVertex),
                      mesh.indices.data(), mesh.indices.size());
  size_t triangles = mesh.indices.size() / 3;
  if (levels.size() > MeshMaxLevels) abort();
  for (const MeshLevel& l : levels) {
    if (l.indices.empty() || l.indices.size() % 3 != 0 || l.indices.size() / 3 >= triangles) abort();
    triangles = l.indices.size() / 3;
    // A copy places vertices of its own, never more than the model has and
    // never anywhere but at finite coordinates.
    if (l.vertices.size() > mesh.vertices.size() || !std::isfinite(l.error)) abort();
    for (const MeshLevelVertex& v : l.vertices)
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.u) ||
          !std::isfinite(v.v))
        abort();
    for (uint32_t i : l.indices)
      if (i >= l.vertices.size()) abort();
  }
  return 0;
}
