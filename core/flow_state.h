// Where the screens around the missions stand: the chosen row, which list is
// shown, the list's scroll bar and the demo behind it.  Set by the flow
// code, read by the loaders and the screens' drawing.
#pragma once

extern int CurrentMission;  // catalogue or add-on row to load; hover value on the list
extern int AddonListShown;  // 0 built-in list, 1 add-on list
extern int OtherListTop;    // top row of the list not shown

// Mission list hover values below 0.
enum ListHover { HoverNothing = -1, HoverUp = -2, HoverDown = -3, HoverListSwitch = -4 };

extern int ScrollThumbSize;  // pixels, -1 = no scroll bar
extern int ScrollThumbTop;   // pixels, 0..300 - size
extern int ScrollDrag;       // 0 idle, 1 dragging, 2 pointer over the thumb
extern int ScrollAnchorY;
extern int FollowedCharacter;  // whose position the list screen's camera follows

// The demo camera's targets, captured from the camera once per run.
struct DemoCameraTargets {
  float pitch, yaw, height, depth;
  int captured;  // bit mask of the four
};
extern DemoCameraTargets DemoCamera;
