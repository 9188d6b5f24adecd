/*
 * Packs a program binary behind a fixed 24-byte header and checks such bytes before handing the
 * binary back. Both directions spell out the same offsets, so a layout change must touch both and
 * raise Version.
 */
#include "platform/program_file.h"

#include <cstring>

namespace {

constexpr char Magic[4] = {'S', 'K', 'P', 'B'};
constexpr uint32_t Version = 1;
constexpr size_t HeaderBytes = 4 + 4 + 4 + 4 + 8;

// Built byte by byte, lowest first, so neither alignment nor the machine's byte order matters.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool ParseProgramFile(const uint8_t* data, size_t size, uint64_t key, ProgramFile* out) {
  if (!data || size < HeaderBytes || memcmp(data, Magic, 4) != 0) return false;
  if (ReadU32(data + 4) != Version) return false;
  const uint64_t stored =
      static_cast<uint64_t>(ReadU32(data + 16)) | static_cast<uint64_t>(ReadU32(data + 20)) << 32;
  if (stored != key) return false;
  const uint32_t length = ReadU32(data + 12);
  // The length must match exactly, so a cut or padded file is refused. The subtraction cannot
  // wrap, as size was checked first.
  if (length == 0 || length > ProgramFileMaxBinary || length != size - HeaderBytes) return false;
  *out = {ReadU32(data + 8), data + HeaderBytes, length};
  return true;
}

// ParseProgramFile takes back only lengths from 1 to ProgramFileMaxBinary.
std::vector<uint8_t> EncodeProgramFile(uint64_t key, uint32_t format, const uint8_t* binary,
                                       uint32_t length) {
  std::vector<uint8_t> bytes(HeaderBytes + length);
  memcpy(bytes.data(), Magic, 4);
  PutU32(bytes.data() + 4, Version);
  PutU32(bytes.data() + 8, format);
  PutU32(bytes.data() + 12, length);
  PutU32(bytes.data() + 16, static_cast<uint32_t>(key));
  PutU32(bytes.data() + 20, static_cast<uint32_t>(key >> 32));
  if (length) memcpy(bytes.data() + HeaderBytes, binary, length);
  return bytes;
}
