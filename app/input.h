// Keyboard snapshot, mouse turning and the player's view switches.
#pragma once
#include <cstdint>

extern int8_t MouseTurnX;  // -127..127, positive = turn left
extern int8_t MouseTurnY;  // -127..127, positive = look up
extern float MouseGain;    // degrees per unit of MouseTurnX / MouseTurnY
extern int ScopeOn;
extern int FirstPersonView;
extern int HudMode;      // 0..2
extern int ShowOwnArms;  // developer switch

// KeyBefore takes KeyNow, KeyNow takes a fresh snapshot with the pad folded
// in; the pointer is captured only in a mission with a player.
void ReadKeyboard();
// Writes the player's ControlWord from the bindings, handles the view,
// HUD, restart and developer keys and the mouse.  Mission frames only.
void ControlPlayer();
