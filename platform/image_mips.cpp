// The box filter of the smaller levels and the chain files that hold them.
#include "platform/image_mips.h"

#include <algorithm>
#include <cstring>

#include "platform/image_bytes.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "chain files hold their pixels as the host's words");

namespace {

constexpr char Magic[8] = {'S', 'E', 'L', 'K', 'M', 'I', 'P', '1'};

// The rounded mean of four texels, each channel on its own: the red and blue
// bytes are summed in one word and alpha and green in another, ten bits each
// in sixteen, so nothing carries into the next channel.
inline uint32_t Mean4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  constexpr uint32_t Low = 0x00FF00FFu;
  const uint32_t rb = (a & Low) + (b & Low) + (c & Low) + (d & Low) + 0x00020002u;
  const uint32_t ag = ((a >> 8) & Low) + ((b >> 8) & Low) + ((c >> 8) & Low) + ((d >> 8) & Low) +
                      0x00020002u;
  return ((rb >> 2) & Low) | (((ag >> 2) & Low) << 8);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int k = 0; k < 4; k++) p[k] = static_cast<uint8_t>(v >> (8 * k));
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 31;
  h *= 0x7FB5D329728EA185ull;
  h ^= h >> 27;
  h *= 0x81DADEF4BC2DD44Dull;
  return h ^ (h >> 33);
}

}  // namespace

int ImageFullChainLevels(int width, int height) {
  int levels = 1;
  while (width > 1 || height > 1) {
    width = ImageHalfSide(width);
    height = ImageHalfSide(height);
    levels++;
  }
  return levels;
}

size_t ImageChainPixels(int width, int height, int levels) {
  size_t total = 0;
  for (int i = 1; i < levels; i++) {
    width = ImageHalfSide(width);
    height = ImageHalfSide(height);
    total += static_cast<size_t>(width) * height;
  }
  return total;
}

void ImageHalveLevel(const uint32_t* src, int w, int h, uint32_t* dst) {
  const int dw = ImageHalfSide(w), dh = ImageHalfSide(h);
  for (int y = 0; y < dh; y++) {
    const uint32_t* r0 = src + static_cast<size_t>(std::min(y * 2, h - 1)) * w;
    const uint32_t* r1 = src + static_cast<size_t>(std::min(y * 2 + 1, h - 1)) * w;
    uint32_t* out = dst + static_cast<size_t>(y) * dw;
    for (int x = 0; x < dw; x++) {
      int x0 = std::min(x * 2, w - 1), x1 = std::min(x * 2 + 1, w - 1);
      out[x] = Mean4(r0[x0], r0[x1], r1[x0], r1[x1]);
    }
  }
}

// Four running sums and four sums of sums, a lane per pixel column modulo
// four: the loop is plain adds, which the compiler makes vector code of, so
// checking a picture costs a small part of making its levels.
ImagePixelSum ImageSumPixels(const uint32_t* argb, size_t count) {
  uint64_t a[4] = {1, 2, 3, 4}, b[4] = {0, 0, 0, 0};
  uint32_t all = 0xFFFFFFFFu;
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    for (int j = 0; j < 4; j++) {
      a[j] += argb[i + j];
      b[j] += a[j];
      all &= argb[i + j];
    }
  }
  for (; i < count; i++) {
    a[0] += argb[i];
    b[0] += a[0];
    all &= argb[i];
  }
  uint64_t h = Mix(count);
  for (int j = 0; j < 4; j++) h = Mix(h ^ a[j]) + Mix(h ^ b[j] ^ (static_cast<uint64_t>(j) << 61));
  return {h, (all >> 24) == 0xFFu};
}

bool ImageEncodeChain(const uint32_t* argb, int width, int height, int levels,
                      std::vector<uint8_t>* out) {
  if (!argb || !out || width <= 0 || height <= 0) return false;
  const int full = ImageFullChainLevels(width, height);
  levels = levels == 0 ? full : std::min(levels, full);
  if (levels < 2) return false;
  const size_t pixels = ImageChainPixels(width, height, levels);
  out->assign(ImageChainHeaderBytes + pixels * 4, 0);
  uint8_t* h = out->data();
  std::memcpy(h, Magic, sizeof Magic);
  Put32(h + 8, static_cast<uint32_t>(width));
  Put32(h + 12, static_cast<uint32_t>(height));
  Put32(h + 16, static_cast<uint32_t>(levels));
  const uint64_t sum = ImageSumPixels(argb, static_cast<size_t>(width) * height).checksum;
  Put32(h + 24, static_cast<uint32_t>(sum));
  Put32(h + 28, static_cast<uint32_t>(sum >> 32));
  std::vector<uint32_t> level(pixels);
  const uint32_t* src = argb;
  uint32_t* dst = level.data();
  int w = width, hgt = height;
  for (int i = 1; i < levels; i++) {
    ImageHalveLevel(src, w, hgt, dst);
    src = dst;
    w = ImageHalfSide(w);
    hgt = ImageHalfSide(hgt);
    dst += static_cast<size_t>(w) * hgt;
  }
  std::memcpy(h + ImageChainHeaderBytes, level.data(), pixels * 4);
  return true;
}

int ImageChainMatches(const uint8_t* data, size_t size, int width, int height, uint64_t checksum) {
  if (!data || size < ImageChainHeaderBytes || width <= 0 || height <= 0) return 0;
  if (std::memcmp(data, Magic, sizeof Magic) != 0) return 0;
  if (ImageRead32(data + 8) != static_cast<uint32_t>(width) ||
      ImageRead32(data + 12) != static_cast<uint32_t>(height) || ImageRead32(data + 20) != 0)
    return 0;
  const uint32_t levels = ImageRead32(data + 16);
  if (levels < 2 || levels > static_cast<uint32_t>(ImageFullChainLevels(width, height))) return 0;
  const uint64_t stored =
      ImageRead32(data + 24) | (static_cast<uint64_t>(ImageRead32(data + 28)) << 32);
  if (stored != checksum) return 0;
  const uint64_t pixels = ImageChainPixels(width, height, static_cast<int>(levels));
  if (size - ImageChainHeaderBytes != pixels * 4) return 0;
  return static_cast<int>(levels);
}

int ImageChainLevels(const uint8_t* data, size_t size, int width, int height, uint64_t checksum,
                     int wanted, const uint32_t** levels) {
  const int stored = ImageChainMatches(data, size, width, height, checksum);
  if (stored < 2) return 1;
  // The pixels after the 32-byte header are aligned for words when the
  // buffer comes from the allocator.
  const uint8_t* at = data + ImageChainHeaderBytes;
  int have = 1;
  for (; have < stored && have < wanted && have < ImageChainMaxLevels; have++) {
    width = ImageHalfSide(width);
    height = ImageHalfSide(height);
    levels[have] = reinterpret_cast<const uint32_t*>(at);
    at += static_cast<size_t>(width) * height * 4;
  }
  return have;
}
