// Every screen drawn for real on the offscreen GL device with the staged
// content (glyph atlas, logo, scope), saved as PNG files beside the tests
// for a look, with a few pixels checked.
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "app/reset_tables.h"
#include "hud_fixture.h"
#include "render/meshes.h"
#include "render/render_frame.h"

namespace hud {
namespace {

// Draws whole HUD screens offscreen and checks them by counting coloured pixels, so a small shift
// of the text does not fail a test. The fixture opens the display, loads content with the stage as
// working directory, then goes back so that the pictures land where the test was started. Each
// test sets the game's globals, calls Shot for one frame and may examine the returned pixels.
// Without the staged glyph file, setup skips the test and teardown does nothing.
bool Staged() {
  struct stat st;
  return stat(SELKHAR_STAGE "/data/char.dds", &st) == 0;
}

class ScreensPng : public ::testing::Test {
 protected:
  char cwd_[4096] = {};
  void SetUp() override {
    if (!Staged()) GTEST_SKIP() << "no staged content";
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    GfxUseOffscreenGl();
    // The content paths start with "./data", so they resolve only while the stage is the working
    // directory; the old one is kept for the way back.
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
    ASSERT_EQ(chdir(SELKHAR_STAGE), 0);
    ASSERT_EQ(CreateDisplay(), 1);
    LoadFixedMeshes();
    CreateScreenFont(0, 18);
    // Briefing pictures: whatever picture the stage has.
    LoadTextureSlot(42, "./data/sky/sky1.bmp", 0);
    LoadTextureSlot(43, "./data/title.dds", 0);
    ASSERT_EQ(chdir(cwd_), 0);
    ResetGameTables();
    ConfigData.Brightness = 0;
    ConfigData.CrosshairStyle = 0;
    SavedListTop = 256;
    FrameCount = 10;
    FramesPerSecond = 20;
    ScrollThumbSize = 41;
    Camera = {0, 1.9f, 0, 0, 0, 0};
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a skip in SetUp, when there is no display, mesh or font
    // to release.
    if (!Staged()) return;
    ReleaseMeshes();
    ReleaseScreenFont(0);
    ReleaseDisplay();
    GfxUseGl();
  }
  static std::vector<uint32_t> Shot(const char* name) {
    RenderFrame();
    // One value per pixel, row after row, so (x, y) is at y * 640 + x; the size must match the
    // back buffer.
    std::vector<uint32_t> pixels(640 * 480);
    EXPECT_TRUE(GfxReadBackBuffer(pixels.data()));
    EXPECT_TRUE(GfxSaveBackBufferPng(name));
    return pixels;
  }
  static int Red(uint32_t p) { return (p >> 16) & 255; }
  static int Green(uint32_t p) { return (p >> 8) & 255; }
  static int Blue(uint32_t p) { return p & 255; }
  // Pixels in a box that are mostly of one channel.
  static int CountWhere(const std::vector<uint32_t>& px, int x1, int y1, int x2, int y2,
                        bool (*f)(uint32_t)) {
    // The right and lower edges are left out: 280..600 by 170..195 covers 320 * 25 = 8000 pixels.
    // Nothing is clipped, so a box must lie within 640 by 480.
    int n = 0;
    for (int y = y1; y < y2; y++)
      for (int x = x1; x < x2; x++) n += f(px[y * 640 + x]) ? 1 : 0;
    return n;
  }
};

TEST_F(ScreensPng, MissionList) {
  GameState = MissionSelect;
  StateCounter = 3;
  CurrentMission = 5;
  // The cursor lies inside the second box checked below, which is what makes row 2 the hovered
  // one.
  OsSetCursorPos(450, 240);
  auto px = Shot("hud_list.png");
  // Row text: blue-violet in row 0, the hovered row 2 reddish.
  EXPECT_GT(CountWhere(px, 280, 170, 600, 195,
                       [](uint32_t p) { return Blue(p) > 200 && Red(p) > 100 && Red(p) < 180; }),
            50);
  EXPECT_GT(CountWhere(px, 280, 230, 600, 255,
                       [](uint32_t p) { return Red(p) > 200 && Blue(p) > 100 && Blue(p) < 180; }),
            50);
}

TEST_F(ScreensPng, BriefingAndResult) {
  GameState = Briefing;
  CurrentMission = 0;
  StateCounter = 1;
  strcpy(BriefingText, "Clear the compound.\nTake the case to the truck.");
  Shot("hud_briefing.png");
  // The result is drawn on the same display straight after the briefing, which is only saved for a
  // look.
  GameState = Result;
  MissionResult = 1;
  MissionFrames = 2000;
  RoundsFired = 120;
  BulletHits = 50;
  PelletHits = 9;
  Kills = 12;
  HeadShots = 4;
  auto px = Shot("hud_result.png");
  // "mission successful" in green.
  EXPECT_GT(CountWhere(px, 100, 150, 540, 180,
                       [](uint32_t p) { return Green(p) > 200 && Red(p) < 80; }),
            100);
}

TEST_F(ScreensPng, MissionHud) {
  GameState = Mission;
  StateCounter = 300;
  PlayerIndex = 0;
  Human& p = Humans[0];
  p.state = HumanReloading;
  p.hp = 45;
  p.weapon[0] = 1;
  p.weapon[1] = 4;
  p.magazine[0] = 24;
  p.spare[0] = 90;
  p.hitFrom = NoHitFrom;
  auto px = Shot("hud_mission.png");
  // The status word in the status colour (255, 229, 0).
  EXPECT_GT(CountWhere(px, 120, 435, 270, 459,
                       [](uint32_t q) { return Red(q) > 200 && Green(q) > 180 && Blue(q) < 80; }),
            30);
  // The same player again with the other HUD mode and crosshair, no longer reloading; this picture
  // is only saved.
  HudMode = 1;
  ConfigData.CrosshairStyle = 1;
  p.state = HumanActive;
  Shot("hud_mission_slim.png");
}

TEST_F(ScreensPng, Opening) {
  GameState = Opening;
  StateCounter = 200;
  ShowTimedMessage(100, 180, 20, 20, "BRAVIK", 255, 255, 255);
  for (int i = 0; i < 40; i++) AgeTimedMessages();
  auto px = Shot("hud_opening.png");
  // The mask drops the top byte, so only red, green and blue must be 0 at (320, 10).
  EXPECT_EQ(px[10 * 640 + 320] & 0xFFFFFFu, 0u);  // the top bar
}

}  // namespace
}  // namespace hud
