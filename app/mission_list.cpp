// The mission select screen: two lists (built-in and add-on) of eight rows,
// the up and down buttons, the list switch and the scroll bar, over a demo.
#include <cstring>

#include "app/briefing_load.h"
#include "app/flow.h"
#include "combat/human.h"
#include "core/game.h"
#include "data/mission_catalogue.h"
#include "platform/os.h"
#include "world/addons.h"

// The thumb is the visible share of the bar: 12 add-ons give 8 / 12 * 300 = 200 pixels. With 8 or
// fewer nothing can scroll, and -1 makes MissionSelectStep skip the bar.
void ComputeScrollThumb() {
  if (!AddonListShown)
    ScrollThumbSize = 41;  // 8 of 58 rows on a 300-pixel bar
  else if (AddonCount <= 8)
    ScrollThumbSize = -1;
  else
    ScrollThumbSize = static_cast<int>(8.0f / AddonCount * 300.0f);
  ScrollDrag = 0;
}

namespace {

void FollowTheDemo() {
  Camera.yaw = 0.785398f;
  Camera.pitch = -0.43633223f;
  Camera.roll = 0;
  // A demo with no marked character leaves the camera where it is.
  if (FollowedCharacter < 0 || FollowedCharacter >= MaxHumans) return;
  const Human& h = Humans[FollowedCharacter];
  Camera.x = h.x - 0.4f;
  Camera.y = h.y + 2.2f;
  Camera.z = h.z - 1.2f;
}

void HoverRowsAndButtons(int x, int y, int length) {
  int& top = StateCounter;
  for (int k = 0; k < 8; k++) {
    int row = top + k;
    if (row >= length) break;  // below the last entry of a short list: nothing
    // The right edge of the hover area grows with the name: 10 letters give 20 * (10 + 14) = 480.
    int width = 20 * (static_cast<int>(strlen(ShownListName(row))) + 14);
    if (y > 170 + 30 * k && y < 195 + 30 * k && x > 280 && x < width) CurrentMission = row;
  }
  if (x > 280 && x < 620) {
    if (y > 140 && y < 165) CurrentMission = HoverUp;
    if (y > 410 && y < 435) CurrentMission = HoverDown;
    if (AddonCount > 0 && y >= 440 && y < 462) CurrentMission = HoverListSwitch;
  }
}

void ScrollBar(int x, int y, int length) {
  int& top = StateCounter;
  int size = ScrollThumbSize;
  // ScrollDrag is 0 when idle, 1 while the thumb is dragged and 2 when the pointer is on it
  // without a fresh press. A button already held when it reaches the thumb therefore starts no
  // drag.
  if (!KeyHeld(VK_LBUTTON)) ScrollDrag = 0;
  if (x >= 620 && x <= 640 && y >= ScrollThumbTop + 140 && y <= ScrollThumbTop + size + 140) {
    if (KeyPressed(VK_LBUTTON)) {
      ScrollDrag = 1;
      ScrollAnchorY = y;
    } else if (ScrollDrag == 0) {
      ScrollDrag = 2;
    }
  }
  // The value is pixels per row: (300 - 41) / (58 - 8) = 5.18 for the built-in list, so a thumb at
  // 100 shows row 19 on top. The bar is used only for lists longer than 8, which keeps the divisor
  // above zero.
  float rowsPerPixel = static_cast<float>(300 - size) / static_cast<float>(length - 8);
  if (ScrollDrag == 1) {
    CurrentMission = HoverNothing;
    ScrollThumbTop += y - ScrollAnchorY;
    ScrollAnchorY = y;
    if (ScrollThumbTop < 0) ScrollThumbTop = 0;
    if (ScrollThumbTop > 300 - size) ScrollThumbTop = 300 - size;
    // Both ends are set exactly, so rounding cannot keep the first or last row out of reach.
    if (ScrollThumbTop == 0)
      top = 0;
    else if (ScrollThumbTop == 300 - size)
      top = length - 8;
    else
      top = static_cast<int>(ScrollThumbTop / rowsPerPixel + 0.5f);
  } else {
    // Without a drag the thumb follows the top row, which the buttons may have moved.
    ScrollThumbTop = static_cast<int>(rowsPerPixel * top + 0.5f);
  }
}

void Click(int length) {
  int& top = StateCounter;
  if (CurrentMission >= 0 && CurrentMission < length) {
    LoadBriefing();
  } else if (CurrentMission == HoverUp) {
    if (top > 0) top--;
  } else if (CurrentMission == HoverDown) {
    if (top + 1 <= length - 8) top++;
    if (top < 0) top = 0;
  } else if (CurrentMission == HoverListSwitch) {
    AddonListShown = 1 - AddonListShown;
    // Each list keeps its own scroll position, swapped here. The thumb is sized after the switch
    // because it depends on the list now shown.
    int other = OtherListTop;
    OtherListTop = top;
    top = other;
    ComputeScrollThumb();
  }
}

}  // namespace

// The order matters: hovering picks a target, a drag then clears it, and the click acts on what is
// left. Click comes last because LoadBriefing reuses StateCounter, the top row here.
void MissionSelectStep() {
  FollowTheDemo();
  if (SavedListTop < 255) SavedListTop += 4;  // the fade-in
  int x, y;
  OsGetCursorPos(&x, &y);
  CurrentMission = HoverNothing;
  int length = ShownListLength();
  HoverRowsAndButtons(x, y, length);
  if (ScrollThumbSize > 0) ScrollBar(x, y, length);
  if (KeyReleased(VK_LBUTTON)) Click(length);
}
