// Small image files written byte by byte, for the decoder tests and the
// texture loading tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// Low byte first, as all three formats store their numbers; bits above the sixteenth are dropped.
inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(v & 255);
  b.push_back((v >> 8) & 255);
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Overwrites four bytes in place and never grows b, so at + 3 must already lie inside it. Used for
// fields whose value is known only later.
inline void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; k++) b[at + k] = (v >> (8 * k)) & 255;
}

// The 3 x 2 test picture, top row first: red, green, blue / white, a
// half-transparent dark colour, grey.
constexpr int W = 3, H = 2;
// All six colours differ, so a swapped row, column or channel shows. `alpha` changes pixel 4
// alone.
inline std::vector<uint32_t> Picture(bool alpha) {
  return {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
          0xFFFFFFFFu, alpha ? 0x80102030u : 0xFF102030u, 0xFF808080u};
}

// ---- BMP -------------------------------------------------------------------------------
struct BmpOptions {
  int bpp = 24;           // 1, 4, 8, 16, 24, 32
  bool topDown = false;
  int headerSize = 40;    // 12 core, 40 info, 56 with the alpha mask inside
  bool bitfields = false;  // 32-bit with masks (alpha mask when headerSize >= 56)
};

// Palette pictures use a palette of the picture's own colours (index = pixel number).
inline Bytes Bmp(const BmpOptions& o, const std::vector<uint32_t>& pixels, int w = W, int h = H) {
  // The file length and the pixel offset go in as zeros and are patched through Set32 once the
  // parts before them have been written.
  Bytes b = {'B', 'M'};
  Put32(b, 0);  // file size, filled below
  Put32(b, 0);
  Put32(b, 0);  // pixel offset, filled below
  Put32(b, static_cast<uint32_t>(o.headerSize));
  // The core header has 16-bit sizes and no sign for the row order, so topDown must stay false
  // with it.
  if (o.headerSize == 12) {
    Put16(b, w);
    Put16(b, h);
    Put16(b, 1);
    Put16(b, o.bpp);
  } else {
    Put32(b, w);
    // A negative height means top row first: 2 becomes 0xFFFFFFFE.
    Put32(b, static_cast<uint32_t>(o.topDown ? -h : h));
    Put16(b, 1);
    Put16(b, o.bpp);
    Put32(b, o.bitfields ? 3 : 0);
    // The fourth of these, at byte 46, is the number of palette colours; zero stands for the full
    // 1 << bpp.
    for (int i = 0; i < 5; i++) Put32(b, 0);
    // The four masks bring 40 bytes to 56, so the padding loop adds bytes only for a larger
    // header.
    if (o.headerSize >= 56) {
      Put32(b, 0x00FF0000u);
      Put32(b, 0x0000FF00u);
      Put32(b, 0x000000FFu);
      Put32(b, 0xFF000000u);
      while (b.size() < 14u + o.headerSize) b.push_back(0);
    } else if (o.bitfields) {
      Put32(b, 0x00FF0000u);
      Put32(b, 0x0000FF00u);
      Put32(b, 0x000000FFu);
    }
  }
  if (o.bpp <= 8) {
    // The palette is written in full, black past the last pixel. At 1 bit only the first two
    // colours fit.
    int entries = 1 << o.bpp;
    for (int i = 0; i < entries; i++) {
      uint32_t c = i < static_cast<int>(pixels.size()) ? pixels[i] : 0;
      b.push_back(c & 255);
      b.push_back((c >> 8) & 255);
      b.push_back((c >> 16) & 255);
      // Core palettes have three bytes an entry, the later headers four.
      if (o.headerSize != 12) b.push_back(0);
    }
  }
  Set32(b, 10, static_cast<uint32_t>(b.size()));
  // Rows are padded to a multiple of four bytes: three pixels take 12 bytes at 24 bits, 8 at 16
  // bits and 4 at 1 bit.
  size_t stride = ((static_cast<size_t>(w) * o.bpp + 31) / 32) * 4;
  for (int r = 0; r < h; r++) {
    int y = o.topDown ? r : h - 1 - r;
    Bytes row(stride, 0);
    for (int x = 0; x < w; x++) {
      uint32_t c = pixels[y * w + x];
      int index = y * w + x;
      switch (o.bpp) {
        // The leftmost pixel sits in the highest bit, and for 4 bits in the high half of the byte.
        case 1: row[x / 8] |= (index & 1) << (7 - x % 8); break;
        case 4: row[x / 2] |= (index & 15) << (x % 2 ? 0 : 4); break;
        case 8: row[x] = index; break;
        case 16: {
          uint32_t v = (((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31);
          row[x * 2] = v & 255;
          row[x * 2 + 1] = v >> 8;
          break;
        }
        case 24:
          row[x * 3] = c & 255;
          row[x * 3 + 1] = (c >> 8) & 255;
          row[x * 3 + 2] = (c >> 16) & 255;
          break;
        default:
          for (int k = 0; k < 4; k++) row[x * 4 + k] = (c >> (8 * k)) & 255;
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  Set32(b, 2, static_cast<uint32_t>(b.size()));
  return b;
}

// ---- TGA -------------------------------------------------------------------------------
struct TgaOptions {
  int type = 2;  // 1 mapped, 2 true colour, 3 grey; + 8 for run-length
  int bits = 24;
  bool topDown = false;
  bool rightToLeft = false;
};

inline Bytes Tga(const TgaOptions& o, const std::vector<uint32_t>& pixels, int w = W, int h = H) {
  // Run-length types add 8, so the low three bits give the plain kind: 10 gives 2 and 9 gives 1.
  int base = o.type & 7;
  bool rle = o.type >= 9;
  // The leading 3 is the length of the text "id!" put after the header, which a reader must skip
  // to find the palette or pixels.
  Bytes b = {3, static_cast<uint8_t>(base == 1 ? 1 : 0), static_cast<uint8_t>(o.type)};
  Put16(b, 0);
  Put16(b, base == 1 ? static_cast<uint32_t>(pixels.size()) : 0);
  b.push_back(base == 1 ? 24 : 0);
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, w);
  Put16(b, h);
  b.push_back(static_cast<uint8_t>(o.bits));
  // The low bits count the alpha bits; 0x10 and 0x20 give the directions of columns and rows.
  b.push_back(static_cast<uint8_t>((o.bits == 32 ? 8 : 0) | (o.rightToLeft ? 0x10 : 0) |
                                   (o.topDown ? 0x20 : 0)));
  b.insert(b.end(), {'i', 'd', '!'});
  if (base == 1)
    for (uint32_t c : pixels) {
      b.push_back(c & 255);
      b.push_back((c >> 8) & 255);
      b.push_back((c >> 16) & 255);
    }
  // One flat list over all rows, so a run may continue past the end of a row.
  std::vector<Bytes> items;  // each pixel's bytes, in file order
  for (int r = 0; r < h; r++) {
    int y = o.topDown ? r : h - 1 - r;
    for (int k = 0; k < w; k++) {
      int x = o.rightToLeft ? w - 1 - k : k;
      uint32_t c = pixels[y * w + x];
      Bytes p;
      if (base == 1) p.push_back(static_cast<uint8_t>(y * w + x));
      else if (base == 3) p.push_back(c & 255);
      else for (int q = 0; q < o.bits / 8; q++) p.push_back((c >> (8 * q)) & 255);
      items.push_back(p);
    }
  }
  if (!rle) {
    for (const Bytes& p : items) b.insert(b.end(), p.begin(), p.end());
  } else {
    // Runs of equal pixels as run packets, the rest as raw packets of one.
    for (size_t i = 0; i < items.size();) {
      size_t run = 1;
      while (i + run < items.size() && run < 128 && items[i + run] == items[i]) run++;
      if (run > 1) {
        // The high bit marks a run and the rest holds the length less one: 3 pixels give 0x82, and
        // the limit of 128 gives 0xFF.
        b.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
        b.insert(b.end(), items[i].begin(), items[i].end());
      } else {
        b.push_back(0);
        b.insert(b.end(), items[i].begin(), items[i].end());
      }
      i += run;
    }
  }
  return b;
}

// ---- DDS -------------------------------------------------------------------------------
inline Bytes DdsHeader(int w, int h, uint32_t pfFlags, uint32_t fourCC, uint32_t bits,
                       uint32_t r, uint32_t g, uint32_t bl, uint32_t a) {
  // Signature and header come to 128 bytes, with height stored before width.
  Bytes b = {'D', 'D', 'S', ' '};
  Put32(b, 124);
  Put32(b, 0x100F);
  Put32(b, h);
  Put32(b, w);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 1);
  for (int i = 0; i < 11; i++) Put32(b, 0);
  Put32(b, 32);
  Put32(b, pfFlags);
  Put32(b, fourCC);
  Put32(b, bits);
  Put32(b, r);
  Put32(b, g);
  Put32(b, bl);
  Put32(b, a);
  Put32(b, 0x1000);
  for (int i = 0; i < 4; i++) Put32(b, 0);
  return b;
}

inline uint32_t FourCC(const char* s) {
  // The first letter lands in the lowest byte, so Put32 writes the code in reading order.
  return static_cast<uint32_t>(s[0]) | (s[1] << 8) | (s[2] << 16) | (static_cast<uint32_t>(s[3]) << 24);
}

// Uncompressed: 32-bit ARGB with or without alpha, or 24-bit.
inline Bytes DdsRgb(int bits, bool alpha, const std::vector<uint32_t>& pixels, int w = W, int h = H) {
  Bytes b = DdsHeader(w, h, 0x40 | (alpha ? 1 : 0), 0, bits, 0xFF0000, 0xFF00, 0xFF,
                      alpha ? 0xFF000000u : 0);
  // Rows follow one another without padding, 9 bytes for three 24-bit pixels. At 32 bits the top
  // byte is written even when `alpha` is false.
  for (uint32_t c : pixels)
    for (int k = 0; k < bits / 8; k++) b.push_back((c >> (8 * k)) & 255);
  return b;
}

inline Bytes Dxt(const char* fourCC, int w, int h, const Bytes& block) {
  Bytes b = DdsHeader(w, h, 0x4, FourCC(fourCC), 0, 0, 0, 0, 0);
  // Sides round up to whole 4 x 4 blocks: 5 x 3 needs 2 x 1. Each block is the same copy.
  int blocks = ((w + 3) / 4) * ((h + 3) / 4);
  for (int i = 0; i < blocks; i++) b.insert(b.end(), block.begin(), block.end());
  return b;
}

// A colour block of end points c0, c1 (565) with pixel i taking index i mod 4.
inline Bytes ColourBlock(uint32_t c0, uint32_t c1) {
  Bytes b;
  Put16(b, c0);
  Put16(b, c1);
  // 0xE4 is 11 10 01 00 in binary, and the lowest pair belongs to the leftmost pixel.
  Put32(b, 0xE4E4E4E4u);  // 0, 1, 2, 3 per row
  return b;
}

// A picture whose every texel differs, alpha too unless `opaque` (as a
// 24-bit bitmap is).
inline std::vector<uint32_t> Noise(int w, int h, uint32_t seed, bool opaque = false) {
  std::vector<uint32_t> p(static_cast<size_t>(w) * h);
  uint32_t s = seed;
  for (uint32_t& c : p) {
    // Unsigned arithmetic wraps, so a seed gives the same picture on every run.
    s = s * 214013u + 2531011u;
    // The low bits of s repeat after few steps, the lowest simply alternating; the shift mixes
    // higher bits into them.
    c = (s ^ (s >> 13)) | (opaque ? 0xFF000000u : 0u);
  }
  return p;
}

}  // namespace fixtures
