// A far copies file on any bytes, looked up for the model its first record
// names (so that the fuzzer reaches the levels): it may be passed over, never
// read outside the input or crash, and what it gives is sound to draw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mesh_far_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto word = [&](size_t at) -> uint32_t {
    return at + 4 <= size ? data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) |
                                (static_cast<uint32_t>(data[at + 3]) << 24)
                          : 0;
  };
  const uint32_t vertices = word(12), indices = word(16);
  const uint64_t checksum = word(20) | (static_cast<uint64_t>(word(24)) << 32);
  std::vector<MeshLevel> levels;
  if (!MeshFindFarCopies(data, size, vertices, indices, checksum, &levels)) {
    if (!levels.empty()) __builtin_trap();
    return 0;
  }
  if (levels.size() > MeshMaxLevels) __builtin_trap();
  size_t before = indices / 3;
  for (const MeshLevel& l : levels) {
    if (l.indices.empty() || l.indices.size() % 3 || l.indices.size() / 3 >= before) __builtin_trap();
    if (l.vertices.empty() || l.vertices.size() > vertices || !std::isfinite(l.error)) __builtin_trap();
    for (uint32_t i : l.indices)
      if (i >= l.vertices.size()) __builtin_trap();
    before = l.indices.size() / 3;
  }
  // What it gave, written again, reads back the same.
  const std::vector<uint8_t> again = MeshEncodeFarCopies({{vertices, indices, checksum, levels}});
  std::vector<MeshLevel> back;
  if (!MeshFindFarCopies(again.data(), again.size(), vertices, indices, checksum, &back) ||
      back.size() != levels.size())
    __builtin_trap();
  for (size_t l = 0; l < back.size(); l++)
    if (back[l].indices != levels[l].indices || back[l].error != levels[l].error) __builtin_trap();
  return 0;
}
