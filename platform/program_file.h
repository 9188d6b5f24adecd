// The file a linked GL program is kept in between runs: "SKPB", version 1,
// the driver's binary format and the binary's length, the key the program
// was stored under (a hash of the driver and the sources), then the binary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ProgramFile {
  uint32_t format;
  const uint8_t* binary;  // into the bytes read
  uint32_t length;
};

// False when the bytes are not such a file stored under `key`.
bool ParseProgramFile(const uint8_t* data, size_t size, uint64_t key, ProgramFile* out);
std::vector<uint8_t> EncodeProgramFile(uint64_t key, uint32_t format, const uint8_t* binary,
                                       uint32_t length);
// The biggest binary a file may hold; a bigger one is not one of ours.
constexpr uint32_t ProgramFileMaxBinary = 16u << 20;
