// Every decoder over small files the test writes itself: the pixels that
// come out, and failure (never a crash) on every cut-short or damaged copy.
#include <gtest/gtest.h>

#include <functional>

#include "image_fixtures.h"
#include "platform/image.h"

namespace {

using namespace fixtures;

// The colour after a trip through 5 bits a channel. The top three of the five bits are repeated
// below them, so full stays full: 0xFF gives 31 and again 0xFF, while 0x80 gives 16 and then 0x84.
uint32_t Quant555(uint32_t c) {
  auto q = [](uint32_t v) {
    uint32_t five = v >> 3;
    return (five << 3) | (five >> 2);
  };
  return 0xFF000000u | (q((c >> 16) & 255) << 16) | (q((c >> 8) & 255) << 8) | q(c & 255);
}

// f gets the pixel's index, not its colour, so a caller can take the result from another pixel, as
// the bmp1 case does.
std::vector<uint32_t> Map(const std::vector<uint32_t>& in, const std::function<uint32_t(int)>& f) {
  std::vector<uint32_t> out(in.size());
  for (size_t i = 0; i < in.size(); i++) out[i] = f(static_cast<int>(i));
  return out;
}

// One file and what it must decode to: 0xAARRGGBB pixels, top row first, whatever row order the
// file uses.
struct DecodeCase {
  const char* name;
  ImageType type;
  Bytes file;
  std::vector<uint32_t> expected;
};

std::vector<DecodeCase> Cases() {
  const auto opaque = Picture(false), alpha = Picture(true);
  std::vector<DecodeCase> c;
  c.push_back({"bmp24 bottom-up", IMAGE_BMP, Bmp({24, false}, opaque), opaque});
  c.push_back({"bmp24 top-down", IMAGE_BMP, Bmp({24, true}, opaque), opaque});
  c.push_back({"bmp24 core header", IMAGE_BMP, Bmp({24, false, 12}, opaque), opaque});
  // A plain 32-bit bitmap has no alpha; a masked one with an alpha mask does.
  c.push_back({"bmp32", IMAGE_BMP, Bmp({32, false}, alpha), opaque});
  c.push_back({"bmp32 alpha mask", IMAGE_BMP, Bmp({32, false, 56, true}, alpha), alpha});
  // With a 40-byte header the three colour masks follow it and no alpha mask is given. The file
  // still holds 0x80 in the fourth byte of pixel 4, which must come out as 0xFF.
  c.push_back({"bmp32 rgb masks", IMAGE_BMP, Bmp({32, true, 40, true}, alpha), opaque});
  c.push_back({"bmp16", IMAGE_BMP, Bmp({16, false}, opaque),
               Map(opaque, [&](int i) { return Quant555(opaque[i]); })});
  c.push_back({"bmp8", IMAGE_BMP, Bmp({8, false}, opaque), opaque});
  c.push_back({"bmp4 top-down", IMAGE_BMP, Bmp({4, true}, opaque), opaque});
  // One bit holds only the lowest bit of the pixel number, so the picture turns into red, green,
  // red over green, red, green.
  c.push_back({"bmp1", IMAGE_BMP, Bmp({1, false}, opaque),
               Map(opaque, [&](int i) { return opaque[i & 1]; })});
  c.push_back({"tga24", IMAGE_TGA, Tga({2, 24}, opaque), opaque});
  c.push_back({"tga32 top-down", IMAGE_TGA, Tga({2, 32, true}, alpha), alpha});
  c.push_back({"tga32 right-to-left", IMAGE_TGA, Tga({2, 32, false, true}, alpha), alpha});
  c.push_back({"tga16", IMAGE_TGA, Tga({2, 16}, Map(opaque, [&](int i) {
                 uint32_t p = opaque[i];
                 // Five bits each of red, green and blue with the top bit set: 0x808080 packs to
                 // 0xC210. Tga writes the low two bytes of this value.
                 return ((p >> 19 & 31) << 10 | (p >> 11 & 31) << 5 | (p >> 3 & 31)) | 0x8000u;
               })), Map(opaque, [&](int i) { return Quant555(opaque[i]); })});
  c.push_back({"tga mapped", IMAGE_TGA, Tga({1, 8}, opaque), opaque});
  c.push_back({"tga grey", IMAGE_TGA, Tga({3, 8}, opaque), Map(opaque, [&](int i) {
                 // Tga stores just the blue byte for grey, so red comes back black, blue comes
                 // back white and 0x102030 comes back as 0x303030.
                 uint32_t b = opaque[i] & 255;
                 return 0xFF000000u | b << 16 | b << 8 | b;
               })});
  c.push_back({"tga rle32", IMAGE_TGA, Tga({10, 32}, alpha), alpha});
  // Picture has no two equal pixels, so the other run-length cases hold raw packets only. This
  // one, written bottom row first, gives a raw pixel, a run of two and a run of three.
  const std::vector<uint32_t> runs = {0xFF112233u, 0xFF112233u, 0xFF112233u,
                                      0xFF112233u, 0xFF445566u, 0xFF445566u};
  c.push_back({"tga rle24 runs", IMAGE_TGA, Tga({10, 24}, runs), runs});
  c.push_back({"tga rle mapped", IMAGE_TGA, Tga({9, 8}, opaque), opaque});
  c.push_back({"dds argb", IMAGE_DDS, DdsRgb(32, true, alpha), alpha});
  // The mask for alpha is zero here, so the 0x80 stored in pixel 4 must be ignored.
  c.push_back({"dds xrgb", IMAGE_DDS, DdsRgb(32, false, alpha), opaque});
  c.push_back({"dds rgb24", IMAGE_DDS, DdsRgb(24, false, opaque), opaque});
  std::vector<uint8_t> png;
  // EXPECT, since this function returns a value. The PNG comes from the platform's own encoder, so
  // that case checks a round trip.
  EXPECT_TRUE(ImageEncodePng(W, H, alpha.data(), &png));
  c.push_back({"png", IMAGE_PNG, png, alpha});
  return c;
}

TEST(ImageDecode, EveryFormatGivesThePicture) {
  for (const DecodeCase& k : Cases()) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(ImageDetectType(k.file.data(), k.file.size()), k.type);
    ImageArgb image;
    ASSERT_TRUE(ImageDecode(k.file.data(), k.file.size(), &image));
    // A wrong size ends the test here, before the loop below indexes the pixels by the expected
    // count.
    ASSERT_EQ(image.width, W);
    ASSERT_EQ(image.height, H);
    for (size_t i = 0; i < k.expected.size(); i++)
      EXPECT_EQ(image.pixels[i], k.expected[i]) << "pixel " << i << std::hex << " got "
                                                << image.pixels[i];
  }
}

TEST(ImageDecode, CutShortOrDamagedFilesFailCleanly) {
  for (const DecodeCase& k : Cases()) {
    SCOPED_TRACE(k.name);
    // Shared by all cuts of a file: a decode that fails after one that passed must also empty the
    // pixels left from before.
    ImageArgb image;
    // Every cut: the header, the palette and the pixels are all checked.  A
    // cut may only pass when nothing the picture needs was cut (a PNG without
    // its end chunk).
    for (size_t cut = 0; cut < k.file.size(); cut++) {
      // Holds the first `cut` bytes. Zero gives an empty file, and the whole file is never
      // reached.
      Bytes part(k.file.begin(), k.file.begin() + cut);
      if (ImageDecode(part.data(), part.size(), &image))
        EXPECT_EQ(image.pixels, k.expected) << "cut at " << cut;
      else
        EXPECT_TRUE(image.pixels.empty());
    }
  }
}

TEST(ImageDecode, SizesOutsideTheLimitsFail) {
  // Takes the file by value and overwrites its size fields in the copy. The offsets differ by
  // format: BMP has width at 18 and height at 22, TGA has 16-bit fields at 12 and 14, and DDS puts
  // height, at 12, before width, at 16.
  auto withSize = [](Bytes b, size_t widthAt, size_t heightAt, uint32_t w, uint32_t h,
                     bool sixteen) {
    if (sixteen) {
      b[widthAt] = w & 255, b[widthAt + 1] = (w >> 8) & 255;
      b[heightAt] = h & 255, b[heightAt + 1] = (h >> 8) & 255;
    } else {
      Set32(b, widthAt, w);
      Set32(b, heightAt, h);
    }
    return b;
  };
  const auto p = Picture(false);
  ImageArgb image;
  // 0x80000000 is negative when read as a signed width. Two sides of 0xFFFFFFFF multiply to 1 in
  // 32 bits, so a size check done after such a product would pass. The last three entries are bad
  // in other ways: an unknown compression code, a header of two bytes, and bytes without a known
  // signature.
  const Bytes bad[] = {
      withSize(Bmp({24}, p), 18, 22, 0, 2, false),
      withSize(Bmp({24}, p), 18, 22, 3, 0, false),
      withSize(Bmp({24}, p), 18, 22, 100000, 2, false),
      withSize(Bmp({24}, p), 18, 22, 0x80000000u, 2, false),
      withSize(Tga({2, 24}, p), 12, 14, 0, 2, true),
      withSize(DdsRgb(32, true, p), 16, 12, 0, 2, false),
      withSize(DdsRgb(32, true, p), 16, 12, 0xFFFFFFFFu, 0xFFFFFFFFu, false),
      Dxt("DXT9", 4, 4, Bytes(8, 0)),
      Bytes{'B', 'M'},
      Bytes(40, 0xFF),
  };
  for (const Bytes& b : bad) EXPECT_FALSE(ImageDecode(b.data(), b.size(), &image));
  EXPECT_FALSE(ImageDecode(nullptr, 0, &image));
}

TEST(ImageDecode, PaletteIndexPastThePaletteReadsBlack) {
  const auto p = Picture(false);
  Bytes b = Bmp({8}, p);
  // The header says the palette has two colours: indices 2..5 point past it.
  Set32(b, 46, 2);
  ImageArgb image;
  ASSERT_TRUE(ImageDecode(b.data(), b.size(), &image));
  EXPECT_EQ(image.pixels[1], p[1]);
  // Entry 2 is still in the file and holds blue, so black shows that the declared count decides,
  // not the bytes present.
  EXPECT_EQ(image.pixels[2], 0xFF000000u);
}

TEST(ImageDecode, DxtBlocks) {
  const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
  struct Case {
    const char* name;
    Bytes file;
    uint32_t expected[4];  // pixels 0..3 of the first row
  };
  Bytes dxt3 = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};  // alpha i*17 for pixel i
  Bytes colour = ColourBlock(0xF800, 0x001F);
  dxt3.insert(dxt3.end(), colour.begin(), colour.end());
  // End points 255 and 0, the larger first, select eight alpha steps. Index 2 is 6/7 of 255,
  // rounded to 219 (0xDB), and index 3 is 5/7, 182 (0xB6).
  Bytes dxt5 = {255, 0};
  // 3-bit indices 0, 1, 2, 3, 4, 5, 6, 7 for the first eight pixels, then zeros.
  uint64_t bits = 0;
  for (int i = 0; i < 8; i++) bits |= static_cast<uint64_t>(i) << (3 * i);
  // Eight indices of 3 bits fill three bytes; the other three of the six stay zero.
  for (int k = 0; k < 6; k++) dxt5.push_back((bits >> (8 * k)) & 255);
  dxt5.insert(dxt5.end(), colour.begin(), colour.end());
  // In DXT1 the order of the end points picks the mode. With c0 above c1, indices 2 and 3 are
  // mixes by thirds (0xAA and 0x55); otherwise index 2 is the half-way colour (0x7F) and index 3
  // is transparent.
  const Case cases[] = {
      {"dxt1 four colours", Dxt("DXT1", 4, 4, ColourBlock(0xF800, 0x001F)),
       {red, blue, 0xFFAA0055u, 0xFF5500AAu}},
      {"dxt1 transparent", Dxt("DXT1", 4, 4, ColourBlock(0x001F, 0xF800)),
       {blue, red, 0xFF7F007Fu, 0x00000000u}},
      {"dxt3", Dxt("DXT3", 4, 4, dxt3), {red & 0x00FFFFFF, (blue & 0x00FFFFFF) | 0x11000000u,
                                         0x22AA0055u, 0x335500AAu}},
      {"dxt5", Dxt("DXT5", 4, 4, dxt5), {red, blue & 0x00FFFFFF, 0xDBAA0055u, 0xB65500AAu}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ImageArgb image;
    ASSERT_TRUE(ImageDecode(k.file.data(), k.file.size(), &image));
    ASSERT_EQ(image.width, 4);
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(image.pixels[i], k.expected[i]) << i << std::hex << " got " << image.pixels[i];
  }
  // A 5 x 3 surface takes 2 x 1 blocks, clipped at the edges.
  Bytes odd = Dxt("DXT1", 5, 3, ColourBlock(0xF800, 0x001F));
  ImageArgb image;
  ASSERT_TRUE(ImageDecode(odd.data(), odd.size(), &image));
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(image.pixels[4], red);  // first pixel of the second block
  // The file is exactly a 128-byte header and two 8-byte blocks, so one byte less leaves the
  // second block incomplete.
  odd.pop_back();
  EXPECT_FALSE(ImageDecode(odd.data(), odd.size(), &image));
}

TEST(ImageDecode, JpegKeepsItsColours) {
  // 16 x 16 in four flat quadrants: big enough that the colours survive the compression.
  std::vector<uint32_t> p(256);
  const uint32_t quad[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) p[y * 16 + x] = quad[(y / 8) * 2 + x / 8];
  Bytes jpeg;
  ASSERT_TRUE(ImageEncodeJpeg(16, 16, p.data(), 95, &jpeg));
  EXPECT_EQ(ImageDetectType(jpeg.data(), jpeg.size()), IMAGE_JPEG);
  ImageArgb image;
  ASSERT_TRUE(ImageDecode(jpeg.data(), jpeg.size(), &image));
  ASSERT_EQ(image.width, 16);
  // Points as x, y, one well inside each quadrant, since compression blurs the edges. {12, 3}
  // reads pixel 60, which is green.
  const int probes[4][2] = {{3, 3}, {12, 3}, {3, 12}, {12, 12}};
  for (int q = 0; q < 4; q++) {
    uint32_t got = image.pixels[probes[q][1] * 16 + probes[q][0]];
    // JPEG carries no alpha, so the decoder has to fill in 255.
    EXPECT_EQ(got >> 24, 255u);
    for (int shift = 0; shift < 24; shift += 8)
      EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((quad[q] >> shift) & 255), 24)
          << q;
  }
  // Two bytes keep just the start marker. The results go unchecked because a padded file may still
  // decode.
  for (size_t cut : {size_t{2}, size_t{20}, jpeg.size() / 2}) {
    Bytes part(jpeg.begin(), jpeg.begin() + cut);
    // libjpeg pads a file that ends early; whatever it gives, it must not crash.
    ImageDecode(part.data(), part.size(), &image);
  }
}

}  // namespace
