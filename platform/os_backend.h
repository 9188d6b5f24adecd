// What each os backend provides; os.cpp forwards the public calls to the one
// in use.  Files, libraries and directory search are the same for both and
// live in os_files.cpp and os_library.cpp.
#pragma once
#include "platform/os.h"

struct OsBackend {
  bool (*createWindow)(const char* title, bool fullScreen, char* error, int errorSize);
  void (*destroyWindow)();
  void* (*windowHandle)();
  OsEvent (*pollEvent)();
  void (*waitEvent)();
  bool (*isForeground)();
  void (*getKeyboardState)(uint8_t keys[256]);
  void (*getCursorPos)(int* x, int* y);
  void (*setCursorPos)(int x, int y);
  void (*showCursor)(bool show);
  void (*setPointerCaptured)(bool captured);
  bool (*pointerCaptured)();
  uint32_t (*timeMs)();
  void (*sleep)(uint32_t ms);
  void (*sleepUntil)(uint32_t ms);
  void (*spinPause)();
  int (*messageBox)(const char* caption, const char* text);
};

// Keys, buttons and the pad reach the game through one latch that both
// backends feed (os_input_latch.cpp).
void OsLatchKey(int vk, bool down);
void OsLatchPadConnected(bool connected);
void OsLatchPadAxis(int axis, int value);
void OsLatchPadButton(int button, bool down);
void OsLatchReleaseAll();  // focus lost, or the pad went
void OsLatchReadKeys(uint8_t keys[256]);

extern const OsBackend kOsSdlBackend;
extern const OsBackend kOsHeadlessBackend;
