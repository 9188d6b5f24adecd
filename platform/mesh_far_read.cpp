// Reading a model's far copies from beside it.
#include <cstdio>

#include "platform/mesh_far_file.h"
#include "platform/os.h"
#include "platform/os_regular_file.h"

namespace {
// No generated model's file comes near this; a bigger one is not read.
constexpr long MaxFileBytes = 16L << 20;
}  // namespace

bool MeshReadFarCopies(const char* modelPath, uint32_t vertexCount, uint32_t indexCount,
                       uint64_t checksum, std::vector<MeshLevel>* levels) {
  if (!levels) return false;
  // Cleared before anything can fail, so a false return never leaves levels from an earlier call.
  levels->clear();
  if (!modelPath) return false;
  char resolved[4096], path[4200];
  if (!OsResolvePath(modelPath, resolved, sizeof resolved)) return false;
  int length = std::snprintf(path, sizeof path, "%s.far", resolved);
  // snprintf returns the length it needed, so a name that was cut short is refused instead of
  // opening some other file.
  if (length < 0 || length >= static_cast<int>(sizeof path)) return false;
  FILE* f = OpenRegularFileForReading(path);
  if (!f) return false;
  std::vector<uint8_t> bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long n = ok ? std::ftell(f) : -1;
  // The lower bound catches both an empty file and the -1 of a failed seek or tell.
  ok = n > 0 && n <= MaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(n));
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  // The bytes are parsed only after a complete read; a short one stops at ok.
  return ok && MeshFindFarCopies(bytes.data(), bytes.size(), vertexCount, indexCount, checksum,
                                 levels);
}
