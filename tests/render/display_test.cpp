// Creating and releasing the display, the fixed textures and states, the
// frame wrapper and the lost-device path, on the recording device.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "../gfx/image_fixtures.h"
#include "recording_fixture.h"
#include "render/render_frame.h"

namespace {

using Display = Recording;

// Counts only boxes whose text matches exactly and whose caption is "ERROR", so a right message
// under another caption fails the test. Tests that expect silence use OsHeadlessMessageBoxCount()
// instead, which counts whatever the caption.
int MessageCount(const char* text) {
  int n = 0;
  for (int i = 0; i < OsHeadlessMessageBoxCount(); i++)
    if (std::string(OsHeadlessMessageBoxText(i)) == text &&
        std::string(OsHeadlessMessageBoxCaption(i)) == "ERROR")
      n++;
  return n;
}

TEST_F(Display, NoGraphicsSystemShowsTheCreationMessage) {
  // SetUp has already created a display, so it has to go before creation can be tried again.
  ReleaseDisplay();
  GfxRecordingFailOpen(true);
  EXPECT_EQ(CreateDisplay(), 0);
  EXPECT_EQ(MessageCount("Direct3Dの作成に失敗しました"), 1);
  ReleaseDisplay();  // what start-up does next: must be harmless
}

// The failure switches stay on once set. The first CreateDisplay has only hardware refused and
// falls back without a message; by the second, both types are refused and the message appears.
TEST_F(Display, DeviceTypesAreTriedInTurn) {
  ReleaseDisplay();
  GfxRecordingClear();
  GfxRecordingFailDevice(GFX_DEVICE_HARDWARE, true);
  EXPECT_EQ(CreateDisplay(), 1);  // the software rasterizer takes over
  // One refused hardware attempt plus the software one that worked.
  EXPECT_EQ(GfxRecordingCount("CreateDevice"), 2);
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
  ReleaseDisplay();
  GfxRecordingFailDevice(GFX_DEVICE_SOFTWARE, true);
  EXPECT_EQ(CreateDisplay(), 0);
  EXPECT_EQ(MessageCount("Direct3Dの初期化に失敗しました"), 1);
  ReleaseDisplay();
}

TEST_F(Display, PresentParamsFollowTheSettings) {
  EXPECT_EQ(PresentParams.width, 640);
  EXPECT_EQ(PresentParams.height, 480);
  EXPECT_EQ(PresentParams.windowed, 1);
  ReleaseDisplay();
  uint8_t saved = ConfigData.FullScreen;
  // 7 rather than 1 shows that a nonzero setting other than 1 also counts as full screen.
  ConfigData.FullScreen = 7;
  ASSERT_EQ(CreateDisplay(), 1);
  EXPECT_EQ(PresentParams.windowed, 0);
  // SetUp does not reset ConfigData, so the changed setting would carry over into later tests.
  ConfigData.FullScreen = saved;
}

// SetUp clears the log after creating its display, so the display is created again here to get the
// state calls into the log.
TEST_F(Display, FixedStatesAreSet) {
  ReleaseDisplay();
  GfxRecordingClear();
  ASSERT_EQ(CreateDisplay(), 1);
  for (const char* call : {"SetDepthTest 1", "SetCullMode 3", "SetTextureFilter 2 2 2",
                           "SetColourOp 0", "SetAlphaOp 0", "SetLighting 0", "SetBlendFunc 5 6",
                           "SetAlphaBlend 1", "SetAlphaFunc 5 1"})
    EXPECT_GE(CallIndex(call), 0) << call;
  // Creation sets the alpha function but must not switch the test itself on; -1 means no such call
  // was logged.
  EXPECT_EQ(CallIndex("SetAlphaTest 1"), -1);
}

// A working directory with some of the fixed texture files.
class DisplayFiles : public Recording {
 protected:
  // The files must be in place, and the working directory changed, before Recording::SetUp runs,
  // because CreateDisplay loads the fixed textures there through relative paths.
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/selkhar-display-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    mkdir("data", 0755);
    mkdir("data/model", 0755);
    mkdir("data/model/weapon", 0755);
    std::vector<uint32_t> pixels(64 * 64, 0xFF808080u);
    Write("data/char.dds", fixtures::DdsRgb(32, true, pixels, 64, 64));
    Write("data/scope.dds", fixtures::DdsRgb(32, true, pixels, 64, 64));
    Write("data/model/weapon/MP5.BMP", fixtures::Bmp({24}, pixels, 64, 64));  // letter case differs
    Write("data/smoke.dds", fixtures::Bytes(200, 0x42));                     // not a picture
    Recording::SetUp();
  }
  // Goes back to the saved directory before deleting the temporary one, so that later tests do not
  // run in a directory that no longer exists.
  void TearDown() override {
    Recording::TearDown();
    EXPECT_EQ(chdir(saved_), 0);
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  static void Write(const char* path, const fixtures::Bytes& bytes) {
    FILE* f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  std::string dir_;
  char saved_[4096];
};

TEST_F(DisplayFiles, FixedTexturesLoadWithTheirLevels) {
  EXPECT_EQ(GfxTextureLevels(TextureSlots[30]), 1);  // the glyph atlas
  // 64, 32, 16, 8, 4, 2 and 1 make seven levels.
  EXPECT_EQ(GfxTextureLevels(TextureSlots[10]), 7);  // full chain of 64 x 64
  EXPECT_EQ(GfxTextureLevels(TextureSlots[16]), 7);
  EXPECT_EQ(TextureSlots[12], nullptr);  // fails to decode: empty, no report
  EXPECT_EQ(TextureSlots[11], nullptr);  // missing
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
  // Slots 30, 10 and 16; the file that fails to decode and the missing one leave no texture
  // behind.
  EXPECT_EQ(GfxRecordingLiveTextures(), 3);
  ReleaseDisplay();
  EXPECT_EQ(GfxRecordingLiveTextures(), 0);
  for (GfxTexture t : TextureSlots) EXPECT_EQ(t, nullptr);
  ASSERT_EQ(CreateDisplay(), 1);  // for TearDown
}

TEST_F(DisplayFiles, LoadTextureSlotTakesTheLevelsAsked) {
  // 0 asks for the full chain, which is 7 levels for this 64 x 64 picture; other values are taken
  // as the exact count.
  for (int levels : {1, 2, 4, 0}) {
    ASSERT_EQ(LoadTextureSlot(3, "./data/scope.dds", levels), 1);
    EXPECT_EQ(GfxTextureLevels(TextureSlots[3]), levels == 0 ? 7 : levels);
  }
  // The three fixed textures plus one in slot 3, although slot 3 was loaded four times.
  EXPECT_EQ(GfxRecordingLiveTextures(), 4);  // the slot's old texture was released
  EXPECT_EQ(LoadTextureSlot(3, "./data/none.bmp", 4), 0);
  // A failed load leaves the slot empty; it does not keep the picture that was there before.
  EXPECT_EQ(TextureSlots[3], nullptr);
  // The same file loaded above, so the 0 here comes from the slot number being outside the table.
  EXPECT_EQ(LoadTextureSlot(59, "./data/scope.dds", 1), 0);
  EXPECT_EQ(LoadTextureSlot(-1, "./data/scope.dds", 1), 0);
}

// ---- the frame -----------------------------------------------------------------------

using Frame = Recording;

TEST_F(Frame, ClearsSetsFogAndProjectionThenPresents) {
  RenderFrame();
  // The fog colour is the one for states other than Mission, since SetUp leaves GameState at
  // MissionSelect.
  const char* order[] = {"Clear 3 ff0f0f0f 1", "BeginScene", "SetFog 1", "SetFogColour ff0a0a0a",
                         "SetFogRange 5 70", "SetTransform 2", "SetVertexFormat 142",
                         "SetTransform 1", "EndScene", "Present"};
  // CallIndex gives -1 for a call that was not logged, so starting at -1 makes even a missing
  // first call fail the strict comparison.
  int last = -1;
  for (const char* call : order) {
    int at = CallIndex(call);
    EXPECT_GT(at, last) << call;
    last = at;
  }
  EXPECT_EQ(GfxRecordingCount("Reset"), 0);
}

TEST_F(Frame, FogColourByStateAndSky) {
  struct Case {
    int state, sky;
    uint32_t colour;
  };
  // Only Mission looks at the sky; the other states listed give the same dark colour whatever
  // SkyIndex holds.
  const Case cases[] = {
      {Mission, 0, 0xFF0F0F0Fu}, {Mission, 1, 0xFF3C5A50u}, {Mission, 5, 0xFF5A3728u},
      {Mission, 9, 0xFF0F0F0Fu}, {Mission, -3, 0xFF0F0F0Fu},  // outside the table: no-sky colour
      {Opening, 1, 0xFF0A0A0Au}, {MissionSelect, 4, 0xFF0A0A0Au}, {Briefing, 2, 0xFF0A0A0Au},
      {Result, 3, 0xFF0A0A0Au},
  };
  for (const Case& c : cases) {
    GameState = c.state;
    SkyIndex = c.sky;
    EXPECT_EQ(FrameFogColour(), c.colour) << c.state << " " << c.sky;
  }
}

TEST_F(Frame, FieldOfViewByScopeAndView) {
  PlayerIndex = 0;
  Human& p = Humans[0];
  // The weapon in the current slot decides the scope, so each case writes weapon[1] to match. The
  // scope narrows the view only when it is on, in first person, and the weapon has one; -5 is no
  // valid weapon and gives the normal 65 degrees.
  p.slot = 1;
  struct Case {
    int weapon, scopeOn, firstPerson;
    float degrees;
  };
  const Case cases[] = {
      {2, 1, 1, 15}, {11, 1, 1, 30}, {1, 1, 1, 65},  // PSG1 scope 2, AUG scope 1, MP5 none
      {2, 0, 1, 65}, {2, 1, 0, 65},  {11, 1, 0, 65}, {-5, 1, 1, 65},
  };
  for (const Case& c : cases) {
    p.weapon[1] = static_cast<int8_t>(c.weapon);
    ScopeOn = c.scopeOn;
    FirstPersonView = c.firstPerson;
    SCOPED_TRACE(c.weapon);
    EXPECT_FLOAT_EQ(FrameFieldOfView(), c.degrees * 0.017453289f);
    GfxRecordingClear();
    RenderFrame();
    Matrix proj;
    GfxGetTransform(GFX_PROJECTION, &proj);
    float half = c.degrees * 0.017453289f / 2.0f;
    // The vertical scale is the cotangent of half the angle: 65 degrees gives 1 / tan(32.5) =
    // about 1.570, and dividing by the 4:3 aspect gives about 1.177 across.
    EXPECT_NEAR(proj.m[1][1], 1.0f / std::tan(half), 1e-4f);
    EXPECT_NEAR(proj.m[0][0], proj.m[1][1] / 1.3333334f, 1e-4f);
    // Near plane 0.1 and far plane 80. Depth comes out as m[2][2] + m[3][2] / z, so z = 0.1 maps
    // to 0 and z = 80 maps to 1.
    EXPECT_NEAR(proj.m[2][2], 80.0f / 79.9f, 1e-5f);
    EXPECT_NEAR(proj.m[3][2], -0.1f * 80.0f / 79.9f, 1e-5f);
  }
  // Without a player there is no scope.
  PlayerIndex = -1;
  EXPECT_FLOAT_EQ(FrameFieldOfView(), 65 * 0.017453289f);
}

TEST_F(Frame, LostDeviceIsResetAndTheStatesSetAgain) {
  GfxRecordingLoseDevice(1);
  RenderFrame();
  EXPECT_EQ(GfxRecordingCount("Reset"), 1);
  int reset = CallIndex("Reset");
  const auto& calls = GfxRecordingCalls();
  bool statesAfter = false;
  // Starts at the reset because states set before it would not count. With no reset logged, -1
  // converts to the largest size_t, the loop does not run and the test fails.
  for (size_t i = reset; i < calls.size(); i++)
    if (calls[i] == "SetAlphaFunc 5 1") statesAfter = true;
  EXPECT_TRUE(statesAfter);
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
}

// Two resets fail and the third works, so frames one and two each show the message, frame three
// recovers and frame four finds a working device.
TEST_F(Frame, FailedResetShowsItsMessageEveryFrameUntilItWorks) {
  GfxRecordingLoseDevice(3);
  GfxRecordingFailResets(2);
  RenderFrame();
  RenderFrame();
  EXPECT_EQ(MessageCount("Resetに失敗しました"), 2);
  // Empties the call log only; the message boxes already counted stay, which is why the count
  // below is still 2.
  GfxRecordingClear();
  RenderFrame();
  EXPECT_EQ(MessageCount("Resetに失敗しました"), 2);
  EXPECT_GE(CallIndex("SetAlphaFunc 5 1"), 0);
  RenderFrame();
  // The log was cleared before the third frame, so this one reset is the one that worked, and the
  // fourth frame added none.
  EXPECT_EQ(GfxRecordingCount("Reset"), 1);
}

}  // namespace
