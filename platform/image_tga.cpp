// Truevision TGA: colour-mapped, true-colour and grey, plain or run-length,
// 8/15/16/24/32 bits, any of the four row and column orders.
#include <utility>

#include "platform/image.h"
#include "platform/image_bytes.h"

namespace {

// One pixel of `bytes` bytes (or a colour-map entry) to ARGB.
uint32_t TgaColour(const uint8_t* p, int bits, bool grey, bool alpha16) {
  switch (bits) {
    // Only grey pixels take this case with a real colour; colour-map indices are looked up in
    // Decode instead.
    case 8: return grey ? ImageArgbOf(255, p[0], p[0], p[0]) : 0;
    case 15:
    case 16: {
      uint32_t v = ImageRead16(p);
      uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      // The top bit counts as alpha only if the header declares alpha bits; otherwise the pixel is
      // opaque.
      uint32_t a = alpha16 ? ((v & 0x8000) ? 255 : 0) : 255;
      // Five bits widen to eight by repeating their top three bits at the bottom, so the full
      // range is reached: 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
      return ImageArgbOf(a, (r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
    }
    case 24: return ImageArgbOf(255, p[2], p[1], p[0]);
    case 32: return ImageArgbOf(p[3], p[2], p[1], p[0]);
  }
  return 0;
}

// Works in file order: header, colour map, pixels, then flips in place. A failure in the pixel
// data can leave out partly filled; ImageDecodeTga clears it.
bool Decode(const uint8_t* data, size_t size, ImageArgb* out) {
  if (!data || !out || size < 18) return false;
  uint32_t idLength = data[0], mapType = data[1], type = data[2];
  uint32_t mapFirst = ImageRead16(data + 3), mapLength = ImageRead16(data + 5);
  uint32_t mapBits = data[7];
  int width = static_cast<int>(ImageRead16(data + 12));
  int height = static_cast<int>(ImageRead16(data + 14));
  int bits = data[16];
  uint32_t descriptor = data[17];
  bool rle = type >= 9;
  // Types 9 to 11 are the run-length forms of 1 to 3, so type 10 is handled as true-colour type 2.
  uint32_t base = rle ? type - 8 : type;
  if (base < 1 || base > 3 || (rle && type > 11) || mapType > 1) return false;
  if (width <= 0 || height <= 0 || width > ImageMaxSide || height > ImageMaxSide) return false;
  bool mapped = base == 1, grey = base == 3;
  if (mapped && (mapType != 1 || bits != 8)) return false;
  if (grey && bits != 8) return false;
  if (base == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
  bool alpha16 = (descriptor & 15) != 0;

  // The optional identification text lies between the 18-byte header and the colour map and is
  // stepped over.
  uint64_t pos = 18 + idLength;
  uint32_t palette[256];
  // An index the map does not define therefore comes out opaque black.
  for (uint32_t& c : palette) c = 0xFF000000u;
  if (mapType == 1) {
    if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
    // Rounds up to whole bytes: a 15-bit entry takes (15 + 7) / 8 = 2.
    uint64_t entry = (mapBits + 7) / 8;
    if (!ImageInside(size, pos, entry * mapLength)) return false;
    // Entries are numbered from mapFirst; only the ones an 8-bit index can reach are kept.
    for (uint32_t i = 0; i < mapLength; i++) {
      uint32_t index = mapFirst + i;
      if (index < 256)
        palette[index] = TgaColour(data + pos + i * entry, static_cast<int>(mapBits), false,
                                   alpha16);
    }
    // Moves past the whole map, including entries that were not kept. A true-colour or grey file
    // may carry a map too, and its pixels still start after it.
    pos += entry * mapLength;
  }

  int bytes = (bits + 7) / 8;
  size_t count = static_cast<size_t>(width) * height;
  // A packet of at most 1 + bytes bytes gives at most 128 pixels: a file too
  // short for its size fails before the picture is allocated.
  if (pos > size || (rle && count > (size - pos) * 128) ||
      (!rle && count > (size - pos) / bytes))
    return false;
  out->width = width;
  out->height = height;
  out->pixels.assign(count, 0);
  auto colourAt = [&](const uint8_t* p) {
    return mapped ? palette[p[0]] : TgaColour(p, bits, grey, alpha16);
  };
  // Pixels come in file order; placed afterwards by the origin bits.
  std::vector<uint32_t>& px = out->pixels;
  if (!rle) {
    if (!ImageInside(size, pos, static_cast<uint64_t>(count) * bytes)) return false;
    for (size_t i = 0; i < count; i++) px[i] = colourAt(data + pos + i * bytes);
  } else {
    size_t i = 0;
    while (i < count) {
      if (!ImageInside(size, pos, 1)) return false;
      // The low seven bits hold the pixel count less one, and the top bit marks a repeat: 0x83
      // repeats one stored pixel four times, while 0x03 is followed by four separate pixels.
      uint32_t packet = data[pos++];
      size_t run = (packet & 127) + 1;
      // The last packet may claim more pixels than remain; the surplus is dropped so that px is
      // not overrun. Packets may cross row ends, since i counts over the whole picture.
      if (run > count - i) run = count - i;
      if (packet & 128) {
        if (!ImageInside(size, pos, bytes)) return false;
        uint32_t c = colourAt(data + pos);
        pos += bytes;
        for (size_t k = 0; k < run; k++) px[i++] = c;
      } else {
        if (!ImageInside(size, pos, static_cast<uint64_t>(run) * bytes)) return false;
        for (size_t k = 0; k < run; k++, pos += bytes) px[i++] = colourAt(data + pos);
      }
    }
  }
  // With both bits clear the file starts at the bottom left, so rows are swapped unless topDown is
  // set. Halving the height leaves the middle row of an odd count in place.
  bool rightToLeft = (descriptor & 0x10) != 0, topDown = (descriptor & 0x20) != 0;
  if (!topDown)
    for (int y = 0; y < height / 2; y++)
      for (int x = 0; x < width; x++)
        std::swap(px[static_cast<size_t>(y) * width + x],
                  px[static_cast<size_t>(height - 1 - y) * width + x]);
  if (rightToLeft)
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width / 2; x++)
        std::swap(px[static_cast<size_t>(y) * width + x],
                  px[static_cast<size_t>(y) * width + width - 1 - x]);
  return true;
}

}  // namespace

bool ImageDecodeTga(const uint8_t* data, size_t size, ImageArgb* out) {
  if (!out) return false;
  if (Decode(data, size, out)) return true;
  *out = ImageArgb{};
  return false;
}
