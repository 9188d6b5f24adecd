// Mip chains: the box filter, the chain files made at build time and read
// beside a picture, and the levels a texture ends up holding on the GL device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "image_fixtures.h"
#include "scratch_folder.h"
#include "platform/image.h"
#include "platform/image_mips.h"

namespace {

using fixtures::Noise;

std::vector<uint32_t> Halve(const std::vector<uint32_t>& src, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(ImageHalfSide(w)) * ImageHalfSide(h));
  ImageHalveLevel(src.data(), w, h, out.data());
  return out;
}

TEST(ImageMips, BoxFilterRoundsEachChannelAndRepeatsAnOddEdge) {
  // 3 x 1: the first texel the mean of two, the edge texel of itself.
  const std::vector<uint32_t> row = {0x00000000u, 0x03FF0102u, 0x80402010u};
  EXPECT_EQ(Halve(row, 3, 1), (std::vector<uint32_t>{0x02800101u}));
  const std::vector<uint32_t> square = {0xFF000000u, 0x01FFFFFFu, 0x00000000u, 0x01010101u};
  EXPECT_EQ(Halve(square, 2, 2), (std::vector<uint32_t>{0x40404040u}));
  EXPECT_EQ(ImageFullChainLevels(1, 1), 1);
  EXPECT_EQ(ImageFullChainLevels(256, 256), 9);
  EXPECT_EQ(ImageFullChainLevels(1024, 512), 11);
  EXPECT_EQ(ImageFullChainLevels(5, 3), 3);
  EXPECT_EQ(ImageChainPixels(5, 3, 3), 2u + 1u);
}

TEST(ImageMips, ChecksumSeesAnyChangedTexelAndTheOrder) {
  const std::vector<uint32_t> p = Noise(7, 5, 1);
  const ImagePixelSum base = ImageSumPixels(p.data(), p.size());
  EXPECT_FALSE(base.opaque);
  for (size_t i = 0; i < p.size(); i++) {
    std::vector<uint32_t> q = p;
    q[i] ^= 1u << (i % 32);
    EXPECT_NE(ImageSumPixels(q.data(), q.size()).checksum, base.checksum) << i;
  }
  std::vector<uint32_t> swapped = p;
  std::swap(swapped[0], swapped[4]);  // the same lane, another place
  EXPECT_NE(ImageSumPixels(swapped.data(), swapped.size()).checksum, base.checksum);
  EXPECT_NE(ImageSumPixels(p.data(), p.size() - 1).checksum, base.checksum);
  std::vector<uint32_t> opaque(9, 0xFF123456u);
  EXPECT_TRUE(ImageSumPixels(opaque.data(), opaque.size()).opaque);
}

TEST(ImageMips, ChainFileHoldsTheFiltersLevels) {
  const int w = 9, h = 6;
  const std::vector<uint32_t> p = Noise(w, h, 2);
  const uint64_t sum = ImageSumPixels(p.data(), p.size()).checksum;
  std::vector<uint8_t> file;
  ASSERT_TRUE(ImageEncodeChain(p.data(), w, h, 0, &file));  // clipped to the full chain: 4
  ASSERT_EQ(ImageChainMatches(file.data(), file.size(), w, h, sum), 4);
  std::vector<uint32_t> level = p;
  size_t at = ImageChainHeaderBytes;
  int lw = w, lh = h;
  for (int i = 1; i < 4; i++) {
    level = Halve(level, lw, lh);
    lw = ImageHalfSide(lw);
    lh = ImageHalfSide(lh);
    ASSERT_LE(at + level.size() * 4, file.size());
    EXPECT_EQ(std::memcmp(file.data() + at, level.data(), level.size() * 4), 0) << "level " << i;
    at += level.size() * 4;
  }
  EXPECT_EQ(at, file.size());
  EXPECT_FALSE(ImageEncodeChain(p.data(), 1, 1, 0, &file));  // a 1 x 1 picture has no chain
}

TEST(ImageMips, ChainFileThatDoesNotFitItsPictureIsPassedOver) {
  const int w = 8, h = 4;
  const std::vector<uint32_t> p = Noise(w, h, 3);
  const uint64_t sum = ImageSumPixels(p.data(), p.size()).checksum;
  std::vector<uint8_t> good;
  ASSERT_TRUE(ImageEncodeChain(p.data(), w, h, 3, &good));
  ASSERT_EQ(ImageChainMatches(good.data(), good.size(), w, h, sum), 3);
  struct Case {
    const char* what;
    size_t at;  // the 32-bit field changed
    uint32_t value;
  };
  const Case changed[] = {
      {"magic", 4, 0x3250494Du},  {"width", 8, 4},     {"height", 12, 8}, {"one level", 16, 1},
      {"too many levels", 16, 5}, {"reserved", 20, 1}, {"checksum", 24, 0},
  };
  for (const Case& c : changed) {
    std::vector<uint8_t> f = good;
    fixtures::Set32(f, c.at, c.value);
    EXPECT_EQ(ImageChainMatches(f.data(), f.size(), w, h, sum), 0) << c.what;
  }
  std::vector<uint8_t> cut(good.begin(), good.end() - 1), padded = good;
  padded.push_back(0);
  EXPECT_EQ(ImageChainMatches(cut.data(), cut.size(), w, h, sum), 0);
  EXPECT_EQ(ImageChainMatches(padded.data(), padded.size(), w, h, sum), 0);
  EXPECT_EQ(ImageChainMatches(good.data(), 16, w, h, sum), 0);
  // Another picture of the same size: its pixels are not these.
  std::vector<uint32_t> edited = p;
  edited[5] += 1;
  EXPECT_EQ(ImageChainMatches(good.data(), good.size(), w, h,
                              ImageSumPixels(edited.data(), edited.size()).checksum),
            0);
}

TEST(ImageChainFiles, LevelsComeFromTheFileBesideThePictureUpToWhatIsWanted) {
  fixtures::ScratchFolder dir;
  ASSERT_FALSE(dir.path.empty());
  const std::vector<uint32_t> p = Noise(16, 8, 4);
  const uint64_t sum = ImageSumPixels(p.data(), p.size()).checksum;
  std::vector<uint8_t> chain;
  ASSERT_TRUE(ImageEncodeChain(p.data(), 16, 8, 4, &chain));
  const std::string picture = dir.path + "/wall.bmp";
  dir.Write("wall.bmp.mip", chain);
  std::vector<uint8_t> bytes;
  const uint32_t* levels[ImageChainMaxLevels] = {p.data()};
  EXPECT_EQ(ImageReadChain(picture.c_str(), 16, 8, sum, 2, &bytes, levels), 2);
  EXPECT_EQ(ImageReadChain(picture.c_str(), 16, 8, sum, 9, &bytes, levels), 4);
  const std::vector<uint32_t> l1 = Halve(p, 16, 8), l2 = Halve(l1, 8, 4), l3 = Halve(l2, 4, 2);
  EXPECT_EQ(std::vector<uint32_t>(levels[1], levels[1] + 32), l1);
  EXPECT_EQ(std::vector<uint32_t>(levels[2], levels[2] + 8), l2);
  EXPECT_EQ(std::vector<uint32_t>(levels[3], levels[3] + 2), l3);
  // One level wanted reads nothing; another size or picture, or no file, gives 1.
  EXPECT_EQ(ImageReadChain(picture.c_str(), 16, 8, sum, 1, &bytes, levels), 1);
  EXPECT_EQ(ImageReadChain(picture.c_str(), 8, 16, sum, 4, &bytes, levels), 1);
  EXPECT_EQ(ImageReadChain(picture.c_str(), 16, 8, sum + 1, 4, &bytes, levels), 1);
  const std::string other = dir.path + "/other.bmp";
  EXPECT_EQ(ImageReadChain(other.c_str(), 16, 8, sum, 4, &bytes, levels), 1);
  // A folder in the chain file's place is no file.
  ASSERT_EQ(mkdir((dir.path + "/other.bmp.mip").c_str(), 0700), 0);
  EXPECT_EQ(ImageReadChain(other.c_str(), 16, 8, sum, 4, &bytes, levels), 1);
}

// The levels a loaded texture holds on the device: the chain file's when it
// matches (here made unlike the filter, so they show where they came from),
// the filter's where the file stops or does not match.
class GlTextureLevels : public GlPixels {};

TEST_F(GlTextureLevels, ChainFileLevelsReachTheDeviceAndTheRestAreMadeFromThem) {
  fixtures::ScratchFolder dir;
  ASSERT_FALSE(dir.path.empty());
  const int w = 8, h = 4;
  std::vector<uint32_t> rgb = Noise(w, h, 5);
  for (uint32_t& c : rgb) c |= 0xFF000000u;  // a 24-bit bitmap is opaque
  const std::string picture = dir.Write("crate.bmp", fixtures::Bmp({}, rgb, w, h));
  // A file of two levels whose level 1 is not the filter's.
  std::vector<uint8_t> chain;
  ASSERT_TRUE(ImageEncodeChain(rgb.data(), w, h, 2, &chain));
  const std::vector<uint32_t> own = Noise(4, 2, 6);
  std::memcpy(chain.data() + ImageChainHeaderBytes, own.data(), own.size() * 4);
  dir.Write("crate.bmp.mip", chain);

  GfxTexture t = ImageLoadTexture(picture.c_str(), 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(GfxTextureLevels(t), 4);
  EXPECT_EQ(Level(t, 0), rgb);
  EXPECT_EQ(Level(t, 1), own);
  EXPECT_EQ(Level(t, 2), Halve(own, 4, 2));
  EXPECT_EQ(Level(t, 3), Halve(Halve(own, 4, 2), 2, 1));
  GfxReleaseTexture(t);

  // The picture edited since: the file is passed over.
  std::vector<uint32_t> edited = rgb;
  edited[3] ^= 0x00010000u;
  dir.Write("crate.bmp", fixtures::Bmp({}, edited, w, h));
  t = ImageLoadTexture(picture.c_str(), 2);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(GfxTextureLevels(t), 2);
  EXPECT_EQ(Level(t, 1), Halve(edited, w, h));
  GfxReleaseTexture(t);
}

}  // namespace

namespace {

TEST_F(GlTextureLevels, RectangleUpdateReplacesOnlyItsTexels) {
  const std::vector<uint32_t> base = Noise(8, 4, 7);
  GfxTexture t = GfxCreateTexture(8, 4, 1, base.data());
  ASSERT_NE(t, nullptr);
  const uint32_t cell[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(GfxUpdateTextureRect(t, 5, 2, 3, 2, cell));
  std::vector<uint32_t> expected = base;
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) expected[static_cast<size_t>(2 + y) * 8 + 5 + x] = cell[y * 3 + x];
  EXPECT_EQ(Level(t, 0), expected);
  // Outside the texture, empty, or on a texture with smaller levels: refused.
  EXPECT_FALSE(GfxUpdateTextureRect(t, 6, 2, 3, 2, cell));
  EXPECT_FALSE(GfxUpdateTextureRect(t, 0, 3, 3, 2, cell));
  EXPECT_FALSE(GfxUpdateTextureRect(t, -1, 0, 1, 1, cell));
  EXPECT_FALSE(GfxUpdateTextureRect(t, 0, 0, 0, 1, cell));
  GfxTexture chain = GfxCreateTexture(8, 4, 0, base.data());
  EXPECT_FALSE(GfxUpdateTextureRect(chain, 0, 0, 1, 1, cell));
  EXPECT_EQ(Level(t, 0), expected);
  GfxReleaseTexture(chain);
  GfxReleaseTexture(t);
}

}  // namespace
