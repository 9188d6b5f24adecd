// The mission select screen over its demo: the list panel, rows, buttons,
// list switch, scroll bar, version, pointer, logo and the fade-in.
#include "core/flow_state.h"
#include "core/game.h"
#include "platform/os.h"
#include "render/hud.h"
#include "render/overlay.h"
#include "world/addons.h"

namespace {

constexpr int AtlasSlot = 30;
constexpr int LogoSlot = 31;

const uint32_t Shadow = ColourArgb(130, 0, 0, 0);
const uint32_t White = ColourArgb(255, 255, 255, 255);
const uint32_t HoverCyan = ColourArgb(255, 100, 255, 255);

void DrawScrollBar() {
  DrawRect(620, 140, 640, 440, 160, 160, 160, 80);
  // Without a thumb size the bare track is still drawn.
  if (ScrollThumbSize <= 0) return;
  int r = 200, g = 200, b = 40;
  // This colour stays unless ScrollDrag is 1 or 2.
  if (ScrollDrag == 1) {
    r = 200, g = 60, b = 40;
  } else if (ScrollDrag == 2) {
    r = 80, g = 200, b = 160;
  }
  int top = ScrollThumbTop, size = ScrollThumbSize;
  // The thumb is measured from the track's top at y 140: top 0 and size 100 cover 140 to 240. A
  // more opaque core, 3 pixels in from each edge, goes over it.
  DrawRect(620, top + 140, 640, top + size + 140, r, g, b, 160);
  DrawRect(623, top + 143, 637, top + size + 137, r, g, b, 200);
}

void DrawRows(int length) {
  int top = StateCounter;
  // On this screen StateCounter is the first row shown. At most eight rows follow, fewer at the
  // list's end: with 10 rows and top 5, five are drawn.
  for (int k = 0; k < 8 && top + k < length; k++) {
    int row = top + k;
    const char* name = ShownListName(row);
    // The eighth row starts at 380 and ends at 405, just clear of the DOWN button at 411.
    float y = static_cast<float>(170 + 30 * k);
    DrawText(name, AtlasSlot, 281, y + 1, 20, 25, Shadow);
    uint32_t colour = CurrentMission == row ? ColourArgb(255, 255, 140, 140)
                                            : ColourArgb(255, 140, 140, 255);
    DrawText(name, AtlasSlot, 280, y, 20, 25, colour);
  }
}

// A label with its shadow that sinks into it while pressed.
void DrawButton(const char* label, float y, float width, float height, int hover, bool active) {
  if (!active) {
    DrawText(label, AtlasSlot, 279, y - 2, width, height, ColourArgb(90, 255, 255, 255));
    return;
  }
  // CurrentMission holds either a row number or a button's hover code. The codes must differ from
  // every row number, or a row and a button would light up together.
  bool hovered = CurrentMission == hover;
  bool pressed = hovered && KeyHeld(VK_LBUTTON);
  DrawText(label, AtlasSlot, 281, y, width, height, Shadow);
  uint32_t colour = hovered ? HoverCyan : White;
  // Pressed, the label takes its shadow's place, 2 pixels right and down of where it rests.
  if (pressed)
    DrawText(label, AtlasSlot, 281, y, width, height, colour);
  else
    DrawText(label, AtlasSlot, 279, y - 2, width, height, colour);
}

void DrawPointer() {
  int x, y;
  OsGetCursorPos(&x, &y);
  uint32_t line = ColourArgb(200, 255, 0, 0);
  DrawLine(0, static_cast<float>(y), 640, static_cast<float>(y), line);
  DrawLine(static_cast<float>(x), 0, static_cast<float>(x), 480, line);
  // A faint band 3 pixels wide is laid over each line, centred on it.
  DrawRect(static_cast<float>(x - 1), 0, static_cast<float>(x + 2), 480, 255, 0, 0, 60);
  DrawRect(0, static_cast<float>(y - 1), 640, static_cast<float>(y + 2), 255, 0, 0, 60);
}

}  // namespace

void DrawMissionSelectScreen() {
  int length = ShownListLength();
  int top = StateCounter;
  // With add-ons the panel reaches down to 465 to hold the list switch, whose label spans 441 to
  // 463.
  DrawRect(278, 139, 640, AddonCount > 0 ? 465 : 441, 5, 10, 0, 160);
  DrawScrollBar();
  DrawRows(length);
  DrawButton("<  UP  >", 141, 25, 25, HoverUp, top > 0);
  // For 20 rows DOWN is active until top is 12, when the last row shows; with eight rows or fewer
  // it never is.
  DrawButton("< DOWN >", 411, 25, 25, HoverDown, top < length - 8);
  if (AddonCount > 0)
    DrawButton(AddonListShown ? "<< STANDARD MISSIONS" : "ADD-ON MISSIONS >>", 441, 17, 22,
               HoverListSwitch, true);
  DrawText("0.96t", AtlasSlot, 522, 76, 20, 20, Shadow);
  DrawText("0.96t", AtlasSlot, 520, 74, 20, 20, White);
  DrawPointer();
  DrawTexturedRect(20, 20, 500, 100, 255, LogoSlot);
  // SavedListTop serves as the fade-in level here: 55 gives a black cover of alpha 200, and from
  // 255 on there is none. It is drawn last so that it covers the pointer and logo too.
  if (SavedListTop < 255) DrawRect(0, 0, 640, 480, 0, 0, 0, 255 - SavedListTop);
}
