#pragma once

// Creates and shows the 640 x 480 game window.  0 when it cannot be made
// (for example with no display); the message has then been shown.
int CreateGameWindow();
// What the window procedure does: closing the window ends the loop.
void GameWindowProc(int event);
// Runs frames until Running is 0: a frame only when no event is waiting and
// the window is in front.
void RunMessageLoop();
// Settings, window and start-up: 1 when the game stands on its opening, 0
// when it cannot start (the message has been shown; ShutDown is not due).
int OpenGame();
// The whole program: OpenGame, the loop, shut-down.
// 1 after a normal run, 0 on failure.
int WinMain();
