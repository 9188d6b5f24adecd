// The headless os twin: nothing is shown, time moves only when told (a sleep
// moves it too), input comes from the test, message boxes are recorded.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os_backend.h"

namespace {

// Holds its own copies, since a caller's caption and text may be gone by the time a test reads
// them.
struct Box {
  std::string caption, text;
};

uint32_t g_clock = 0;
uint32_t g_slept = 0;
int g_cursorX = 0, g_cursorY = 0;
bool g_captured = false;
bool g_front = true;
bool g_windowOpen = false;
bool g_quiet = false;
std::vector<OsEvent> g_events;
std::vector<Box> g_boxes;

bool CreateWindow(const char*, bool, char*, int) {
  g_windowOpen = true;
  return true;
}
void DestroyWindow() { g_windowOpen = false; }
// The flag's address serves merely as a non-null token while the window is open; there is nothing
// behind it to use.
void* WindowHandle() { return g_windowOpen ? &g_windowOpen : nullptr; }

OsEvent PollEvent() {
  if (g_events.empty()) return OS_EVENT_NONE;
  OsEvent e = g_events.front();
  g_events.erase(g_events.begin());
  return e;
}

// Nothing can arrive while a test waits; bring the window back to the front
// so a loop that waits for an event cannot hang.
void WaitEvent() {
  // With events still queued the foreground state is left alone, because the caller's next poll
  // has something to take.
  if (g_events.empty()) g_front = true;
}

bool IsForeground() { return g_front; }
void GetKeyboardState(uint8_t keys[256]) { OsLatchReadKeys(keys); }
void GetCursorPos(int* x, int* y) {
  *x = g_cursorX;
  *y = g_cursorY;
}
void SetCursorPos(int x, int y) {
  g_cursorX = x;
  g_cursorY = y;
}
void ShowCursor(bool) {}
// A grab asked for while not in front is dropped, not remembered: coming back to the front does
// not restore it.
void SetPointerCaptured(bool captured) { g_captured = captured && g_front; }
bool PointerCaptured() { return g_captured; }
uint32_t TimeMs() { return g_clock; }
void Sleep(uint32_t ms) {
  g_clock += ms;
  g_slept += ms;
}
void SleepUntil(uint32_t ms) {
  // The signed difference keeps deadlines right across the 32-bit wrap. At clock 100 with deadline
  // 110, left is 9 and the clock stops at 109; a deadline already reached gives a negative value
  // and no sleep.
  const int32_t left = static_cast<int32_t>(ms - g_clock) - 1;
  if (left > 0) Sleep(static_cast<uint32_t>(left));
}
// Without this step a busy-wait on the clock would never end. It does not count as slept time.
void SpinPause() { g_clock += 1; }

int MessageBox(const char* caption, const char* text) {
  if (!g_quiet) fprintf(stderr, "%s: %s\n", caption, text);
  // Recorded even when quiet, which silences only the echo to stderr.
  g_boxes.push_back({caption, text});
  return 1;
}

}  // namespace

// Entries are positional and must follow the member order of OsBackend. Several share a signature,
// such as Sleep and SleepUntil, so swapping those would still compile.
const OsBackend kOsHeadlessBackend = {
    CreateWindow, DestroyWindow, WindowHandle,      PollEvent,      WaitEvent,
    IsForeground, GetKeyboardState, GetCursorPos,   SetCursorPos,   ShowCursor,
    SetPointerCaptured, PointerCaptured, TimeMs,    Sleep,          SleepUntil,
    SpinPause,    MessageBox,
};

// The window-open flag and the quiet setting survive a reset.
void OsHeadlessReset() {
  g_clock = 0;
  g_slept = 0;
  OsLatchReleaseAll();
  // Releasing everything keeps the pad's connected state, so unplugging it takes this separate
  // call.
  OsLatchPadConnected(false);
  g_cursorX = g_cursorY = 0;
  g_captured = false;
  g_front = true;
  g_events.clear();
  g_boxes.clear();
}
void OsHeadlessAdvance(uint32_t ms) { g_clock += ms; }
void OsHeadlessSetClock(uint32_t ms) { g_clock = ms; }
void OsHeadlessSetKey(int vk, bool down) { OsLatchKey(vk, down); }
void OsHeadlessSetPadConnected(bool connected) { OsLatchPadConnected(connected); }
void OsHeadlessSetPadAxis(int axis, int value) {
  // Connecting clears nothing, so values set earlier on other axes and buttons stay in place.
  OsLatchPadConnected(true);
  OsLatchPadAxis(axis, value);
}
void OsHeadlessSetPadButton(int button, bool down) {
  OsLatchPadConnected(true);
  OsLatchPadButton(button, down);
}
void OsHeadlessLoseFocus() {
  // Only the grab and the latched input go; g_front is controlled separately by
  // OsHeadlessSetForeground.
  OsLatchReleaseAll();
  g_captured = false;
}
void OsHeadlessMoveCursor(int dx, int dy) {
  g_cursorX += dx;
  g_cursorY += dy;
}
void OsHeadlessSetForeground(bool front) { g_front = front; }
void OsHeadlessPostClose() { g_events.push_back(OS_EVENT_CLOSE); }
void OsHeadlessPostEvent() { g_events.push_back(OS_EVENT_OTHER); }
int OsHeadlessMessageBoxCount() { return static_cast<int>(g_boxes.size()); }
const char* OsHeadlessMessageBoxCaption(int i) {
  // Treat the pointer as good only until the next message box or reset, as either can move or
  // destroy the stored strings.
  return i >= 0 && i < OsHeadlessMessageBoxCount() ? g_boxes[i].caption.c_str() : "";
}
const char* OsHeadlessMessageBoxText(int i) {
  return i >= 0 && i < OsHeadlessMessageBoxCount() ? g_boxes[i].text.c_str() : "";
}
void OsHeadlessSetQuiet(bool quiet) { g_quiet = quiet; }
uint32_t OsHeadlessSleptMs() { return g_slept; }
