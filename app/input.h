// Keyboard snapshot and the player's control of a mission frame.
#pragma once

#include "core/input_state.h"

// KeyBefore takes KeyNow, KeyNow takes a fresh snapshot.
void ReadKeyboard();
// Writes the player's ControlWord from the bindings, handles the view,
// HUD, restart and developer keys and the mouse.  Mission frames only.
void ControlPlayer();
