// Letting go of released textures between missions leaves the back buffer
// and the drawing after it as they would have been.
#include <vector>

#include "gl_fixture.h"

namespace {

// Two frames drawn with a 1024 x 1024 texture and presented, each ending with
// a small picture of another texture, as the game's frames end with the HUD
// (the driver keeps the texture last drawn with until the next draw).
GfxTexture DrawFramesWithBigTexture(GfxTexture hud) {
  std::vector<uint32_t> pixels(1024 * 1024, 0xFF336699u);
  GfxTexture t = GfxCreateTexture(1024, 1024, 0, pixels.data());
  for (int frame = 0; frame < 2; frame++) {
    GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
    GfxSetTexture(0, t);
    Quad(0, 0, 640, 480, 0xFFFFFFFFu);
    GfxSetTexture(0, hud);
    Quad(0, 0, 8, 8, 0xFFFFFFFFu);
    GfxPresent();
  }
  GfxSetTexture(0, nullptr);
  return t;
}

class LetGoOfReleased : public GlPixels {};

TEST_F(LetGoOfReleased, LeavesTheBackBufferAndTheDrawingAfterIt) {
  if (!Ready()) GTEST_SKIP() << "no offscreen GL";
  GfxTexture hud = Solid(0xFF808080u);
  GfxReleaseTexture(DrawFramesWithBigTexture(hud));
  GfxReleaseTexture(hud);
  ScreenStates();
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF404040u, 1.0f);
  Quad(10, 20, 30, 40, 0xFFFF0000u);
  Read();
  const uint32_t before[3] = {At(15, 25), At(5, 5), At(600, 400)};
  GfxLetGoOfReleased();
  Read();
  EXPECT_EQ(At(15, 25), before[0]);
  EXPECT_EQ(At(5, 5), before[1]);
  EXPECT_EQ(At(600, 400), before[2]);
  // Drawing goes on into the whole back buffer, states applied as asked.
  Quad(600, 400, 640, 480, 0xFF00FF00u);
  Read();
  EXPECT_EQ(At(15, 25), 0xFFFF0000u);
  EXPECT_EQ(At(620, 470), 0xFF00FF00u);
  EXPECT_EQ(At(300, 200), 0xFF404040u);
}

}  // namespace
