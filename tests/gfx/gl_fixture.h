// One offscreen GL device for the pixel tests of this executable.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx.h"
#include "platform/os.h"

// A screen rectangle in the order the overlay draws one: (x2, y1), (x2, y2),
// (x1, y2), (x1, y1), as a fan, uv 0..1 across it.
void Quad(float x1, float y1, float x2, float y2, uint32_t colour);

// A face toward the eye of LookAlongZ: half-size s round (x, y) at depth z,
// one colour, appended to `v` as two clockwise triangles.
void AppendFace(std::vector<GfxMapVertex>& v, float x, float y, float z, float s, uint32_t colour);
// A vertex buffer of map vertices holding `v`; null if the device made none.
GfxVertexBuffer MapBuffer(const std::vector<GfxMapVertex>& v);

class GlPixels : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  // The states a frame of the game draws 2-D with.
  static void ScreenStates();
  // The eye at the origin looking along +z, the game's 65-degree projection.
  static void LookAlongZ();
  // A 2 x 2 texture of one colour.
  static GfxTexture Solid(uint32_t argb);
  // What the device holds in one level of a texture.
  static std::vector<uint32_t> Level(GfxTexture t, int level);
  // Reads the back buffer; pixel (x, y) of the 640 x 480 screen.
  void Read();
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * 640 + x]; }
  static int Red(uint32_t c) { return (c >> 16) & 255; }
  static int Green(uint32_t c) { return (c >> 8) & 255; }
  static int Blue(uint32_t c) { return c & 255; }
  static bool Ready() { return ready_; }

 private:
  static bool ready_;
  std::vector<uint32_t> pixels_;
};

// Near-equality of 8-bit channels.
#define EXPECT_CHANNEL(actual, expected) EXPECT_NEAR(actual, expected, 2)
