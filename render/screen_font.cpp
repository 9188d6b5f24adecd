// The system font of the briefings and mission messages.
#include "platform/font.h"
#include "render/overlay.h"

Font FontSlots[FontSlotCount];

void CreateScreenFont(int font, int height) {
  if (font < 0 || font >= FontSlotCount) return;
  // Fixed pitch, Japanese first (the game's texts are Shift-JIS), cell `height` pixels.
  FontRelease(FontSlots[font]);
  FontSlots[font] = FontCreate(height);
}

void ReleaseScreenFont(int font) {
  if (font < 0 || font >= FontSlotCount) return;
  FontRelease(FontSlots[font]);
  FontSlots[font] = nullptr;
}

void DrawFontText(const char* text, int left, int top, uint32_t colour, int font) {
  if (font < 0 || font >= FontSlotCount) return;
  FontDrawText(FontSlots[font], text, left, top, 640, 480, colour, FONT_LEFT_TOP);
}

void DrawFontTextCentred(const char* text, int left, int right, int top, uint32_t colour,
                         int font) {
  if (font < 0 || font >= FontSlotCount) return;
  FontDrawText(FontSlots[font], text, left, top, right, 480, colour, FONT_CENTRE);
}
