// Screen-space primitives, atlas text, the system font and timed messages.
// Everything here draws pre-transformed screen vertices: the caller selects
// GFX_VERTEX_SCREEN and switches fog off first.
#pragma once
#include <cstdint>

#include "platform/font.h"
#include "platform/gfx.h"

// x, y in pixels of the 640 x 480 screen, z 0, reciprocal w 1, colour, uv.
using ScreenVertex = GfxScreenVertex;

inline uint32_t ColourArgb(int alpha, int red, int green, int blue) {
  return (static_cast<uint32_t>(alpha & 255) << 24) | (static_cast<uint32_t>(red & 255) << 16) |
         (static_cast<uint32_t>(green & 255) << 8) | static_cast<uint32_t>(blue & 255);
}

// Untextured filled rectangle in (alpha, red, green, blue).
void DrawRect(float x1, float y1, float x2, float y2, int red, int green, int blue, int alpha);
// One untextured line.
void DrawLine(float x1, float y1, float x2, float y2, uint32_t colour);
// The whole texture of a slot stretched over the rectangle, white with alpha = opacity.
void DrawTexturedRect(float x1, float y1, float x2, float y2, int opacity, int slot);
// One atlas cell over (x, y)-(x + width, y + height); the atlas must be bound.
void DrawGlyph(uint8_t c, float x, float y, float width, float height, uint32_t colour);
// Atlas text, one glyph per byte.
void DrawText(const char* text, int slot, float x, float y, float width, float height,
              uint32_t colour);
void DrawTextRight(const char* text, int slot, float x, float y, float width, float height,
                   uint32_t colour);  // ends at x
void DrawTextCentred(const char* text, int slot, float left, float right, float y, float width,
                     float height, uint32_t colour);

// The system font: a fixed-pitch font found by fontconfig, text bytes read
// as Shift-JIS when valid, else Latin-1.  Line breaks start new lines.
constexpr int FontSlotCount = 4;
extern Font FontSlots[FontSlotCount];  // only 0 is created (height 18)
void CreateScreenFont(int font, int height);
void ReleaseScreenFont(int font);
// In (left, top)-(640, 480), left and top aligned.
void DrawFontText(const char* text, int left, int top, uint32_t colour, int font);
// In (left, top)-(right, 480), each line centred horizontally.
void DrawFontTextCentred(const char* text, int left, int right, int top, uint32_t colour,
                         int font);

// Draws the timed messages of core/timed_messages.h.
void DrawTimedMessages();
