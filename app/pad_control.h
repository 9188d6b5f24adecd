// A game controller drives the same keys the keyboard and mouse do: each
// frame the pad's sticks, triggers and buttons are folded into KeyNow (as the
// keys the settings bind to those actions) and into the game's cursor, so no
// rule of the game knows a pad from a keyboard.
#pragma once
#include "platform/os.h"

// Folds one frame of the pad into KeyNow and the cursor.  `inPlay`: a
// mission with a player (the sticks move and look); otherwise a screen (the
// left stick moves the cursor, A clicks).
void MergePad(const OsPad& pad, bool inPlay);
// Forgets the part-pixels the sticks have left over (a new run in tests).
void ResetPadMotion();
