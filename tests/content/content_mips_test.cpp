// Every texture the game loads with smaller levels comes with a chain file
// that matches it and holds at least the levels the game loads of it, so no
// load of the game's own content makes levels on the CPU.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_paths.h"
#include "data/texture_slots.h"
#include "platform/image.h"
#include "platform/image_mips.h"
#include "render/skins.h"

namespace {

struct Wanted {
  std::string path;
  int levels;  // as the game loads it; 0 the full chain
};

std::vector<Wanted> GameTextures() {
  std::vector<Wanted> all;
  for (int s = 0; s < TextureSlotCount; s++)
    if (TextureSlotFiles[s] && s != GlyphAtlasSlot) all.push_back({TextureSlotFiles[s], 0});
  for (int s = 0; s < SkinCount; s++)
    all.push_back({std::string("./data/model/") + SkinFileNames[s] + ".bmp", 2});
  for (const char* t : kSurfaceTextures) all.push_back({std::string("./data/texture/") + t + ".bmp", 4});
  for (int sky = 1; sky <= 5; sky++) all.push_back({"./data/sky/sky" + std::to_string(sky) + ".bmp", 0});
  return all;
}

TEST(ContentMips, EveryGameTextureHasAMatchingChainOfTheFilter) {
  for (const Wanted& t : GameTextures()) {
    SCOPED_TRACE(t.path);
    ImageArgb image;
    ASSERT_TRUE(ImageLoadFile(Staged(t.path.c_str()).c_str(), &image));
    const int full = ImageFullChainLevels(image.width, image.height);
    const int wanted = t.levels == 0 ? full : t.levels;
    std::vector<uint8_t> bytes;
    const uint32_t* levels[ImageChainMaxLevels] = {image.pixels.data()};
    const uint64_t sum = ImageSumPixels(image.pixels.data(), image.pixels.size()).checksum;
    ASSERT_EQ(ImageReadChain(Staged(t.path.c_str()).c_str(), image.width, image.height, sum,
                             wanted, &bytes, levels),
              wanted);
    // The levels are the device's own filter's, so pictures stay the same.
    std::vector<uint32_t> level = image.pixels;
    int w = image.width, h = image.height;
    for (int i = 1; i < wanted; i++) {
      std::vector<uint32_t> next(static_cast<size_t>(ImageHalfSide(w)) * ImageHalfSide(h));
      ImageHalveLevel(level.data(), w, h, next.data());
      ASSERT_TRUE(std::equal(next.begin(), next.end(), levels[i])) << "level " << i;
      level.swap(next);
      w = ImageHalfSide(w);
      h = ImageHalfSide(h);
    }
  }
}

}  // namespace
