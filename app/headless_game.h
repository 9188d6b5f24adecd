#pragma once

// The game with no window, no sound and no player at the keys: the headless
// os with the recording device (or the offscreen GL device, to draw real
// pixels), and the run able to stop the game as the message loop would.
// For the sim and the benchmarks, before anything else is set up.
void UseHeadlessGame(bool render);
