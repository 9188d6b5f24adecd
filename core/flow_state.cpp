/*
 * Start values of the flow state: built-in list, no scroll bar, nobody followed.
 */
#include "core/flow_state.h"

int CurrentMission = 0;
int AddonListShown = 0;
int OtherListTop = 0;
int ScrollThumbSize = -1;
int ScrollThumbTop = 0;
int ScrollDrag = 0;
int ScrollAnchorY = 0;
int FollowedCharacter = -1;
DemoCameraTargets DemoCamera = {};
