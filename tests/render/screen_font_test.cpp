// The system font: decoding of text bytes and what the text sends to the device.
#include <string>

#include "platform/font.h"
#include "recording_fixture.h"

namespace {

std::vector<uint32_t> Decode(const char* text) {
  uint32_t out[64];
  int n = FontDecodeText(text, out, 64);
  return std::vector<uint32_t>(out, out + n);
}

TEST(FontDecode, ShiftJisWhenValidElseLatin1) {
  EXPECT_EQ(Decode("Go!\n"), (std::vector<uint32_t>{'G', 'o', '!', '\n'}));
  EXPECT_EQ(Decode("\x83\x65\x83\x58\x83\x67"), (std::vector<uint32_t>{0x30C6, 0x30B9, 0x30C8}));
  EXPECT_EQ(Decode("A\xB1Z"), (std::vector<uint32_t>{'A', 0xFF71, 'Z'}));  // half-width kana
  EXPECT_EQ(Decode("\x82\xa0\x0a\x82\xa2"), (std::vector<uint32_t>{0x3042, '\n', 0x3044}));
  // A lead byte with nothing after it, or a byte Shift-JIS never uses: Latin-1.
  EXPECT_EQ(Decode("caf\xe9"), (std::vector<uint32_t>{'c', 'a', 'f', 0xE9}));
  EXPECT_EQ(Decode("\xfd\xfe"), (std::vector<uint32_t>{0xFD, 0xFE}));
  EXPECT_EQ(Decode(""), std::vector<uint32_t>{});
  uint32_t few[2];
  EXPECT_EQ(FontDecodeText("\x83\x65\x83\x58\x83\x67", few, 2), 2);
  EXPECT_EQ(FontDecodeText("abc", few, 2), 2);
  EXPECT_EQ(FontDecodeText(nullptr, few, 2), 0);
}

class ScreenFont : public Recording {
 protected:
  void SetUp() override {
    Recording::SetUp();
    CreateScreenFont(0, 18);
    ASSERT_NE(FontSlots[0], nullptr) << "no fixed-pitch font installed";
    GfxRecordingClear();
  }
  void TearDown() override {
    ReleaseScreenFont(0);
    Recording::TearDown();
  }
  // Bounds of the quads of the last draw.
  struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  };
  static Box Bounds(const GfxRecordedDraw& d) {
    Box b;
    for (int i = 0; i < d.vertexCount(); i++) {
      b.x0 = std::min(b.x0, d.screen(i).x);
      b.y0 = std::min(b.y0, d.screen(i).y);
      b.x1 = std::max(b.x1, d.screen(i).x);
      b.y1 = std::max(b.y1, d.screen(i).y);
    }
    return b;
  }
};

TEST_F(ScreenFont, FindsAFixedPitchFamily) {
  std::string family = FontFamily(FontSlots[0]);
  EXPECT_FALSE(family.empty());
  EXPECT_GE(FontLineHeight(FontSlots[0]), 17);
  EXPECT_LE(FontLineHeight(FontSlots[0]), 20);
  // Fixed pitch: every Latin letter is as wide as any other.
  EXPECT_EQ(FontTextWidth(FontSlots[0], "iiii"), FontTextWidth(FontSlots[0], "WWWW"));
}

TEST_F(ScreenFont, TextIsOneTriangleListFromTheAtlasInItsColour) {
  const uint32_t texel = 0xFFFFFFFFu;
  GfxTexture other = GfxCreateTexture(1, 1, 1, &texel);
  GfxSetTexture(0, other);
  DrawFontText("AB C", 230, 180, 0xFFFFFFFFu, 0);
  ASSERT_EQ(DrawCount(), 1u);
  const GfxRecordedDraw& d = Draw(0);
  EXPECT_EQ(d.type, GFX_TRIANGLE_LIST);
  EXPECT_EQ(d.vertexCount(), 3 * 6);  // the space draws nothing
  EXPECT_NE(d.texture, nullptr);
  EXPECT_NE(d.texture, other);
  for (int i = 0; i < d.vertexCount(); i++) EXPECT_EQ(d.screen(i).colour, 0xFFFFFFFFu);
  Box b = Bounds(d);
  EXPECT_GE(b.x0, 229.5f);
  EXPECT_GE(b.y0, 179.5f);
  EXPECT_LE(b.y1, 180 + 18);
  EXPECT_EQ(GfxGetTexture(0), other);  // the caller's texture is back
  GfxSetTexture(0, nullptr);
  GfxReleaseTexture(other);
}

TEST_F(ScreenFont, LineBreaksStartNewLinesWithoutWrapping) {
  DrawFontText("A\nA\r\n\nA", 10, 10, 0xFF00FF00u, 0);
  ASSERT_EQ(DrawCount(), 1u);
  const GfxRecordedDraw& d = Draw(0);
  ASSERT_EQ(d.vertexCount(), 18);
  int line = FontLineHeight(FontSlots[0]);
  EXPECT_FLOAT_EQ(d.screen(6).y - d.screen(0).y, static_cast<float>(line));
  EXPECT_FLOAT_EQ(d.screen(12).y - d.screen(0).y, static_cast<float>(3 * line));
  EXPECT_FLOAT_EQ(d.screen(6).x, d.screen(0).x);
  // A long line runs off the right edge and is cut there, not wrapped.
  GfxRecordingClear();
  std::string longLine(100, 'X');
  DrawFontText(longLine.c_str(), 600, 100, 0xFFFFFFFFu, 0);
  ASSERT_EQ(DrawCount(), 1u);
  Box b = Bounds(Draw(0));
  EXPECT_LE(b.x1, 639.5f);
  EXPECT_LE(b.y1, 100 + line);
}

TEST_F(ScreenFont, CentredLinesAndClippingAtTheBottom) {
  DrawFontTextCentred("MMMM\nMM", 100, 300, 50, 0xFFFFFFFFu, 0);
  ASSERT_EQ(DrawCount(), 1u);
  const GfxRecordedDraw& d = Draw(0);
  Box first, second;
  for (int i = 0; i < d.vertexCount(); i++) {
    Box& b = i < 24 ? first : second;
    b.x0 = std::min(b.x0, d.screen(i).x);
    b.x1 = std::max(b.x1, d.screen(i).x);
  }
  EXPECT_NEAR((first.x0 + first.x1) / 2, 200, 2);
  EXPECT_NEAR((second.x0 + second.x1) / 2, 200, 2);
  GfxRecordingClear();
  DrawFontText("A\nA\nA", 0, 470, 0xFFFFFFFFu, 0);
  ASSERT_EQ(DrawCount(), 1u);
  EXPECT_LE(Bounds(Draw(0)).y1, 479.5f);
  // Nothing at all below the screen; a missing font slot draws nothing.
  GfxRecordingClear();
  DrawFontText("A", 0, 480, 0xFFFFFFFFu, 0);
  DrawFontText("A", 0, 0, 0xFFFFFFFFu, 1);
  DrawFontText("A", 0, 0, 0xFFFFFFFFu, 99);
  EXPECT_EQ(DrawCount(), 0u);
}

TEST_F(ScreenFont, AFullAtlasStartsAgainAndTextStillDraws) {
  // Far more different kanji than the atlas holds, a line of them at a time
  // (Shift-JIS rows 0x88-0x9F hold them), sent as the glyphs are made.
  for (int lead = 0x89; lead <= 0x97; lead++) {
    std::string line;
    for (int trail = 0x40; trail <= 0xFC; trail++) {
      if (trail == 0x7F) continue;
      line += static_cast<char>(lead);
      line += static_cast<char>(trail);
    }
    DrawFontText(line.c_str(), 0, 0, 0xFFFFFFFFu, 0);
  }
  EXPECT_GT(GfxRecordingCount("UpdateTextureRect"), 2000);
  GfxRecordingClear();
  DrawFontText("AB", 10, 10, 0xFFFFFFFFu, 0);
  ASSERT_EQ(DrawCount(), 1u);
  const GfxRecordedDraw& d = Draw(0);
  ASSERT_EQ(d.vertexCount(), 12);
  for (int i = 0; i < d.vertexCount(); i++) {
    EXPECT_GE(d.screen(i).u, 0.0f);
    EXPECT_LE(d.screen(i).u, 1.0f);
    EXPECT_GE(d.screen(i).v, 0.0f);
    EXPECT_LE(d.screen(i).v, 1.0f);
  }
  // Each glyph new to the atlas is sent once, to its own cell.
  EXPECT_EQ(GfxRecordingCount("UpdateTextureRect"), 2);
}

TEST_F(ScreenFont, JapaneseTextDraws) {
  DrawFontText("\x83\x65\x83\x58\x83\x67", 0, 0, 0xFFFFFFFFu, 0);
  ASSERT_EQ(DrawCount(), 1u);
  EXPECT_EQ(Draw(0).vertexCount(), 18);
}

}  // namespace
