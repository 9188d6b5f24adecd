// A mip chain file on any bytes, against a picture of the size and checksum
// its own header names (so that the fuzzer reaches the levels): it may be
// passed over, never read outside the input or crash, and the levels it
// gives lie inside it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/image_bytes.h"
#include "platform/image_mips.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy from the allocator: the loader's buffers are aligned for words.
  std::vector<uint8_t> bytes(data, data + size);
  int width = 1, height = 1;
  uint64_t checksum = 0;
  if (size >= ImageChainHeaderBytes) {
    width = static_cast<int>(ImageRead32(data + 8) & 0x3FFF);
    height = static_cast<int>(ImageRead32(data + 12) & 0x3FFF);
    checksum = ImageRead32(data + 24) | (static_cast<uint64_t>(ImageRead32(data + 28)) << 32);
  }
  const uint32_t* levels[ImageChainMaxLevels] = {};
  const int n = ImageChainLevels(bytes.data(), bytes.size(), width, height, checksum,
                                 ImageChainMaxLevels, levels);
  if (n < 1 || n > ImageChainMaxLevels) __builtin_trap();
  uint32_t seen = 0;
  int w = width, h = height;
  for (int i = 1; i < n; i++) {
    w = ImageHalfSide(w);
    h = ImageHalfSide(h);
    const size_t count = static_cast<size_t>(w) * h;
    const uint8_t* first = reinterpret_cast<const uint8_t*>(levels[i]);
    if (first < bytes.data() || first + count * 4 > bytes.data() + bytes.size()) __builtin_trap();
    for (size_t k = 0; k < count; k++) seen ^= levels[i][k];
  }
  // A picture of that size makes a chain that reads back as its own.
  if (width > 0 && height > 0 && width * height <= 4096) {
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height, seen);
    std::vector<uint8_t> chain;
    if (ImageEncodeChain(picture.data(), width, height, 0, &chain)) {
      uint64_t sum = ImageSumPixels(picture.data(), picture.size()).checksum;
      if (ImageChainMatches(chain.data(), chain.size(), width, height, sum) !=
          ImageFullChainLevels(width, height))
        __builtin_trap();
    }
  }
  return 0;
}
