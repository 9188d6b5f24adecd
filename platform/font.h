// The system font: a fixed-pitch font found through fontconfig (IPAGothic
// when installed, else DejaVu Sans Mono, else any monospace), drawn through
// the device from a glyph atlas that FreeType fills as characters appear.
// The atlas is an ordinary device texture, so the font survives a reset.
#pragma once
#include <cstddef>
#include <cstdint>

struct FontRec;
using Font = FontRec*;

// `height` is the cell height in pixels (ascent + descent).  Null when no
// font file can be found or opened.
Font FontCreate(int height);
void FontRelease(Font font);
const char* FontFamily(Font font);  // the family found, "" for null
int FontLineHeight(Font font);

enum FontFormat { FONT_LEFT_TOP = 0, FONT_CENTRE = 1 };
// Draws the text bytes in (left, top)-(right, bottom), clipped to it: lines
// start at top and follow one another by the line height ("\n" breaks a line,
// "\r" is ignored, no wrapping); each line starts at left, or is centred
// between left and right.  Colour is ARGB.  The caller has set the screen
// vertex format; the bound texture is restored afterwards.
void FontDrawText(Font font, const char* text, int left, int top, int right, int bottom,
                  uint32_t colour, int format);
// The width in pixels of one line of text (up to its first line break).
int FontTextWidth(Font font, const char* text);

// Text bytes to Unicode code points: the whole string as Shift-JIS (code
// page 932) when it is valid Shift-JIS, else as Latin-1.  Writes at most
// `max` code points and returns how many.
int FontDecodeText(const char* text, uint32_t* out, int max);
