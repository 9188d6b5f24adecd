// A whole frame on the offscreen GL device chosen the way the game chooses
// it under the headless os: cleared, fogged, with atlas text, a timed
// message and a system-font line, saved as a PNG and checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/config.h"
#include "core/game.h"
#include "core/timed_messages.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/image.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/overlay.h"
#include "render/render_frame.h"

namespace {

class FramePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    GfxUseGl();  // offscreen by itself, the os being headless
    GameState = Mission;
    SkyIndex = 1;
    PlayerIndex = -1;
    ConfigData.Brightness = 0;
    Camera = {0, 1.9f, 0, 0, 0, 0};
    ASSERT_EQ(CreateDisplay(), 1);
    CreateScreenFont(0, 18);
    ClearTimedMessages();
  }
  void TearDown() override {
    ClearTimedMessages();
    ReleaseScreenFont(0);
    ReleaseDisplay();
  }
  static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[y * 640 + x]; }
};

// A glyph atlas drawn with the system font itself: white cells, coverage in alpha.
GfxTexture MakeAtlas() {
  Font font = FontCreate(16);
  if (!font) return nullptr;
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
  GfxSetVertexFormat(GFX_VERTEX_SCREEN);
  GfxSetFog(false);
  for (int c = 33; c < 127; c++) {
    char s[2] = {static_cast<char>(c), 0};
    int x = (c % 16) * 16, y = (c / 16) * 16;
    FontDrawText(font, s, x + 3, y - 1, x + 16, y + 16, 0xFFFFFFFFu, FONT_LEFT_TOP);
  }
  std::vector<uint32_t> screen(640 * 480), atlas(256 * 256);
  GfxReadBackBuffer(screen.data());
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) atlas[y * 256 + x] = (screen[y * 640 + x] << 24) | 0x00FFFFFFu;
  FontRelease(font);
  return GfxCreateTexture(256, 256, 1, atlas.data());
}

TEST_F(FramePixels, ClearedFoggedFrameWithTextAndMessages) {
  TextureSlots[30] = MakeAtlas();
  ASSERT_NE(TextureSlots[30], nullptr);
  ShowTimedMessage(40, 100, 16, 20, "TIMED MESSAGE", 255, 200, 0);
  for (int i = 0; i < 40; i++) AgeTimedMessages();

  // The frame as RenderFrame sets it up (its content belongs to the screens
  // and the HUD, so this test draws its own): clear, fog, projection, view.
  BeginSceneFrame(FrameFieldOfView());
  // A grey floor running from the eye out past the fog end.
  GfxSetTransform(GFX_WORLD, MatrixIdentity());
  const uint32_t grey = 0xFFC0C0C0u;
  GfxMapVertex floor[4] = {{-40, 0, 75, grey, 0, 0}, {40, 0, 75, grey, 1, 0},
                           {40, 0, 0.5f, grey, 1, 1}, {-40, 0, 0.5f, grey, 0, 1}};
  GfxSetTexture(0, nullptr);
  GfxDrawUp(GFX_TRIANGLE_FAN, 2, floor);
  // The overlay.
  GfxSetFog(false);
  GfxSetVertexFormat(GFX_VERTEX_SCREEN);
  DrawRect(10, 10, 310, 60, 0, 0, 0, 160);
  DrawText("SELKHAR 0.96t", 30, 20, 20, 20, 30, ColourArgb(255, 140, 140, 255));
  DrawFontText("\x83\x65\x83\x58\x83\x67 test line", 230, 180, 0xFFFFFFFFu, 0);
  DrawTimedMessages();
  GfxEndScene();
  EXPECT_EQ(GfxPresent(), GFX_OK);
  GfxFinish();

  std::vector<uint32_t> p(640 * 480);
  ASSERT_TRUE(GfxReadBackBuffer(p.data()));
  EXPECT_TRUE(ImageWritePng("frame_headless.png", 640, 480, p.data()));

  // Above the horizon: the clear colour.
  EXPECT_EQ(At(p, 320, 200), 0xFF0F0F0Fu);
  // The floor at the bottom is near (hardly fogged), at the horizon it is the fog colour.
  // The floor's far edge (depth 75, beyond the fog end) is at row 249.5.
  uint32_t nearFloor = At(p, 320, 470), horizon = At(p, 320, 250), middle = At(p, 320, 270);
  EXPECT_GT(nearFloor & 255, 0xB0u);
  // Vertex fog: the factor is worked out at the corners and runs linearly
  // between them, so the far end is close to, not exactly, the fog colour.
  EXPECT_NEAR(static_cast<int>((horizon >> 16) & 255), 60, 15);
  EXPECT_NEAR(static_cast<int>((horizon >> 8) & 255), 90, 15);
  EXPECT_NEAR(static_cast<int>(horizon & 255), 80, 15);
  EXPECT_GT(middle & 255, horizon & 255);  // depth 23.9: partly fogged
  EXPECT_LT(middle & 255, nearFloor & 255);
  // The panel darkens what is under it; the atlas text lights some of its pixels.
  auto lit = [&](int x0, int y0, int x1, int y1, uint32_t want, int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) {
        uint32_t c = At(p, x, y);
        bool near = true;
        for (int s = 0; s < 24; s += 8)
          near = near && std::abs(static_cast<int>((c >> s) & 255) - static_cast<int>((want >> s) & 255)) <= tolerance;
        n += near;
      }
    return n;
  };
  EXPECT_GT(lit(20, 20, 280, 50, 0xFF8C8CFFu, 40), 100);   // atlas text in its colour
  EXPECT_GT(lit(40, 100, 250, 120, 0xFFFFC800u, 50), 40);  // the timed message, fully in
  EXPECT_GT(lit(230, 180, 420, 198, 0xFFFFFFFFu, 40), 50);  // the system font line
  EXPECT_EQ(lit(320, 20, 640, 50, 0xFF8C8CFFu, 40), 0);     // nothing right of the text
}

}  // namespace
