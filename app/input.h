// Keyboard snapshot and the player's control of a mission frame.
#pragma once

#include "core/input_state.h"

// KeyBefore takes KeyNow, KeyNow takes a fresh snapshot with the pad folded
// in; the pointer is captured only in a mission with a player.
void ReadKeyboard();
// Writes the player's ControlWord from the bindings, handles the view,
// HUD, restart and developer keys and the mouse.  Mission frames only.
void ControlPlayer();
