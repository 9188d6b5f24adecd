// The real os backend on SDL2.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/os_backend.h"
#include "platform/os_keymap.h"
#include "platform/os_sdl_window.h"

namespace {

SDL_Window* g_window = nullptr;
bool g_fullScreen = false;
bool g_offscreenDriver = false;
// The virtual cursor: relative mouse motion moves it, the game may reset it.
float g_cursorX = 320, g_cursorY = 240;

void SetMouseCaptured(bool captured) {
  if (g_offscreenDriver) return;
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

// Relative motion comes in window pixels; the game's cursor lives in 640 x 480.
void MoveCursor(int dx, int dy) {
  int w = 640, h = 480;
  if (g_window) SDL_GetWindowSize(g_window, &w, &h);
  if (w <= 0 || h <= 0) return;
  // Full screen keeps the aspect: one scale for both axes.
  float scale = 640.0f / w;
  if (480.0f / h > scale) scale = 480.0f / h;
  g_cursorX += dx * scale;
  g_cursorY += dy * scale;
  if (g_cursorX < 0) g_cursorX = 0;
  if (g_cursorX > 639) g_cursorX = 639;
  if (g_cursorY < 0) g_cursorY = 0;
  if (g_cursorY > 479) g_cursorY = 479;
}

bool CreateWindow(const char* title, bool fullScreen, char* error, int errorSize) {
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
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  g_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                              flags);
  if (!g_window) {
    snprintf(error, errorSize, "cannot create the game window: %s", SDL_GetError());
    return false;
  }
  g_fullScreen = fullScreen;
  g_cursorX = 320;
  g_cursorY = 240;
  SDL_RaiseWindow(g_window);
  return true;
}

void DestroyWindow() {
  if (g_window) SDL_DestroyWindow(g_window);
  g_window = nullptr;
}

void* WindowHandle() { return g_window; }

OsEvent PollEvent() {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return OS_EVENT_NONE;
  switch (e.type) {
    case SDL_QUIT: return OS_EVENT_CLOSE;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return OS_EVENT_CLOSE;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetMouseCaptured(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetMouseCaptured(false);
      break;
    case SDL_MOUSEMOTION:
      if (SDL_GetRelativeMouseMode()) MoveCursor(e.motion.xrel, e.motion.yrel);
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

void GetKeyboardState(uint8_t keys[256]) {
  memset(keys, 0, 256);
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int sc = 0; sc < count; sc++) {
    if (!state[sc]) continue;
    int vk = OsScancodeToVk(sc);
    if (vk > 0 && vk < 256) keys[vk] = 0x80;
  }
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) keys[1] = 0x80;
  if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) keys[2] = 0x80;
  if (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) keys[4] = 0x80;
}

void GetCursorPos(int* x, int* y) {
  *x = static_cast<int>(g_cursorX);
  *y = static_cast<int>(g_cursorY);
}

void SetCursorPos(int x, int y) {
  g_cursorX = static_cast<float>(x);
  g_cursorY = static_cast<float>(y);
}

void ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

uint32_t TimeMs() { return SDL_GetTicks(); }
void Sleep(uint32_t ms) { SDL_Delay(ms); }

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
    CreateWindow, DestroyWindow, WindowHandle, PollEvent,   WaitEvent,
    IsForeground, GetKeyboardState, GetCursorPos, SetCursorPos, ShowCursor,
    TimeMs,       Sleep,         SpinPause,    MessageBox,
};
