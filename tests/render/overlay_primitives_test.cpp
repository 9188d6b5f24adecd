// What the screen primitives and atlas text send to the device.
#include <vector>

#include "recording_fixture.h"

namespace {

using OverlayPrimitives = Recording;

// A screen position in pixels with its texture coordinates.
struct Corner {
  float x, y, u, v;
};

// Expects the corners in the order sent: top right, bottom right, bottom left, top left. The
// ASSERT checks come first so that a draw of another shape returns before its vertices are read as
// a four-corner quad.
void ExpectQuad(const GfxRecordedDraw& d, const Corner (&expected)[4], uint32_t colour) {
  ASSERT_EQ(d.type, GFX_TRIANGLE_FAN);
  ASSERT_EQ(d.primitiveCount, 2);
  ASSERT_EQ(d.format, GFX_VERTEX_SCREEN);
  ASSERT_EQ(d.vertexCount(), 4);
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    const GfxScreenVertex& v = d.screen(i);
    EXPECT_FLOAT_EQ(v.x, expected[i].x);
    EXPECT_FLOAT_EQ(v.y, expected[i].y);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
    EXPECT_FLOAT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.colour, colour);
    EXPECT_FLOAT_EQ(v.u, expected[i].u);
    EXPECT_FLOAT_EQ(v.v, expected[i].v);
  }
}

TEST_F(OverlayPrimitives, RectangleCornersAndColour) {
  const uint32_t texel = 0xFFFFFFFFu;
  TextureSlots[31] = GfxCreateTexture(1, 1, 1, &texel);
  // Bound on purpose, so that the null texture below shows DrawRect unbinding it.
  GfxSetTexture(0, TextureSlots[31]);
  DrawRect(10, 20, 30, 40, 1, 2, 3, 4);
  ASSERT_EQ(DrawCount(), 1u);
  ExpectQuad(Draw(0), {{30, 20, 1, 0}, {30, 40, 1, 1}, {10, 40, 0, 1}, {10, 20, 0, 0}},
             0x04010203u);
  EXPECT_EQ(Draw(0).texture, nullptr);  // untextured whatever was bound
  // Colour components are bytes.
  DrawRect(0, 0, 1, 1, 256 + 5, -1, 0, 255);
  // 261 keeps its low byte 5 and -1 becomes 255, so neither spills into the neighbouring
  // component.
  EXPECT_EQ(Draw(1).screen(0).colour, 0xFF05FF00u);
}

TEST_F(OverlayPrimitives, TexturedRectangleIsWhiteWithTheOpacity) {
  const uint32_t texel = 0xFF123456u;
  TextureSlots[31] = GfxCreateTexture(1, 1, 1, &texel);
  // The opacity 100 is 0x64 and becomes the alpha of a white vertex colour, which leaves the
  // texture's own colours untinted.
  DrawTexturedRect(20, 20, 500, 100, 100, 31);
  ASSERT_EQ(DrawCount(), 1u);
  ExpectQuad(Draw(0), {{500, 20, 1, 0}, {500, 100, 1, 1}, {20, 100, 0, 1}, {20, 20, 0, 0}},
             0x64FFFFFFu);
  EXPECT_EQ(Draw(0).texture, TextureSlots[31]);
  // An empty slot, or one outside the table, draws the white rectangle untextured.
  DrawTexturedRect(0, 0, 640, 480, 255, 43);
  DrawTexturedRect(0, 0, 640, 480, 255, 200);
  EXPECT_EQ(Draw(1).texture, nullptr);
  EXPECT_EQ(Draw(2).texture, nullptr);
}

TEST_F(OverlayPrimitives, LineIsOneUntexturedSegment) {
  DrawLine(0, 479, 639, 479, 0xA0FF0000u);
  ASSERT_EQ(DrawCount(), 1u);
  const GfxRecordedDraw& d = Draw(0);
  EXPECT_EQ(d.type, GFX_LINE_STRIP);
  EXPECT_EQ(d.primitiveCount, 1);
  ASSERT_EQ(d.vertexCount(), 2);
  EXPECT_FLOAT_EQ(d.screen(0).x, 0);
  EXPECT_FLOAT_EQ(d.screen(0).y, 479);
  EXPECT_FLOAT_EQ(d.screen(1).x, 639);
  EXPECT_FLOAT_EQ(d.screen(1).y, 479);
  EXPECT_EQ(d.screen(0).colour, 0xA0FF0000u);
  EXPECT_EQ(d.screen(1).colour, 0xA0FF0000u);
  EXPECT_EQ(d.texture, nullptr);
}

// The atlas is 16 by 16 cells, with the low four bits of the character as column and the high four
// as row: 0xBD is column 13, row 11. Each cell is 0.0625 wide and drawn 0.0005 in from its edges,
// so that filtering does not pick up the neighbouring glyph; for 0xBD, u runs from 0.8130 to
// 0.8745.
TEST_F(OverlayPrimitives, GlyphCellsWithTheInset) {
  struct Case {
    uint8_t c;
    int column, row;
  };
  const Case cases[] = {{0x41, 1, 4}, {0x01, 1, 0}, {0xBD, 13, 11}, {0xFF, 15, 15}};
  for (const Case& k : cases) {
    // Each case reads Draw(0), so the draws of the case before must go.
    GfxRecordingClear();
    DrawGlyph(k.c, 100, 50, 20, 25, 0xFFFFFFFFu);
    SCOPED_TRACE(k.c);
    ASSERT_EQ(DrawCount(), 1u);
    float u0 = k.column * 0.0625f + 0.0005f, u1 = k.column * 0.0625f + 0.0625f - 0.0005f;
    float v0 = k.row * 0.0625f + 0.0005f, v1 = k.row * 0.0625f + 0.0625f - 0.0005f;
    ExpectQuad(Draw(0), {{120, 50, u1, v0}, {120, 75, u1, v1}, {100, 75, u0, v1}, {100, 50, u0, v0}},
               0xFFFFFFFFu);
  }
}

// The x of each glyph a text routine draws.
std::vector<float> GlyphXs() {
  // Vertex 3 is the top left corner of a glyph quad, so its x is the glyph's left edge.
  std::vector<float> xs;
  for (const GfxRecordedDraw& d : GfxRecordingDraws()) xs.push_back(d.screen(3).x);
  return xs;
}

TEST_F(OverlayPrimitives, TextPlacement) {
  DrawTextRight("12", 30, 100, 0, 8, 8, 0xFFFFFFFFu);
  // Two glyphs of 8 must end at 100, so they start at 100 - 16 = 84.
  EXPECT_EQ(GlyphXs(), (std::vector<float>{84, 92}));
  GfxRecordingClear();
  DrawTextCentred("ABCDE", 30, 0, 640, 0, 10, 10, 0xFFFFFFFFu);
  // Five glyphs of 10 take 50 of the 640, leaving (640 - 50) / 2 = 295 on the left.
  EXPECT_EQ(GlyphXs(), (std::vector<float>{295, 305, 315, 325, 335}));
  GfxRecordingClear();
  DrawText("AB", 30, 23.5f, 385, 24, 24, 0xFFFFFFFFu);
  EXPECT_EQ(GlyphXs(), (std::vector<float>{23.5f, 47.5f}));
  GfxRecordingClear();
  DrawText("", 30, 0, 0, 8, 8, 0xFFFFFFFFu);
  DrawText(nullptr, 30, 0, 0, 8, 8, 0xFFFFFFFFu);
  EXPECT_EQ(DrawCount(), 0u);
}

TEST_F(OverlayPrimitives, TextBindsItsSlotAndHighBytesPickTheirCells) {
  const uint32_t texel = 0xFFFFFFFFu;
  TextureSlots[30] = GfxCreateTexture(1, 1, 1, &texel);
  // Where char is signed this byte is negative, so it has to be taken as unsigned to reach cell
  // 13, 11.
  DrawText("\xBD", 30, 305, 225, 32, 32, 0x50FFFFFFu);
  ASSERT_EQ(DrawCount(), 1u);
  EXPECT_EQ(Draw(0).texture, TextureSlots[30]);
  EXPECT_FLOAT_EQ(Draw(0).screen(3).u, 13 * 0.0625f + 0.0005f);
  EXPECT_FLOAT_EQ(Draw(0).screen(3).v, 11 * 0.0625f + 0.0005f);
  EXPECT_EQ(Draw(0).screen(0).colour, 0x50FFFFFFu);
  // Without the atlas the glyphs are coloured quads.
  ReleaseTextureSlot(30);
  DrawText("A", 30, 0, 0, 8, 8, 0xFFFFFFFFu);
  // The log was not cleared, so this glyph is the second draw.
  EXPECT_EQ(Draw(1).texture, nullptr);
}

}  // namespace
