// The X model loader on arbitrary bytes: text, binary and compressed forms.
// Every input must load or fail cleanly, and a loaded mesh must be
// internally consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
  return 0;
}
