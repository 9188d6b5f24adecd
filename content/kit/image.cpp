/*
 * Draws and filters float pictures and encodes them as BMP, DDS and PNG. The shape functions work
 * out a coverage for each pixel and leave clipping and compositing to BlendPixel, which is why
 * they may walk outside the picture. The three encoders build the complete file in a byte vector,
 * convert colours through ToByte, and hand the result to WriteBytes. Colours are held with
 * straight alpha, not premultiplied, and each function that mixes pixels depends on that.
 */
#include "kit/image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kit {

uint8_t ToByte(float v) {
  // Written as a negated test so that NaN also becomes 0.
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  // Adds a half to round to nearest: 0.5 gives 128.
  return uint8_t(int(v * 255.0f + 0.5f));
}

static Rgba Texel(const Image& img, int x, int y, bool wrap) {
  if (wrap) {
    // The remainder of a negative number is negative in C++, so the width is added and the
    // remainder taken again: x = -1 in a picture 8 wide gives 7.
    x = ((x % img.w) + img.w) % img.w;
    y = ((y % img.h) + img.h) % img.h;
  } else {
    x = std::clamp(x, 0, img.w - 1);
    y = std::clamp(y, 0, img.h - 1);
  }
  return img.at(x, y);
}

static Rgba Bilinear(const Image& img, float x, float y, bool wrap) {
  // Texel centres lie at +0.5, so the shift makes whole numbers fall on centres. Sampling at x =
  // 0.5 gives x0 = 0 and fx = 0, the exact first texel.
  x -= 0.5f;
  y -= 0.5f;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  Rgba a = Texel(img, x0, y0, wrap), b = Texel(img, x0 + 1, y0, wrap);
  Rgba c = Texel(img, x0, y0 + 1, wrap), d = Texel(img, x0 + 1, y0 + 1, wrap);
  return LerpRgba(LerpRgba(a, b, fx), LerpRgba(c, d, fx), fy);
}

Rgba Image::SampleWrap(float x, float y) const { return Bilinear(*this, x, y, true); }
Rgba Image::SampleClamp(float x, float y) const { return Bilinear(*this, x, y, false); }

// Makes the directory before each slash, outermost first, so "out/a/b.x" gives "out" and then
// "out/a"; the last name is left alone. The mkdir result is ignored because it also fails for a
// directory that exists. A real failure shows when the caller opens the file.
bool MakeParentDirs(const std::string& path) {
  // Starts at 1 so a leading slash does not yield an empty name.
  for (size_t i = 1; i < path.size(); i++) {
    if (path[i] != '/') continue;
    std::string dir = path.substr(0, i);
    mkdir(dir.c_str(), 0755);
  }
  return true;
}

// Low byte first, the order BMP and DDS use; PNG needs PutBe32 instead.
static void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
static void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  MakeParentDirs(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose is called before ok is looked at, so the file is closed after a short write too.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool WriteBmp24(const std::string& path, const Image& img) {
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels are 15 bytes, stored as 16.
  uint32_t row = uint32_t((img.w * 3 + 3) & ~3);
  uint32_t dataSize = row * uint32_t(img.h);
  std::vector<uint8_t> b;
  b.reserve(54 + dataSize);
  b.push_back('B');
  b.push_back('M');
  // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header.
  Put32(b, 54 + dataSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, uint32_t(img.w));
  Put32(b, uint32_t(img.h));  // bottom-up
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, dataSize);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // A positive height means the bottom row comes first, so the rows are written in reverse. Alpha
  // is dropped.
  for (int y = img.h - 1; y >= 0; y--) {
    // Padding is measured from the start of the row, as the 54 header bytes are not a multiple of
    // 4.
    size_t start = b.size();
    for (int x = 0; x < img.w; x++) {
      const Rgba& c = img.at(x, y);
      b.push_back(ToByte(c.b));
      b.push_back(ToByte(c.g));
      b.push_back(ToByte(c.r));
    }
    while (b.size() - start < row) b.push_back(0);
  }
  return WriteBytes(path, b);
}

// The header is the 4-byte magic plus 124 bytes. Fields must keep this order and count, unused
// ones included, or the pixels no longer start at byte 128.
bool WriteDds32(const std::string& path, const Image& img) {
  std::vector<uint8_t> b;
  b.reserve(128 + size_t(img.w) * img.h * 4);
  b.insert(b.end(), {'D', 'D', 'S', ' '});
  Put32(b, 124);
  Put32(b, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
  Put32(b, uint32_t(img.h));
  Put32(b, uint32_t(img.w));
  Put32(b, uint32_t(img.w * 4));
  Put32(b, 0);  // depth
  Put32(b, 0);  // mip count
  for (int i = 0; i < 11; i++) Put32(b, 0);
  Put32(b, 32);    // pixel format size
  Put32(b, 0x41);  // RGB with alpha
  Put32(b, 0);     // no FourCC
  Put32(b, 32);
  // Masks for red, green, blue and alpha in a little-endian word, which is why the bytes below go
  // out as blue, green, red, alpha.
  Put32(b, 0x00FF0000);
  Put32(b, 0x0000FF00);
  Put32(b, 0x000000FF);
  Put32(b, 0xFF000000);
  Put32(b, 0x1000);  // texture
  for (int i = 0; i < 4; i++) Put32(b, 0);
  for (const Rgba& c : img.px) {
    b.push_back(ToByte(c.b));
    b.push_back(ToByte(c.g));
    b.push_back(ToByte(c.r));
    b.push_back(ToByte(c.a));
  }
  return WriteBytes(path, b);
}

// PNG with stored (uncompressed) deflate blocks: no zlib needed.
static uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    ready = true;
  }
  // Inverting on entry and exit lets a result be passed back in as crc to continue over more data.
  crc = ~crc;
  for (size_t i = 0; i < n; i++) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

static void PutBe32(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v >> 24));
  b.push_back(uint8_t(v >> 16));
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}

// The length counts the data alone, while the checksum covers the type and the data, hence start
// is taken after the length. The type must have four characters.
static void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBe32(out, uint32_t(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

bool WritePng(const std::string& path, const Image& img) {
  std::vector<uint8_t> raw;
  raw.reserve(size_t(img.h) * (1 + img.w * 4));
  for (int y = 0; y < img.h; y++) {
    // Each row begins with a filter byte; 0 means the pixels are stored as they are.
    raw.push_back(0);
    for (int x = 0; x < img.w; x++) {
      const Rgba& c = img.at(x, y);
      raw.push_back(ToByte(c.r));
      raw.push_back(ToByte(c.g));
      raw.push_back(ToByte(c.b));
      raw.push_back(ToByte(c.a));
    }
  }
  std::vector<uint8_t> z{0x78, 0x01};
  size_t pos = 0;
  // A stored block holds at most 65535 bytes. A 100 x 200 picture has 200 * 401 = 80200 bytes and
  // needs blocks of 65535 and 14665, the second marked as last. Each block carries its length and
  // the complement, low byte first. The do loop writes a final block even when there is no data.
  do {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    z.push_back(uint8_t(n));
    z.push_back(uint8_t(n >> 8));
    z.push_back(uint8_t(~n));
    z.push_back(uint8_t((~n) >> 8));
    z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
    pos += n;
  } while (pos < raw.size());
  // The Adler-32 checksum that ends a zlib stream, taken over the raw bytes and not the blocks.
  uint32_t s1 = 1, s2 = 0;
  for (uint8_t v : raw) {
    s1 = (s1 + v) % 65521;
    s2 = (s2 + s1) % 65521;
  }
  PutBe32(z, (s2 << 16) | s1);
  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBe32(ihdr, uint32_t(img.w));
  PutBe32(ihdr, uint32_t(img.h));
  // 8 bits per channel, colour type 6 (RGBA), and defaults for the rest.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return WriteBytes(path, out);
}

void BlendPixel(Image& img, int x, int y, Rgba c, float cover) {
  if (x < 0 || y < 0 || x >= img.w || y >= img.h) return;
  float a = c.a * cover;
  if (a <= 0) return;
  Rgba& d = img.at(x, y);
  // The division by the resulting alpha keeps colours straight: a quarter-covered red pixel on a
  // fully transparent one stays pure red with alpha 0.25.
  float outA = a + d.a * (1 - a);
  if (outA <= 0) return;
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

void FillCircle(Image& img, float cx, float cy, float r, Rgba c) {
  // The box is one pixel wider than the circle to hold the soft rim.
  int x0 = int(std::floor(cx - r - 1)), x1 = int(std::ceil(cx + r + 1));
  int y0 = int(std::floor(cy - r - 1)), y1 = int(std::ceil(cy + r + 1));
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
      // Coverage falls from 1 to 0 across one pixel around the outline: a centre on the outline
      // gets 0.5.
      BlendPixel(img, x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

void FillRect(Image& img, float x0, float y0, float x1, float y1, Rgba c) {
  for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); y++)
    for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); x++) {
      // Coverage here is the exact overlap of pixel and rectangle: with x0 = 2.25, pixel 2 gets
      // 0.75 in x.
      float cx = std::clamp(std::min(x + 1.0f, x1) - std::max(float(x), x0), 0.0f, 1.0f);
      float cy = std::clamp(std::min(y + 1.0f, y1) - std::max(float(y), y0), 0.0f, 1.0f);
      BlendPixel(img, x, y, c, cx * cy);
    }
}

void FillCapsule(Image& img, float ax, float ay, float bx, float by, float r, Rgba c) {
  int x0 = int(std::floor(std::min(ax, bx) - r - 1)), x1 = int(std::ceil(std::max(ax, bx) + r + 1));
  int y0 = int(std::floor(std::min(ay, by) - r - 1)), y1 = int(std::ceil(std::max(ay, by) + r + 1));
  float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      float px = x + 0.5f - ax, py = y + 0.5f - ay;
      // Nearest point on the axis, clamped to its ends for the round caps; equal end points give a
      // circle.
      float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
      float d = std::hypot(px - t * dx, py - t * dy) - r;
      BlendPixel(img, x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

static bool InsidePolygon(const std::vector<float>& xy, float x, float y) {
  bool in = false;
  size_t n = xy.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    // The strict test on one end and not the other counts a vertex shared by two edges once, and
    // skips horizontal edges, which would divide by zero.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

void FillPolygon(Image& img, const std::vector<float>& xy, Rgba c) {
  // Points are x, y pairs, so fewer than three points draw nothing.
  if (xy.size() < 6) return;
  float minx = xy[0], maxx = xy[0], miny = xy[1], maxy = xy[1];
  for (size_t i = 0; i < xy.size(); i += 2) {
    minx = std::min(minx, xy[i]);
    maxx = std::max(maxx, xy[i]);
    miny = std::min(miny, xy[i + 1]);
    maxy = std::max(maxy, xy[i + 1]);
  }
  for (int y = int(std::floor(miny)); y <= int(std::ceil(maxy)); y++)
    for (int x = int(std::floor(minx)); x <= int(std::ceil(maxx)); x++) {
      int hits = 0;
      for (int sy = 0; sy < 4; sy++)
        for (int sx = 0; sx < 4; sx++)
          hits += InsidePolygon(xy, x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
      // 12 of the 16 samples inside give a coverage of 0.75.
      if (hits) BlendPixel(img, x, y, c, hits / 16.0f);
    }
}

void Dilate(Image& img, int passes, bool keepAlpha) {
  std::vector<uint8_t> filled(img.px.size());
  // Tracked apart from alpha, so that with keepAlpha the grown texels still count as filled in the
  // next pass.
  for (size_t i = 0; i < img.px.size(); i++) filled[i] = img.px[i].a > 0.5f;
  for (int p = 0; p < passes; p++) {
    // Each pass reads the state from its start and marks new texels in next. Otherwise texels
    // filled earlier in the scan would feed later ones and the colour would run several texels
    // right and down in one pass.
    std::vector<uint8_t> next = filled;
    Image src = img;
    for (int y = 0; y < img.h; y++)
      for (int x = 0; x < img.w; x++) {
        size_t i = size_t(y) * img.w + x;
        if (filled[i]) continue;
        Rgba sum{0, 0, 0, 0};
        int n = 0;
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= img.w || ny >= img.h) continue;
            size_t j = size_t(ny) * img.w + nx;
            if (!filled[j]) continue;
            sum.r += src.px[j].r;
            sum.g += src.px[j].g;
            sum.b += src.px[j].b;
            n++;
          }
        if (!n) continue;
        float a = img.px[i].a;
        img.px[i] = Rgba{sum.r / n, sum.g / n, sum.b / n, keepAlpha ? a : 1.0f};
        next[i] = 1;
      }
    filled.swap(next);
  }
}

Image Downscale2(const Image& img) {
  // An odd last row or column is dropped: 5 wide becomes 2.
  Image out(img.w / 2, img.h / 2);
  for (int y = 0; y < out.h; y++)
    for (int x = 0; x < out.w; x++) {
      Rgba s{0, 0, 0, 0};
      for (int k = 0; k < 4; k++) {
        const Rgba& c = img.at(2 * x + (k & 1), 2 * y + (k >> 1));
        s.r += c.r;
        s.g += c.g;
        s.b += c.b;
        s.a += c.a;
      }
      out.at(x, y) = Rgba{s.r / 4, s.g / 4, s.b / 4, s.a / 4};
    }
  return out;
}

void Blit(Image& dst, const Image& src, int x, int y, int w, int h) {
  if (w <= 0) w = src.w;
  if (h <= 0) h = src.h;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      // Pixel centres map to pixel centres: doubling a width of 4 to 8 samples the first pixel at
      // 0.25.
      Rgba c = (w == src.w && h == src.h)
                   ? src.at(i, j)
                   : src.SampleClamp((i + 0.5f) * src.w / w, (j + 0.5f) * src.h / h);
      // The source alpha is passed as coverage, so transparent parts leave the destination as it
      // was.
      BlendPixel(dst, x + i, y + j, Rgba{c.r, c.g, c.b, 1}, c.a);
    }
}

}  // namespace kit
