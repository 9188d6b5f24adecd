/*
 * Defines the shared game state: it starts in the opening, not yet running, with no player and no
 * window.
 */
#include "core/game.h"

int GameState = Opening;
int StateCounter = 0;
int SavedListTop = 0;
int FrameCount = 0;
int FramesPerSecond = 0;
int FrameTally = 0;
uint32_t FrameRateStamp = 0;
uint32_t LastFrameStamp = 0;
int FrameSlack = 0;
int Running = 0;
void* GameWindow = nullptr;
void* AppInstance = nullptr;
int PlayerIndex = -1;
CameraState Camera = {};
uint8_t KeyNow[256];
uint8_t KeyBefore[256];
