// The map drawn for real on the offscreen GL device: every face shows its
// baked shade (texture x shade), faces face outward, and a missing texture
// leaves the shade alone.  The frame is also written to blockmap_pixels.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "map_fixture.h"
#include "platform/gfx.h"
#include "platform/image.h"
#include "platform/maths.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/map_buffers.h"

namespace {

// Renders a three-box map on an offscreen GL device and compares single pixels with the shades
// expected of the faces. The map goes through a real file and LoadBlockMap, so loading, buffer
// building and drawing are tested together. The same view and projection matrices draw the scene
// and locate each world point on the back buffer. The device has to exist before the map loads and
// outlive its release, which sets the order in SetUp and TearDown.
class BlockMapPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    GfxUseOffscreenGl();
    ready_ = GfxOpen() && GfxCreateDevice(GFX_DEVICE_HARDWARE, GfxPresentParams{});
    ASSERT_TRUE(ready_) << "no offscreen GL device";
    char pattern[] = "/tmp/selkhar-mappixels-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = std::string(pattern) + "/";
  }
  void TearDown() override {
    ReleaseBlockMap();
    // TearDown runs even when SetUp gave up early, and then there may be no device to release.
    if (ready_) {
      GfxReleaseDevice();
      GfxClose();
    }
    GfxUseGl();
    EXPECT_EQ(system(("rm -rf '" + dir_ + "'").c_str()), 0);
  }

  bool ready_ = false;
  std::string dir_;
};

TEST_F(BlockMapPixels, FacesShowTheirShades) {
  // White times a shade is the shade itself, so the crate's pixels can be compared with it
  // directly. Both checker colours have more red than blue, which the floor check relies on.
  std::vector<uint32_t> white(16 * 16, 0xFFFFFFFF), checker(32 * 32);
  for (int y = 0; y < 32; y++) {
    for (int x = 0; x < 32; x++) checker[y * 32 + x] = ((x / 8 + y / 8) % 2) ? 0xFFD0A060 : 0xFF604020;
  }
  ASSERT_TRUE(ImageWritePng((dir_ + "white.png").c_str(), 16, 16, white.data()));
  ASSERT_TRUE(ImageWritePng((dir_ + "checker.png").c_str(), 32, 32, checker.data()));
  std::vector<Block> blocks = {
      MakeBox(-6, -0.5f, -6, 8, 0, 8, 1),  // floor, checkered
      MakeBox(0, 0, 0, 2, 1, 2, 0),        // a white crate
      MakeBox(3, 0, -1, 4, 3, 0, 2),       // a pillar whose texture is missing
  };
  for (Block& b : blocks) {
    for (int f = 0; f < 6; f++) {
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int j = 0; j < 4; j++) {
        // The floor is 14 units wide, so 7 repeats make each copy of the checker 2 units across.
        b.u[4 * f + j] = uv[j][0] * (b.texture[f] == 1 ? 7.0f : 1.0f);
        b.v[4 * f + j] = uv[j][1] * (b.texture[f] == 1 ? 7.0f : 1.0f);
      }
    }
  }
  std::vector<uint8_t> bytes = BlockFileBytes({"white.png", "checker.png", "gone.png"}, 3, blocks);
  FILE* f = fopen((dir_ + "temp.bd1").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  LoadBlockMap(dir_.c_str(), "temp.bd1");
  ASSERT_EQ(BlockCount, 3);
  ASSERT_NE(TextureSlots[0], nullptr);
  ASSERT_EQ(TextureSlots[2], nullptr);

  // From this corner the camera sees tops, -z sides and -x sides, the faces the cases below
  // sample.
  Matrix view = MatrixLookAtLH({-3.5f, 4.5f, -5.0f}, {1.5f, 0.5f, 1.0f}, {0, 1, 0});
  Matrix projection = MatrixPerspectiveFovLH(0.9f, 640.0f / 480.0f, 0.1f, 100.0f);
  SetFixedRenderStates();
  // Fog would blend the pixels away from the plain shades.
  GfxSetFog(false);
  GfxSetTransform(GFX_VIEW, view);
  GfxSetTransform(GFX_PROJECTION, projection);
  GfxSetVertexFormat(GFX_VERTEX_MAP);
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF203040u, 1.0f);
  GfxBeginScene();
  DrawBlockMap();
  GfxEndScene();
  // The buffer size, the projection's aspect ratio and the 320 and 240 in `at` all take the back
  // buffer to be 640 by 480.
  std::vector<uint32_t> pixels(640 * 480);
  ASSERT_TRUE(GfxReadBackBuffer(pixels.data()));
  EXPECT_TRUE(GfxSaveBackBufferPng("blockmap_pixels.png"));

  // Where a world point lands on the back buffer.
  Matrix both = MatrixMultiply(view, projection);
  auto at = [&](Vec3 p) {
    float w = 1;
    Vector3 s = TransformPoint({p.x, p.y, p.z}, both, &w);
    // Dividing by w gives -1 to 1 across the screen, so 0 lands on column 320. Rows count
    // downwards, hence the flipped y.
    int x = static_cast<int>((s.x / w + 1.0f) * 320.0f), y = static_cast<int>((1.0f - s.y / w) * 240.0f);
    EXPECT_TRUE(x >= 0 && x < 640 && y >= 0 && y < 480 && w > 0) << p.x << " " << p.y << " " << p.z;
    // EXPECT_TRUE does not stop the lambda, so this keeps a stray point from reading outside
    // `pixels`.
    if (x < 0 || x >= 640 || y < 0 || y >= 480) return 0u;
    return pixels[y * 640 + x];
  };
  struct Case {
    const char* what;
    Vec3 point;
    int shade;
  } cases[] = {
      {"crate top", {1.0f, 1.0f, 1.0f}, 233},
      {"crate -z side", {1.0f, 0.5f, 0.0f}, 199},
      {"crate -x side", {0.0f, 0.5f, 1.0f}, 214},
      {"pillar -z side, no texture", {3.5f, 1.5f, -1.0f}, 199},
      {"pillar -x side, no texture", {3.0f, 1.5f, -0.5f}, 214},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t p = at(c.point);
    // Red, green and blue must each match, give or take 2 for rounding; alpha is left out.
    for (int shift : {16, 8, 0}) EXPECT_NEAR(static_cast<int>((p >> shift) & 0xFF), c.shade, 2) << std::hex << p;
  }
  // The floor is the checker darkened by the top-face shade; never the clear colour.
  uint32_t floor = at({-2, 0, 4});
  EXPECT_NE(floor & 0xFFFFFF, 0x203040u);
  // Shade 233 turns the lighter square's red 208 and blue 96 into about 190 and 88. The clear
  // colour has more blue than red, so it would fail here too.
  EXPECT_GT((floor >> 16) & 0xFF, (floor & 0xFF));  // warm checker
}

}  // namespace
