// Little-endian bytes as the game's binary files store them, for the writers
// beside the readers.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

inline void PutInt16(std::vector<uint8_t>& out, int16_t value) {
  uint16_t u = static_cast<uint16_t>(value);
  out.push_back(static_cast<uint8_t>(u));
  out.push_back(static_cast<uint8_t>(u >> 8));
}
inline void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  uint32_t u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
inline void PutFloat32(std::vector<uint8_t>& out, float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutInt32(out, bits);
}
