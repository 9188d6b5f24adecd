// Screen rectangles, lines, atlas glyphs and text, and the timed messages.
#include "render/overlay.h"

#include <cstring>

#include "core/timed_messages.h"
#include "data/texture_slots.h"
#include "render/device.h"

namespace {

// The corners run round the rectangle: top right, bottom right, bottom left, top left. A fan of
// two triangles from v[0] then fills it; any order that crosses over would leave part of it
// uncovered.
void Corners(ScreenVertex v[4], float x1, float y1, float x2, float y2, uint32_t colour,
             float u0, float v0, float u1, float v1) {
  v[0] = {x2, y1, 0.0f, 1.0f, colour, u1, v0};
  v[1] = {x2, y2, 0.0f, 1.0f, colour, u1, v1};
  v[2] = {x1, y2, 0.0f, 1.0f, colour, u0, v1};
  v[3] = {x1, y1, 0.0f, 1.0f, colour, u0, v0};
}

// A slot number outside the table gives null, the same as no texture, instead of a read past the
// array.
GfxTexture SlotTexture(int slot) {
  return slot >= 0 && slot < TextureSlotCount ? TextureSlots[slot] : nullptr;
}

// The glyphs of a text, each `width` on from the last, from x.
void DrawGlyphRun(const char* text, int slot, float x, float y, float width, float height,
                  uint32_t colour) {
  // Bound once for the whole run, because DrawGlyph binds nothing itself.
  GfxSetTexture(0, SlotTexture(slot));
  int n = static_cast<int>(strlen(text));
  for (int i = 0; i < n; i++)
    DrawGlyph(static_cast<uint8_t>(text[i]), x + i * width, y, width, height, colour);
}

}  // namespace

void DrawRect(float x1, float y1, float x2, float y2, int red, int green, int blue, int alpha) {
  ScreenVertex v[4];
  Corners(v, x1, y1, x2, y2, ColourArgb(alpha, red, green, blue), 0.0f, 0.0f, 1.0f, 1.0f);
  // The texture stays unbound afterwards, so a caller that goes on with DrawGlyph must bind the
  // atlas again.
  GfxSetTexture(0, nullptr);
  GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
}

void DrawLine(float x1, float y1, float x2, float y2, uint32_t colour) {
  ScreenVertex v[2] = {{x1, y1, 0.0f, 1.0f, colour, 0.0f, 0.0f},
                       {x2, y2, 0.0f, 1.0f, colour, 0.0f, 0.0f}};
  GfxSetTexture(0, nullptr);
  GfxDrawUp(GFX_LINE_STRIP, 1, v);
}

void DrawTexturedRect(float x1, float y1, float x2, float y2, int opacity, int slot) {
  ScreenVertex v[4];
  Corners(v, x1, y1, x2, y2, ColourArgb(opacity, 255, 255, 255), 0.0f, 0.0f, 1.0f, 1.0f);
  // With an empty or out-of-range slot no texture is bound, and only the white vertex colour at
  // this opacity is left to draw.
  GfxSetTexture(0, SlotTexture(slot));
  GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
}

void DrawGlyph(uint8_t c, float x, float y, float width, float height, uint32_t colour) {
  // The inset keeps the neighbouring cells out under linear filtering.
  float column = static_cast<float>(c % 16), row = static_cast<float>(c / 16);
  // The atlas is 16 by 16 cells, each 0.0625 wide. 'A' is 65, so column 1 and row 4: u runs from
  // 0.063 to 0.1245 and v from 0.2505 to 0.312.
  float u0 = column * 0.0625f + 0.0005f, u1 = column * 0.0625f + 0.0625f - 0.0005f;
  float v0 = row * 0.0625f + 0.0005f, v1 = row * 0.0625f + 0.0625f - 0.0005f;
  ScreenVertex v[4];
  Corners(v, x, y, x + width, y + height, colour, u0, v0, u1, v1);
  GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
}

void DrawText(const char* text, int slot, float x, float y, float width, float height,
              uint32_t colour) {
  if (!text) return;
  DrawGlyphRun(text, slot, x, y, width, height, colour);
}

void DrawTextRight(const char* text, int slot, float x, float y, float width, float height,
                   uint32_t colour) {
  // Null text draws nothing; the test must come before strlen.
  if (!text) return;
  float n = static_cast<float>(strlen(text));
  // Five glyphs 20 wide that end at 640 start at 540.
  DrawGlyphRun(text, slot, x - n * width, y, width, height, colour);
}

void DrawTextCentred(const char* text, int slot, float left, float right, float y, float width,
                     float height, uint32_t colour) {
  if (!text) return;
  float n = static_cast<float>(strlen(text));
  // Half the text's width is taken from the middle: six glyphs 40 wide between 0 and 640 start at
  // 320 - 120 = 200.
  DrawGlyphRun(text, slot, (left + right) / 2.0f - n * width / 2.0f, y, width, height, colour);
}

// ---- timed messages ------------------------------------------------------------------

void DrawTimedMessages() {
  for (const TimedMessage& m : TimedMessages) {
    // Age -1 marks an entry with no message; for the others the age sets the alpha.
    if (m.age == -1) continue;
    DrawText(m.text, GlyphAtlasSlot, m.x, m.y, m.glyphWidth, m.glyphHeight,
             ColourArgb(TimedMessageAlpha(m.age), m.red, m.green, m.blue));
  }
}
