// Little-endian reads for the decoders.  Callers check the bounds first.
#pragma once
#include <cstddef>
#include <cstdint>

inline uint32_t ImageRead16(const uint8_t* p) { return p[0] | (p[1] << 8); }
inline uint32_t ImageRead32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// True when [offset, offset + length) lies inside a buffer of `size` bytes.
inline bool ImageInside(size_t size, uint64_t offset, uint64_t length) {
  return offset <= size && length <= size - offset;
}
inline uint32_t ImageArgbOf(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// A channel read through a bit mask, scaled to 0..255.  Mask 0 gives `absent`.
struct ImageMaskChannel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
  void set(uint32_t m) {
    mask = m;
    shift = 0;
    max = 0;
    if (!m) return;
    while (!((m >> shift) & 1)) shift++;
    max = m >> shift;
  }
  uint32_t get(uint32_t pixel, uint32_t absent) const {
    if (!mask) return absent;
    uint32_t v = (pixel & mask) >> shift;
    return static_cast<uint32_t>((static_cast<uint64_t>(v) * 255 + max / 2) / max);
  }
};
