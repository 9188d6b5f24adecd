// Textures filled on first use: nothing on the device until the first draw,
// update or read; then exactly what a texture loaded at once would hold, with
// the GL name it was made with; and left empty, for good, when the file no
// longer holds the picture it was made from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "image_fixtures.h"
#include "scratch_folder.h"
#include "platform/gfx_internal.h"
#include "platform/gfx_recording.h"
#include "platform/image.h"
#include "platform/image_mips.h"

namespace {

// A 24-bit bitmap is opaque.
std::vector<uint32_t> Opaque(int w, int h, uint32_t seed) { return fixtures::Noise(w, h, seed, true); }

// An 8 x 4 picture with a chain file whose level 1 is not the filter's, so
// the levels show where they came from.
struct Crate {
  static constexpr int W = 8, H = 4;
  explicit Crate(const fixtures::ScratchFolder& dir) : pixels(Opaque(W, H, 11)) {
    path = dir.Write("crate.bmp", fixtures::Bmp({}, pixels, W, H));
    std::vector<uint8_t> chain;
    EXPECT_TRUE(ImageEncodeChain(pixels.data(), W, H, 2, &chain));
    own = Opaque(W / 2, H / 2, 12);
    for (size_t i = 0; i < own.size(); i++)
      for (int b = 0; b < 4; b++)
        chain[ImageChainHeaderBytes + i * 4 + b] = static_cast<uint8_t>(own[i] >> (8 * b));
    dir.Write("crate.bmp.mip", chain);
  }
  std::vector<uint32_t> pixels, own;
  std::string path;
};

class GlTextureOnUse : public GlPixels {
 protected:
  // The texture over an 8 x 4 block at (x, 0), one texel a pixel.
  static void Block(GfxTexture t, float x) {
    GfxSetTexture(0, t);
    GfxSetTextureFilter(GFX_FILTER_POINT, GFX_FILTER_POINT, GFX_FILTER_NONE);
    const uint32_t white = 0xFFFFFFFFu;
    GfxScreenVertex v[4] = {{x + 8, 0, 0, 1, white, 1, 0},
                            {x + 8, 4, 0, 1, white, 1, 1},
                            {x, 4, 0, 1, white, 0, 1},
                            {x, 0, 0, 1, white, 0, 0}};
    GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
    GfxSetTexture(0, nullptr);
  }
  std::vector<uint32_t> BlockAt(int x0) {
    Read();
    std::vector<uint32_t> out;
    for (int y = 0; y < 4; y++)
      for (int x = x0; x < x0 + 8; x++) out.push_back(At(x, y));
    return out;
  }
};

TEST_F(GlTextureOnUse, FirstDrawFillsItWithWhatALoadAtOnceHolds) {
  fixtures::ScratchFolder dir;
  ASSERT_FALSE(dir.path.empty());
  Crate crate(dir);
  GfxTexture later = ImageLoadTextureOnUse(crate.path.c_str(), 0);
  GfxTexture now = ImageLoadTexture(crate.path.c_str(), 0);
  ASSERT_NE(later, nullptr);
  ASSERT_NE(now, nullptr);
  EXPECT_FALSE(GfxTextureFilled(later));
  EXPECT_EQ(GfxTextureWidth(later), 8);
  EXPECT_EQ(GfxTextureHeight(later), 4);
  EXPECT_EQ(GfxTextureLevels(later), 4);
  // Its very first draw is textured, texel for texel like the other.
  Block(now, 0);
  Block(later, 100);
  EXPECT_TRUE(GfxTextureFilled(later));
  EXPECT_EQ(BlockAt(100), BlockAt(0));
  for (int level = 0; level < 4; level++) EXPECT_EQ(Level(later, level), Level(now, level)) << level;
  EXPECT_EQ(Level(later, 1), crate.own);
  GfxReleaseTexture(now);
  GfxReleaseTexture(later);
}

TEST_F(GlTextureOnUse, KeepsTheNameOfItsMakingOrder) {
  // Held-back draws are grouped by name: a texture filled late must still
  // sort where it was made, or draws of equal depth change places.
  fixtures::ScratchFolder dir;
  ASSERT_FALSE(dir.path.empty());
  Crate crate(dir);
  GfxTexture first = ImageLoadTextureOnUse(crate.path.c_str(), 0);
  GfxTexture second = Solid(0xFF102030u);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const unsigned name = first->name;
  EXPECT_NE(name, 0u);
  EXPECT_LT(name, second->name);
  Block(second, 0);
  Block(first, 100);
  EXPECT_TRUE(GfxTextureFilled(first));
  EXPECT_EQ(first->name, name);
  GfxReleaseTexture(second);
  GfxReleaseTexture(first);
}

TEST_F(GlTextureOnUse, AFileChangedSinceLeavesItEmptyForGood) {
  struct Case {
    const char* what;
    bool remove;
    int w, h;
    uint32_t seed;
  };
  const Case cases[] = {
      {"the file gone", true, 8, 4, 11},
      {"other pixels", false, 8, 4, 99},
      {"another size", false, 4, 8, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::ScratchFolder dir;
    ASSERT_FALSE(dir.path.empty());
    Crate crate(dir);
    GfxTexture t = ImageLoadTextureOnUse(crate.path.c_str(), 0);
    ASSERT_NE(t, nullptr);
    if (c.remove)
      ASSERT_EQ(std::remove(crate.path.c_str()), 0);
    else
      dir.Write("crate.bmp", fixtures::Bmp({}, Opaque(c.w, c.h, c.seed), c.w, c.h));
    GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
    Block(t, 0);
    EXPECT_FALSE(GfxTextureFilled(t));
    EXPECT_EQ(BlockAt(0), std::vector<uint32_t>(32, 0xFFFFFFFFu)) << "drawn as no texture";
    // The picture back as it was: the one fill has been tried.
    dir.Write("crate.bmp", fixtures::Bmp({}, crate.pixels, Crate::W, Crate::H));
    Block(t, 0);
    EXPECT_FALSE(GfxTextureFilled(t));
    GfxReleaseTexture(t);
  }
}

// On the recording device: when the fill happens, and that it happens once.
class RecordedTextureOnUse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    OsUseHeadless();
    GfxUseRecording();
    GfxPresentParams params;
    ASSERT_TRUE(GfxOpen());
    ASSERT_TRUE(GfxCreateDevice(GFX_DEVICE_HARDWARE, params));
  }
  static void TearDownTestSuite() {
    GfxReleaseDevice();
    GfxClose();
    GfxUseGl();
  }
  static void DrawWith(GfxTexture t) {
    GfxSetTexture(0, t);
    GfxScreenVertex v[3] = {{0, 0, 0, 1, ~0u, 0, 0}, {4, 0, 0, 1, ~0u, 1, 0}, {0, 4, 0, 1, ~0u, 0, 1}};
    GfxDrawUp(GFX_TRIANGLE_LIST, 1, v);
  }
};

TEST_F(RecordedTextureOnUse, FilledOnceAtTheFirstUseOfAnyKind) {
  fixtures::ScratchFolder dir;
  ASSERT_FALSE(dir.path.empty());
  Crate crate(dir);
  GfxRecordingClear();
  GfxTexture drawn = ImageLoadTextureOnUse(crate.path.c_str(), 0);
  GfxTexture updated = ImageLoadTextureOnUse(crate.path.c_str(), 1);
  GfxTexture unused = ImageLoadTextureOnUse(crate.path.c_str(), 0);
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(updated, nullptr);
  ASSERT_NE(unused, nullptr);
  EXPECT_EQ(GfxRecordingCount("CreateTexture"), 3);
  // Bound but not drawn with: nothing yet.
  GfxSetTexture(0, drawn);
  EXPECT_EQ(GfxRecordingCount("FillTexture"), 0);
  DrawWith(drawn);
  DrawWith(drawn);
  EXPECT_EQ(GfxRecordingCount("FillTexture"), 1);
  EXPECT_TRUE(GfxTextureFilled(drawn));
  // A rectangle update of a one-level texture fills it before it writes.
  const uint32_t texel = 0xFF00FF00u;
  EXPECT_TRUE(GfxUpdateTextureRect(updated, 1, 1, 1, 1, &texel));
  EXPECT_EQ(GfxRecordingCount("FillTexture"), 2);
  EXPECT_TRUE(GfxTextureFilled(updated));
  EXPECT_FALSE(GfxTextureFilled(unused));
  GfxSetTexture(0, nullptr);
  GfxReleaseTexture(unused);  // never filled: its source goes with it
  GfxReleaseTexture(updated);
  GfxReleaseTexture(drawn);
  EXPECT_EQ(GfxRecordingCount("FillTexture"), 2);
  // Nothing to fill from, or no way to fill: no texture.
  EXPECT_EQ(GfxCreateTextureOnUse(8, 4, 0, true, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(ImageLoadTextureOnUse((dir.path + "/none.bmp").c_str(), 0), nullptr);
}

}  // namespace
