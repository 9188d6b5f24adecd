/*
 * Forwards window, keyboard, cursor, clock and message-box calls through one table of function
 * pointers, so callers never see which backend answers.
 */
#include "platform/os_backend.h"

// The initial value is a constant address, so code run from other static initialisers already
// finds this pointer set.
static const OsBackend* g_os = &kOsSdlBackend;

// Moves only the pointer: a window already created or a cursor already placed stays behind in the
// former backend's state.
void OsUseHeadless() { g_os = &kOsHeadlessBackend; }
bool OsIsHeadless() { return g_os == &kOsHeadlessBackend; }

bool OsCreateWindow(const char* title, bool fullScreen, char* error, int errorSize) {
  return g_os->createWindow(title, fullScreen, error, errorSize);
}
void OsDestroyWindow() { g_os->destroyWindow(); }
void* OsWindowHandle() { return g_os->windowHandle(); }
OsEvent OsPollEvent() { return g_os->pollEvent(); }
void OsWaitEvent() { g_os->waitEvent(); }
bool OsIsForeground() { return g_os->isForeground(); }
void OsGetKeyboardState(uint8_t keys[256]) { g_os->getKeyboardState(keys); }
void OsGetCursorPos(int* x, int* y) { g_os->getCursorPos(x, y); }
void OsSetCursorPos(int x, int y) { g_os->setCursorPos(x, y); }
void OsShowCursor(bool show) { g_os->showCursor(show); }
void OsSetPointerCaptured(bool captured) { g_os->setPointerCaptured(captured); }
bool OsPointerCaptured() { return g_os->pointerCaptured(); }
uint32_t OsTimeMs() { return g_os->timeMs(); }
void OsSleep(uint32_t ms) { g_os->sleep(ms); }
void OsSleepUntil(uint32_t ms) { g_os->sleepUntil(ms); }
void OsSpinPause() { g_os->spinPause(); }
int OsMessageBox(const char* caption, const char* text) { return g_os->messageBox(caption, text); }
