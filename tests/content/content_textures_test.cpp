// The generated pictures decode with the game's image loader, with sizes a
// texture can have, alpha where the game blends, and skies whose horizon is
// the fog colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content_paths.h"
#include "data/texture_slots.h"
#include "platform/image.h"
#include "render/device.h"
#include "render/skins.h"
#include "world/population.h"

namespace {

// v & (v - 1) clears the lowest set bit: 512 & 511 is 0, while 768 & 767 leaves 512. The range
// test comes first and shuts out zero, which would pass the bit test.
bool PowerOfTwo(int v) { return v >= 16 && v <= 2048 && (v & (v - 1)) == 0; }
// Pixels lie row after row with alpha in the top byte. x and y are not checked here, so callers
// must stay inside the picture.
int Alpha(const ImageArgb& img, int x, int y) { return int(img.pixels[size_t(y) * img.width + x] >> 24); }
int Channel(uint32_t c, int shift) { return int((c >> shift) & 255); }

// ASSERT cannot be used in a function that returns a value, so a failed load is recorded and the
// calling test goes on with the image as it is.
ImageArgb Load(const std::string& path) {
  ImageArgb img;
  EXPECT_TRUE(ImageLoadFile(path.c_str(), &img)) << path;
  return img;
}

}  // namespace

TEST(ContentTextures, FixedTexturesAndSkinsDecodeWithTextureSizes) {
  // Slots with no file hold null and are left out. The skins and surface textures are given as
  // bare names and get their folder and extension here.
  std::vector<std::string> files;
  for (int s = 0; s < TextureSlotCount; s++)
    if (TextureSlotFiles[s]) files.push_back(Staged(TextureSlotFiles[s]));
  for (int s = 0; s < SkinCount; s++) files.push_back(Staged((std::string("./data/model/") + SkinFileNames[s] + ".bmp").c_str()));
  for (const char* t : kSurfaceTextures) files.push_back(Staged((std::string("./data/texture/") + t + ".bmp").c_str()));
  for (const std::string& f : files) {
    ImageArgb img = Load(f);
    // Each side is tested by itself, so a picture need not be square: 512x128 passes.
    EXPECT_TRUE(PowerOfTwo(img.width) && PowerOfTwo(img.height)) << f << " " << img.width << "x" << img.height;
  }
}

TEST(ContentTextures, GlyphAtlasHasEveryCellTheGameDraws) {
  ImageArgb a = Load(Staged("./data/char.dds"));
  // Fatal, because cellInk reads texels up to 511 both ways.
  ASSERT_EQ(a.width, 512);
  ASSERT_EQ(a.height, 512);
  // The byte picks the cell, 16 to a row and 32 texels a side: 'W' is 87, so column 7 and row 5,
  // starting at (224, 160). The count is of texels more than half opaque.
  auto cellInk = [&](int c) {
    int n = 0;
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++) n += Alpha(a, (c % 16) * 32 + x, (c / 16) * 32 + y) > 128;
    return n;
  };
  EXPECT_EQ(cellInk(' '), 0);
  // The printable ASCII bytes after the space, which was just checked to be blank.
  for (int c = 33; c < 127; c++) EXPECT_GT(cellInk(c), 4) << "byte " << c;
  const int hud[] = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4,
                     0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD0, 0xD1, 0xD2, 0xBA, 0xBB, 0xBD, 0xBE};
  for (int c : hud) EXPECT_GT(cellInk(c), 4) << "byte " << c;
  // Nothing bleeds across a cell border: the outermost texels of 'W' are clear.
  int c = 'W';
  // Walks the cell's top row and left column; alpha below 40 lets a faint smoothed edge pass.
  for (int k = 0; k < 32; k++) {
    EXPECT_LT(Alpha(a, (c % 16) * 32 + k, (c / 16) * 32), 40);
    EXPECT_LT(Alpha(a, (c % 16) * 32, (c / 16) * 32 + k), 40);
  }
}

TEST(ContentTextures, ScopeIsBlackWithAClearView) {
  ImageArgb s = Load(Staged("./data/scope.dds"));
  EXPECT_EQ(Alpha(s, 0, 0), 255);
  EXPECT_EQ(Alpha(s, s.width - 1, s.height - 1), 255);
  // Opaque corners could still be coloured, so the colour bits are checked without the alpha.
  EXPECT_EQ(s.pixels[0] & 0xFFFFFF, 0u);
  // The sample is an eighth of the picture off the centre both ways, clear of any thin lines that
  // cross in the middle.
  EXPECT_LT(Alpha(s, s.width / 2 + s.width / 8, s.height / 2 + s.height / 8), 30);
}

TEST(ContentTextures, EffectSpritesFadeToClearEdges) {
  for (const char* f : {"./data/smoke.dds", "./data/mflash.dds", "./data/blood.dds", "./data/yakkyou.dds"}) {
    // Exactly zero, since any alpha left at the border would show the sprite's square outline when
    // blended.
    ImageArgb img = Load(Staged(f));
    EXPECT_EQ(Alpha(img, 0, 0), 0) << f;
    EXPECT_EQ(Alpha(img, img.width - 1, 0), 0) << f;
    EXPECT_GT(Alpha(img, img.width / 2, img.height / 2), 100) << f;
  }
}

TEST(ContentTextures, SkyHorizonsAreTheFogColours) {
  for (int k = 1; k <= 5; k++) {
    char name[64];
    std::snprintf(name, sizeof name, "./data/sky/sky%d.bmp", k);
    ImageArgb img = Load(Staged(name));
    // The horizon row (three quarters down) and a little below it.
    int y = img.height * 3 / 4 + 2;
    // Samples columns an eighth of the width apart; a picture 1024 wide is read at 0, 128 and so
    // on up to 896.
    for (int x = 0; x < img.width; x += img.width / 8) {
      uint32_t c = img.pixels[size_t(y) * img.width + x];
      // The sky's number is also its row in the fog table, with red, green and blue in that order.
      // Each channel may be off by up to 8.
      EXPECT_NEAR(Channel(c, 16), FogColourTable[k][0], 8) << name;
      EXPECT_NEAR(Channel(c, 8), FogColourTable[k][1], 8) << name;
      EXPECT_NEAR(Channel(c, 0), FogColourTable[k][2], 8) << name;
    }
  }
}

TEST(ContentTextures, LogoIsWiderThanTallAndMostlyClear) {
  ImageArgb t = Load(Staged("./data/title.dds"));
  EXPECT_GT(t.width, t.height * 3);
  int ink = 0;
  for (uint32_t p : t.pixels) ink += (p >> 24) > 128;
  // The opaque share must lie between 5 and 50 percent, so both an empty picture and one with a
  // filled background fail.
  EXPECT_GT(ink, int(t.pixels.size()) / 20);
  EXPECT_LT(ink, int(t.pixels.size()) / 2);
}
