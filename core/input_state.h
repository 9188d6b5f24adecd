// The player's view switches and the mouse's turn of this frame: set by the
// input code, read by the motion rules, the weapons and the drawing.
#pragma once
#include <cstdint>

extern int8_t MouseTurnX;  // -127..127, positive = turn left
extern int8_t MouseTurnY;  // -127..127, positive = look up
extern float MouseGain;    // degrees per unit of MouseTurnX / MouseTurnY
extern int ScopeOn;
extern int FirstPersonView;
extern int HudMode;      // 0..2
extern int ShowOwnArms;  // developer switch
