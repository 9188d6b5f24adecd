// Windows bitmaps: core and info headers (V3 to V5), 1/4/8-bit palettes,
// 16/24/32-bit pixels, bit fields, bottom-up and top-down rows.  A 32-bit
// file is opaque unless its header gives an alpha mask.
#include <cstring>

#include "platform/image.h"
#include "platform/image_bytes.h"

namespace {

// Turns a Windows bitmap in memory into ARGB pixels, top row first. Decode reads the header, sets
// up a palette or the channel masks, and allocates the picture only once the whole pixel array is
// known to lie inside the file. The row loops after that read without further checks, so the
// bounds have to be settled before them. ImageDecodeBmp wraps it and empties the result when it
// fails.
bool Decode(const uint8_t* data, size_t size, ImageArgb* out) {
  if (!data || !out || size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  uint32_t pixelOffset = ImageRead32(data + 10);
  uint32_t headerSize = ImageRead32(data + 14);
  if (!ImageInside(size, 14, headerSize)) return false;
  const uint8_t* h = data + 14;
  // 64 bits wide so that negating a height of -2147483648 below cannot overflow before the range
  // check refuses it.
  int64_t width, height;
  uint32_t bpp, compression = 0, colours = 0;
  int paletteEntry = 4;
  if (headerSize == 12) {  // the old core header
    width = ImageRead16(h + 4);
    height = static_cast<int16_t>(ImageRead16(h + 6));
    bpp = ImageRead16(h + 10);
    paletteEntry = 3;
  } else if (headerSize >= 40) {
    width = static_cast<int32_t>(ImageRead32(h + 4));
    height = static_cast<int32_t>(ImageRead32(h + 8));
    bpp = ImageRead16(h + 14);
    compression = ImageRead32(h + 16);
    colours = ImageRead32(h + 32);
  } else {
    return false;
  }
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > ImageMaxSide || height > ImageMaxSide) return false;

  // Bit fields: inside a V4/V5 header, or three (four) masks after a V3 one.
  ImageMaskChannel r, g, b, a;
  bool masks = compression == 3 || compression == 6;
  if (compression != 0 && !masks) return false;  // run-length files are not read
  // End of the header and of any masks after it. Masks are accepted only at 16 or 32 bits, so a
  // palette starts right at the header's end.
  uint64_t maskEnd = 14 + headerSize;
  if (masks) {
    if (bpp != 16 && bpp != 32) return false;
    const uint8_t* m = h + 40;
    // Sizes 40 to 51 have no room for the masks, so they are read after the header, with their own
    // bounds check; from 56 on the header also holds an alpha mask, at its offset 52.
    if (headerSize < 52) {
      uint64_t count = compression == 6 ? 4 : 3;
      if (!ImageInside(size, maskEnd, count * 4)) return false;
      m = data + maskEnd;
      maskEnd += count * 4;
      if (count == 4) a.set(ImageRead32(m + 12));
    } else if (headerSize >= 56) {
      a.set(ImageRead32(m + 12));
    }
    r.set(ImageRead32(m));
    g.set(ImageRead32(m + 4));
    b.set(ImageRead32(m + 8));
  } else if (bpp == 16) {
    // Plain 16-bit pixels are 5-5-5: a red of 16 reads as (16 * 255 + 15) / 31 = 132. The alpha
    // mask stays 0, so get() answers 255.
    r.set(0x7C00);
    g.set(0x03E0);
    b.set(0x001F);
  }

  uint32_t palette[256];
  if (bpp == 1 || bpp == 4 || bpp == 8) {
    uint32_t max = 1u << bpp;
    if (colours == 0 || colours > max) colours = max;
    if (!ImageInside(size, maskEnd, static_cast<uint64_t>(colours) * paletteEntry)) return false;
    const uint8_t* p = data + maskEnd;
    // All 256 entries are filled, so no index a pixel can hold reads an unset one.
    for (uint32_t i = 0; i < 256; i++) {
      if (i < colours)
        palette[i] = ImageArgbOf(255, p[i * paletteEntry + 2], p[i * paletteEntry + 1],
                                 p[i * paletteEntry]);
      else
        palette[i] = 0xFF000000u;  // an index past the palette reads black
    }
  } else if (bpp != 16 && bpp != 24 && bpp != 32) {
    return false;
  }

  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
  // bytes.
  uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
  if (!ImageInside(size, pixelOffset, stride * static_cast<uint64_t>(height))) return false;
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int64_t y = 0; y < height; y++) {
    const uint8_t* row = data + pixelOffset + stride * y;
    int64_t outY = topDown ? y : height - 1 - y;
    uint32_t* dst = out->pixels.data() + outY * width;
    // The common depths a row at a time, without the choice at every pixel.
    if (bpp == 24) {
      for (int64_t x = 0; x < width; x++)
        dst[x] = ImageArgbOf(255, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
      continue;
    }
    if (bpp == 8) {
      for (int64_t x = 0; x < width; x++) dst[x] = palette[row[x]];
      continue;
    }
    if (bpp == 32 && !masks) {
      for (int64_t x = 0; x < width; x++) dst[x] = ImageRead32(row + x * 4) | 0xFF000000u;
      continue;
    }
    for (int64_t x = 0; x < width; x++) {
      uint32_t c;
      switch (bpp) {
        // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
        case 1: c = palette[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
        // The even pixel is the high half: x = 3 is the low half of byte 1.
        case 4: c = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; break;
        case 8: c = palette[row[x]]; break;
        case 16: {
          uint32_t v = ImageRead16(row + x * 2);
          c = ImageArgbOf(a.get(v, 255), r.get(v, 0), g.get(v, 0), b.get(v, 0));
          break;
        }
        case 24: c = ImageArgbOf(255, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
        default: {
          uint32_t v = ImageRead32(row + x * 4);
          if (masks)
            c = ImageArgbOf(a.get(v, 255), r.get(v, 0), g.get(v, 0), b.get(v, 0));
          else
            c = v | 0xFF000000u;
          break;
        }
      }
      dst[x] = c;
    }
  }
  return true;
}

}  // namespace

bool ImageDecodeBmp(const uint8_t* data, size_t size, ImageArgb* out) {
  if (!out) return false;
  if (Decode(data, size, out)) return true;
  *out = ImageArgb{};
  return false;
}
