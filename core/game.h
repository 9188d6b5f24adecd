// The top-level game state, frame counters, camera and keyboard snapshots.
#pragma once
#include <cstdint>

enum GameStateValue { Opening = 0, MissionSelect = 1, Briefing = 2, Mission = 3, Result = 4 };

struct CameraState {
  float x, y, z;           // eye, y up
  float yaw, pitch, roll;  // radians
};

extern int GameState;
extern int StateCounter;  // meaning depends on GameState
extern int SavedListTop;
extern int FrameCount;
extern int FramesPerSecond;
extern int FrameTally;
extern uint32_t FrameRateStamp;
extern uint32_t LastFrameStamp;
extern int FrameSlack;
extern int Running;
extern void* GameWindow;
extern void* AppInstance;
extern int PlayerIndex;  // -1 = no player
extern CameraState Camera;
extern uint8_t KeyNow[256];
extern uint8_t KeyBefore[256];

// Key terms every screen uses: held, pressed this frame, released this frame.
inline bool KeyHeld(int vk) { return (KeyNow[vk & 255] & 0x80) != 0; }
inline bool KeyPressed(int vk) {
  return (KeyNow[vk & 255] & 0x80) != 0 && (KeyBefore[vk & 255] & 0x80) == 0;
}
inline bool KeyReleased(int vk) {
  return (KeyNow[vk & 255] & 0x80) == 0 && (KeyBefore[vk & 255] & 0x80) != 0;
}

enum VirtualKey {
  VK_LBUTTON = 1, VK_RBUTTON = 2, VK_RETURN = 13, VK_ESCAPE = 27, VK_HOME = 36,
  VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
  VK_F1 = 112, VK_F2 = 113, VK_F5 = 116, VK_F6 = 117, VK_F7 = 118, VK_F8 = 119, VK_F12 = 123,
};
