// DirectDraw surfaces: the first level of the first face, uncompressed
// (any bit masks of 8 to 32 bits, luminance, alpha only) or DXT1/2/3/4/5.
#include <cstring>

#include "platform/image.h"
#include "platform/image_bytes.h"

namespace {

// Decodes the first picture in a DirectDraw surface to ARGB pixels; data past it is ignored.
// Decode checks the header and the sides, then takes one of two paths: block-compressed files go
// through DecodeBlock, which works out the alphas and gets its colours from ColourBlock, while
// others are read pixel by pixel through the header's bit masks. Each path checks the size of its
// data once, before allocating the picture. ImageDecodeDds empties the result on failure, since
// Decode sets the sides before its last checks.
constexpr uint32_t FlagAlphaPixels = 0x1, FlagAlpha = 0x2, FlagFourCC = 0x4, FlagRgb = 0x40,
                   FlagLuminance = 0x20000;

// The tag as the header stores it, first letter in the lowest byte: "DXT1" gives 0x31545844.
uint32_t FourCC(const char* s) { return ImageRead32(reinterpret_cast<const uint8_t*>(s)); }

// The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248 | 7
// = 255, and 16 becomes 128 | 4 = 132.
void Expand565(uint32_t v, uint32_t* r, uint32_t* g, uint32_t* b) {
  uint32_t r5 = (v >> 11) & 31, g6 = (v >> 5) & 63, b5 = v & 31;
  *r = (r5 << 3) | (r5 >> 2);
  *g = (g6 << 2) | (g6 >> 4);
  *b = (b5 << 3) | (b5 >> 2);
}

// The four colours of a colour block; three and transparent black when
// `allowTransparent` and the first end point is not above the second.
void ColourBlock(const uint8_t* p, bool allowTransparent, uint32_t colours[4]) {
  uint32_t c0 = ImageRead16(p), c1 = ImageRead16(p + 2);
  uint32_t r[4], g[4], b[4];
  Expand565(c0, &r[0], &g[0], &b[0]);
  Expand565(c1, &r[1], &g[1], &b[1]);
  // The packed 16-bit values are compared, not the expanded channels.
  if (c0 > c1 || !allowTransparent) {
    for (int k = 0; k < 2; k++) {
      // One and two thirds of the way between the end points, rounded: 255 and 0 give 170 and 85.
      r[2 + k] = ((2 - k) * r[0] + (1 + k) * r[1] + 1) / 3;
      g[2 + k] = ((2 - k) * g[0] + (1 + k) * g[1] + 1) / 3;
      b[2 + k] = ((2 - k) * b[0] + (1 + k) * b[1] + 1) / 3;
    }
    for (int k = 0; k < 4; k++) colours[k] = ImageArgbOf(255, r[k], g[k], b[k]);
  } else {
    r[2] = (r[0] + r[1]) / 2;
    g[2] = (g[0] + g[1]) / 2;
    b[2] = (b[0] + b[1]) / 2;
    for (int k = 0; k < 3; k++) colours[k] = ImageArgbOf(255, r[k], g[k], b[k]);
    colours[3] = 0;
  }
}

// One 4 x 4 block into the image, clipped at its edges.
void DecodeBlock(const uint8_t* p, int format, int bx, int by, ImageArgb* out) {
  uint32_t alpha[16];
  const uint8_t* colour = p;
  if (format == 1) {
    for (uint32_t& a : alpha) a = 256;  // keep the colour block's own alpha
  } else if (format == 3) {
    for (int i = 0; i < 16; i++) {
      // The even texel is in the low half of the byte; times 17 spreads 0..15 over 0..255, so 7
      // gives 119.
      uint32_t nibble = (p[i / 2] >> ((i & 1) * 4)) & 15;
      alpha[i] = nibble * 17;
    }
    colour = p + 8;
  } else {
    uint32_t a0 = p[0], a1 = p[1], table[8] = {a0, a1};
    if (a0 > a1) {
      // Six steps between the end points: 255 and 0 give 219 for k = 1 and 36 for k = 6.
      for (int k = 1; k < 7; k++) table[k + 1] = ((7 - k) * a0 + k * a1 + 3) / 7;
    } else {
      // Four steps here, leaving the last two entries for exact 0 and 255.
      for (int k = 1; k < 5; k++) table[k + 1] = ((5 - k) * a0 + k * a1 + 2) / 5;
      table[6] = 0;
      table[7] = 255;
    }
    // The 3-bit indices cross byte borders (texel 2 takes bits 6 to 8), so the six bytes are
    // joined first.
    uint64_t bitsAll = 0;
    for (int k = 0; k < 6; k++) bitsAll |= static_cast<uint64_t>(p[2 + k]) << (8 * k);
    for (int i = 0; i < 16; i++) alpha[i] = table[(bitsAll >> (3 * i)) & 7];
    colour = p + 8;
  }
  uint32_t colours[4];
  // Only DXT1 has the transparent mode; in the others the order of the end points does not matter.
  ColourBlock(colour, format == 1, colours);
  uint32_t indices = ImageRead32(colour + 4);
  for (int i = 0; i < 16; i++) {
    int x = bx * 4 + (i & 3), y = by * 4 + i / 4;
    // A width of 5 takes two blocks, and the second gives only its first column.
    if (x >= out->width || y >= out->height) continue;
    uint32_t c = colours[(indices >> (2 * i)) & 3];
    if (alpha[i] != 256) c = (c & 0x00FFFFFFu) | (alpha[i] << 24);
    out->pixels[static_cast<size_t>(y) * out->width + x] = c;
  }
}

bool Decode(const uint8_t* data, size_t size, ImageArgb* out) {
  // The 4-byte signature and the 124-byte header make 128 bytes, so the fixed offsets below need
  // no checks of their own.
  if (!data || !out || size < 128 || memcmp(data, "DDS ", 4) != 0) return false;
  const uint8_t* h = data + 4;
  if (ImageRead32(h) != 124) return false;
  uint32_t height = ImageRead32(h + 8), width = ImageRead32(h + 12);
  const uint8_t* pf = h + 72;
  uint32_t pfFlags = ImageRead32(pf + 4), fourCC = ImageRead32(pf + 8);
  uint32_t bitCount = ImageRead32(pf + 12);
  if (width == 0 || height == 0 || width > ImageMaxSide || height > ImageMaxSide) return false;
  const uint8_t* pixels = data + 128;
  size_t available = size - 128;
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);

  if (pfFlags & FlagFourCC) {
    int format;
    if (fourCC == FourCC("DXT1")) format = 1;
    else if (fourCC == FourCC("DXT2") || fourCC == FourCC("DXT3")) format = 3;
    else if (fourCC == FourCC("DXT4") || fourCC == FourCC("DXT5")) format = 5;
    else return false;
    uint64_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    uint64_t blockBytes = format == 1 ? 8 : 16;
    if (!ImageInside(available, 0, blocksX * blocksY * blockBytes)) return false;
    out->pixels.assign(static_cast<size_t>(width) * height, 0);
    for (uint64_t by = 0; by < blocksY; by++)
      for (uint64_t bx = 0; bx < blocksX; bx++)
        DecodeBlock(pixels + (by * blocksX + bx) * blockBytes, format, static_cast<int>(bx),
                    static_cast<int>(by), out);
    return true;
  }

  if (!(pfFlags & (FlagRgb | FlagLuminance | FlagAlpha))) return false;
  if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return false;
  ImageMaskChannel r, g, b, a;
  r.set(ImageRead32(pf + 16));
  g.set(ImageRead32(pf + 20));
  b.set(ImageRead32(pf + 24));
  // Without either flag the mask stays 0 and every pixel gets alpha 255.
  if (pfFlags & (FlagAlphaPixels | FlagAlpha)) a.set(ImageRead32(pf + 28));
  bool luminance = (pfFlags & FlagLuminance) != 0;
  uint32_t bytes = bitCount / 8;
  uint64_t pitch = static_cast<uint64_t>(width) * bytes;  // rows are packed
  if (!ImageInside(available, 0, pitch * height)) return false;
  out->pixels.assign(static_cast<size_t>(width) * height, 0);
  for (uint32_t y = 0; y < height; y++) {
    const uint8_t* row = pixels + pitch * y;
    for (uint32_t x = 0; x < width; x++) {
      const uint8_t* p = row + static_cast<size_t>(x) * bytes;
      uint32_t v = 0;
      for (uint32_t k = 0; k < bytes; k++) v |= static_cast<uint32_t>(p[k]) << (8 * k);
      uint32_t c;
      if (luminance) {
        // Luminance comes through the red mask and is copied to the three channels.
        uint32_t l = r.get(v, 0);
        c = ImageArgbOf(a.get(v, 255), l, l, l);
      } else if (!r.mask && !g.mask && !b.mask) {
        c = ImageArgbOf(a.get(v, 255), 0, 0, 0);  // alpha only, as the old device sampled it
      } else {
        c = ImageArgbOf(a.get(v, 255), r.get(v, 0), g.get(v, 0), b.get(v, 0));
      }
      out->pixels[static_cast<size_t>(y) * width + x] = c;
    }
  }
  return true;
}

}  // namespace

bool ImageDecodeDds(const uint8_t* data, size_t size, ImageArgb* out) {
  if (!out) return false;
  if (Decode(data, size, out)) return true;
  *out = ImageArgb{};
  return false;
}
