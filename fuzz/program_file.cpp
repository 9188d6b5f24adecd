// A kept GL program's file on any bytes, looked up under the key its header
// names: it may be refused, never read outside the input, and what it gives
// lies inside the input and is written back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t key = 0;
  if (size >= 24)
    for (int i = 0; i < 8; i++) key |= static_cast<uint64_t>(data[16 + i]) << (8 * i);
  ProgramFile f;
  if (!ParseProgramFile(data, size, key, &f)) return 0;
  if (f.binary < data || f.binary + f.length != data + size || f.length == 0) __builtin_trap();
  const std::vector<uint8_t> again = EncodeProgramFile(key, f.format, f.binary, f.length);
  if (again.size() != size || memcmp(again.data(), data, size) != 0) __builtin_trap();
  if (ParseProgramFile(data, size, key + 1, &f)) __builtin_trap();
  return 0;
}
