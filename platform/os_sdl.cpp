// The real os backend on SDL2.
#include <SDL2/SDL.h>

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os_backend.h"
#include "platform/os_keymap.h"
#include "platform/os_sdl_pad.h"
#include "platform/os_sdl_window.h"
#include "platform/gfx.h"
#include "platform/present_rect.h"

namespace {

SDL_Window* g_window = nullptr;
bool g_fullScreen = false;
bool g_offscreenDriver = false;
bool g_captureWanted = false;  // what the game asked for
bool g_captured = false;       // what the window has now
// The game's cursor in 640 x 480.  Captured, relative motion moves it; free,
// it is where the desktop pointer is over the picture.
float g_cursorX = 320, g_cursorY = 240;

PresentRect WindowRect() {
  int w = GfxBackBufferWidth, h = GfxBackBufferHeight;
  if (g_window) SDL_GetWindowSize(g_window, &w, &h);
  return FitBackBuffer(w, h);
}

void PointerAt(int wx, int wy) {
  int x = 0, y = 0;
  WindowToBackBuffer(WindowRect(), wx, wy, &x, &y);
  g_cursorX = static_cast<float>(x);
  g_cursorY = static_cast<float>(y);
}

bool HasFocus() {
  return g_window && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// Relative mode only while the game wants it and the window is in front.
void ApplyPointerMode() {
  const bool capture = g_captureWanted && (g_offscreenDriver || HasFocus());
  if (capture == g_captured) return;
  g_captured = capture;
  if (g_offscreenDriver) return;
  SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
  if (!capture) {
    // The game's cursor picks up wherever the pointer is now.
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    if (HasFocus()) PointerAt(wx, wy);
  }
}

// Relative motion is counted as it comes from the mouse, whatever the size
// of the window, so the turn per inch stays what the sensitivity says.
void MoveCursor(int dx, int dy) {
  g_cursorX += static_cast<float>(dx);
  g_cursorY += static_cast<float>(dy);
  if (g_cursorX < 0) g_cursorX = 0;
  if (g_cursorX > GfxBackBufferWidth - 1) g_cursorX = GfxBackBufferWidth - 1;
  if (g_cursorY < 0) g_cursorY = 0;
  if (g_cursorY > GfxBackBufferHeight - 1) g_cursorY = GfxBackBufferHeight - 1;
}

// The largest whole multiple of 640 x 480 inside 90 % of the usable desktop.
void StartingSize(int* w, int* h) {
  SDL_Rect usable{0, 0, GfxBackBufferWidth, GfxBackBufferHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  int kx = usable.w * 9 / 10 / GfxBackBufferWidth, ky = usable.h * 9 / 10 / GfxBackBufferHeight;
  int k = kx < ky ? kx : ky;
  if (k < 1) k = 1;
  *w = GfxBackBufferWidth * k;
  *h = GfxBackBufferHeight * k;
}

void ToggleFullScreen() {
  if (!g_window || g_offscreenDriver) return;
  const bool full = !g_fullScreen;
  if (SDL_SetWindowFullscreen(g_window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    g_fullScreen = full;
}

int MouseButtonKey(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

// Our own monotonic clock, so a sleep can aim at the exact millisecond.
timespec ClockStart() {
  static timespec start = [] {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
  }();
  return start;
}

uint64_t ElapsedNanos() {
  const timespec s = ClockStart();
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec - s.tv_sec) * 1000000000u +
         static_cast<uint64_t>(t.tv_nsec) - static_cast<uint64_t>(s.tv_nsec);
}

bool CreateWindow(const char* title, bool fullScreen, char* error, int errorSize) {
  GfxGlSetDriverDefaults();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
      snprintf(error, errorSize,
               "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (%s)", SDL_GetError());
    else
      snprintf(error, errorSize, "cannot open the display %s: %s",
               display && *display ? display : wayland, SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  g_offscreenDriver = driver && strcmp(driver, "offscreen") == 0;
  // SDL falls back to a driver with no screen when it finds no display; a
  // player who did not ask for that wants to hear that the display is missing.
  const char* asked = getenv("SDL_VIDEODRIVER");
  bool headlessDriver = driver && (g_offscreenDriver || strcmp(driver, "dummy") == 0 ||
                                   strcmp(driver, "evdev") == 0);
  if (headlessDriver && (!asked || !*asked)) {
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
      snprintf(error, errorSize,
               "no display: neither DISPLAY nor WAYLAND_DISPLAY is set "
               "(set SDL_VIDEODRIVER=offscreen to run without one)");
    else
      snprintf(error, errorSize, "cannot open the display %s",
               display && *display ? display : wayland);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the device's own framebuffer has the depth
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = 0, h = 0;
  StartingSize(&w, &h);
  g_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!g_window) {
    snprintf(error, errorSize, "cannot create the game window: %s", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(g_window, GfxBackBufferWidth / 2, GfxBackBufferHeight / 2);
  g_fullScreen = fullScreen;
  g_captureWanted = g_captured = false;
  (void)ClockStart();
  g_cursorX = 320;
  g_cursorY = 240;
  SDL_RaiseWindow(g_window);
  OsSdlPadStart();
  return true;
}

void DestroyWindow() {
  OsSdlPadStop();
  if (g_window) SDL_DestroyWindow(g_window);
  g_window = nullptr;
}

void* WindowHandle() { return g_window; }

void KeyEvent(const SDL_KeyboardEvent& k) {
  const bool down = k.type == SDL_KEYDOWN;
  const int sc = k.keysym.scancode;
  const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
  if (down && enter && (k.keysym.mod & KMOD_ALT)) {
    // Alt+Enter is the window's, not the game's: the game never sees this Enter.
    if (!k.repeat) ToggleFullScreen();
    return;
  }
  if (k.repeat) return;
  OsLatchKey(OsScancodeToVk(sc), down);
}

OsEvent PollEvent() {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return OS_EVENT_NONE;
  if (OsSdlPadEvent(e)) return OS_EVENT_OTHER;
  switch (e.type) {
    case SDL_QUIT: return OS_EVENT_CLOSE;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return OS_EVENT_CLOSE;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        OsSdlPadRefresh();
        ApplyPointerMode();
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        OsLatchReleaseAll();
        ApplyPointerMode();
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: KeyEvent(e.key); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!g_captured) PointerAt(e.button.x, e.button.y);
      OsLatchKey(MouseButtonKey(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (g_captured)
        MoveCursor(e.motion.xrel, e.motion.yrel);
      else
        PointerAt(e.motion.x, e.motion.y);
      break;
    default: break;
  }
  return OS_EVENT_OTHER;
}

void WaitEvent() { SDL_WaitEventTimeout(nullptr, 100); }

bool IsForeground() {
  if (!g_window) return false;
  if (g_offscreenDriver) return true;  // nothing can be in front of an offscreen window
  return (SDL_GetWindowFlags(g_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void GetKeyboardState(uint8_t keys[256]) { OsLatchReadKeys(keys); }

void GetCursorPos(int* x, int* y) {
  *x = static_cast<int>(g_cursorX);
  *y = static_cast<int>(g_cursorY);
}

void SetCursorPos(int x, int y) {
  g_cursorX = static_cast<float>(x);
  g_cursorY = static_cast<float>(y);
  if (g_captured || g_offscreenDriver || !HasFocus()) return;
  // The desktop pointer goes where the game put its cursor.
  int wx = 0, wy = 0;
  BackBufferToWindow(WindowRect(), x, y, &wx, &wy);
  SDL_WarpMouseInWindow(g_window, wx, wy);
}

void ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void SetPointerCaptured(bool captured) {
  g_captureWanted = captured;
  ApplyPointerMode();
}
bool PointerCaptured() { return g_captured; }

uint32_t TimeMs() { return static_cast<uint32_t>(ElapsedNanos() / 1000000u); }
void Sleep(uint32_t ms) { SDL_Delay(ms); }

// The system wakes a sleeper late by its timer slack (50 us unless asked)
// and the time the scheduler takes; with the slack made small, waking this
// much before the millisecond starts still leaves the spin after it short.
constexpr uint64_t WakeEarlyNanos = 30000;
constexpr unsigned long TimerSlackNanos = 5000;

void SleepUntil(uint32_t ms) {
  static bool slackSet = false;
  if (!slackSet) {
    slackSet = true;
    prctl(PR_SET_TIMERSLACK, TimerSlackNanos, 0, 0, 0);
  }
  const uint64_t now = ElapsedNanos();
  const int32_t left = static_cast<int32_t>(ms - static_cast<uint32_t>(now / 1000000u));
  if (left <= 0) return;
  const uint64_t tick = (now / 1000000u + static_cast<uint64_t>(left)) * 1000000u;
  if (tick <= now + WakeEarlyNanos) return;
  const timespec s = ClockStart();
  const uint64_t target = static_cast<uint64_t>(s.tv_nsec) + tick - WakeEarlyNanos;
  timespec at;
  at.tv_sec = s.tv_sec + static_cast<time_t>(target / 1000000000u);
  at.tv_nsec = static_cast<long>(target % 1000000000u);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

int MessageBox(const char* caption, const char* text) {
  fprintf(stderr, "%s: %s\n", caption, text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
  return 1;
}

}  // namespace

SDL_Window* OsSdlWindow() { return g_window; }
bool OsSdlFullScreen() { return g_fullScreen; }

const OsBackend kOsSdlBackend = {
    CreateWindow, DestroyWindow, WindowHandle,      PollEvent,      WaitEvent,
    IsForeground, GetKeyboardState, GetCursorPos,   SetCursorPos,   ShowCursor,
    SetPointerCaptured, PointerCaptured, TimeMs,    Sleep,          SleepUntil,
    SpinPause,    MessageBox,
};
