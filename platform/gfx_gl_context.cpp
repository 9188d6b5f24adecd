// The GL device's context: on the game window, or on a hidden window of SDL's
// offscreen driver (EGL, Mesa llvmpipe) when there is no display.  Drawing
// goes to a 640 x 480 framebuffer object; Present scales it into the window
// with its aspect kept.
#include <SDL2/SDL.h>
#include <malloc.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/gfx_gl.h"
#include "platform/gfx_gl_present.h"
#include "platform/os.h"
#include "platform/os_sdl_window.h"
#include "platform/present_rect.h"

namespace {

SDL_Window* Window = nullptr;     // the window drawn on
SDL_Window* OwnWindow = nullptr;  // our hidden one, offscreen
bool OwnVideo = false;            // we started SDL's video subsystem
bool Offscreen = false;
SDL_GLContext Context = nullptr;
char Renderer[128] = "";
constexpr int DrawingThreads = 2;
// More than the frames the driver queues (two were enough on Mesa 22.3).
constexpr int ScratchFrames = 4;

// Mesa's software rasterizer mallocs and frees tens of kilobytes of scene
// and vertex storage around every draw that changes state.  With glibc's
// default trimming the freed top of the heap goes back to the kernel each
// time and the next draw faults it in again, page by page; that can double
// the cost of a frame.  Keeping freed memory in the process stops it.
void KeepFreedMemory() {
  static bool done = false;
  if (done) return;
  done = true;
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
}

void SetContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The game draws into its own 640 x 480 framebuffer with a depth buffer of
  // its own; the window's buffer only receives the scaled picture, so a depth
  // buffer the size of the window would be memory never used.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

int Open() {
  GfxGlSetDriverDefaults();  // for the display the offscreen device opens
  Offscreen = GfxGlWantsOffscreen() || OsIsHeadless();
  if (!Offscreen) {
    Window = OsSdlWindow();
    return Window ? 1 : 0;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // No display needed: SDL's offscreen driver renders through EGL.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    OwnVideo = true;
  }
  SetContextAttributes();
  OwnWindow = SDL_CreateWindow("Selkhar", 0, 0, GfxBackBufferWidth, GfxBackBufferHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!OwnWindow) {
    if (OwnVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    OwnVideo = false;
    return 0;
  }
  Window = OwnWindow;
  return 1;
}

void Close() {
  if (OwnWindow) SDL_DestroyWindow(OwnWindow);
  OwnWindow = nullptr;
  Window = nullptr;
  if (OwnVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  OwnVideo = false;
}

void ReleaseDevice() {
  if (!Context) return;
  GfxGlDestroyObjects();
  SDL_GL_MakeCurrent(Window, nullptr);
  SDL_GL_DeleteContext(Context);
  Context = nullptr;
}

void BindBackBuffer() {
  glBindFramebuffer(GL_FRAMEBUFFER, GfxGl.framebuffer);
  glViewport(0, 0, GfxGl.width, GfxGl.height);
  GfxGlInvalidateState();
}

int CreateDevice(GfxDeviceType type, const GfxPresentParams& params) {
  if (!Window || params.width <= 0 || params.height <= 0) return 0;
  // Mesa reads this when it picks its driver; the hardware attempt leaves it alone.
  if (type == GFX_DEVICE_SOFTWARE) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  KeepFreedMemory();
  SetContextAttributes();
  Context = SDL_GL_CreateContext(Window);
  if (!Context) return 0;
  if (SDL_GL_MakeCurrent(Window, Context) != 0) {
    SDL_GL_DeleteContext(Context);
    Context = nullptr;
    return 0;
  }
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* name = renderer ? renderer : "OpenGL";
  strncpy(Renderer, name, sizeof Renderer - 1);
  Renderer[sizeof Renderer - 1] = 0;
  if (major * 10 + minor < 33 || !GfxGlCreateObjects(params.width, params.height)) {
    ReleaseDevice();
    return 0;
  }
  BindBackBuffer();
  // The frame loop paces itself at 30 ms; waiting for the vertical blank would slow it.
  SDL_GL_SetSwapInterval(0);
  return 1;
}

const char* DeviceName() { return Renderer; }

// Draws the back buffer into `target` (w x h pixels) where the scaling puts
// it, black round it; BindBackBuffer goes back to drawing the game.  Every
// framebuffer bound gets its own viewport: GL would keep the one of the
// window the context was made on.
void DrawBackBufferInto(GLuint target, int w, int h) {
  const PresentRect r = FitBackBuffer(w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GfxGl.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glViewport(0, 0, w, h);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  // GL rows run bottom-up: the rectangle's top edge is h - y from the bottom.
  const int bottom = h - r.y - r.h;
  // Only the bars need black; the picture covers the rest.  Clearing the
  // whole window each frame costs a software rasterizer a full-screen fill.
  glEnable(GL_SCISSOR_TEST);
  const int bars[4][4] = {{0, 0, r.x, h},
                          {r.x + r.w, 0, w - r.x - r.w, h},
                          {r.x, 0, r.w, bottom},
                          {r.x, bottom + r.h, r.w, h - bottom - r.h}};
  for (const auto& b : bars) {
    if (b[2] <= 0 || b[3] <= 0) continue;
    glScissor(b[0], b[1], b[2], b[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  GfxGlDrawPicture(r.x, bottom, r.w, r.h, !PresentIsWholeMultiple(r));
}

GfxResult Present() {
  if (!Context) return GFX_FAILED;
  GfxGlFlush();
  if (Offscreen) {
    glFlush();
    return GFX_OK;
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Window, &w, &h);
  DrawBackBufferInto(0, w, h);
  SDL_GL_SwapWindow(Window);
  BindBackBuffer();
  return GFX_OK;
}

// A GL context is not lost the way the old device was; nothing to restore.
GfxResult Reset(const GfxPresentParams&) { return Context ? GFX_OK : GFX_FAILED; }

void Finish() {
  if (!Context) return;
  GfxGlFlush();
  glFinish();
}

bool ReadBack(uint32_t* argb) {
  if (!Context) return false;
  GfxGlFlush();
  int w = GfxGl.width, h = GfxGl.height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GfxGl.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, argb);
  // GL rows run bottom-up; the back buffer has no alpha of its own.
  for (int y = 0; y < h / 2; y++) {
    uint32_t* a = argb + static_cast<size_t>(y) * w;
    uint32_t* b = argb + static_cast<size_t>(h - 1 - y) * w;
    for (int x = 0; x < w; x++) {
      uint32_t t = a[x];
      a[x] = b[x];
      b[x] = t;
    }
  }
  for (size_t i = 0; i < static_cast<size_t>(w) * h; i++) argb[i] |= 0xFF000000u;
  return true;
}

}  // namespace

// Mesa's software rasterizer starts a drawing thread per core.  A 640 x 480
// frame is too small to share among many: each thread more costs more in
// waking, handing over and cache misses than it saves, and the waking is paid
// on the game's own thread.  Two keep the busiest frame well inside 30 ms
// (half of it in full screen) and the mission list's CPU and memory lower
// than four; one would take two thirds of the 30 ms in full screen.
// More threads than cores would only take turns.  A player's own
// LP_NUM_THREADS wins; other drivers ignore it.
void GfxGlSetDriverDefaults() {
  // The cores this process may run on (a taskset or a container may hold
  // it to fewer than the machine has).
  cpu_set_t set;
  const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : SDL_GetCPUCount();
  const int threads = cores > 0 && cores < DrawingThreads ? cores : DrawingThreads;
  char value[12];
  snprintf(value, sizeof value, "%d", threads);
  setenv("LP_NUM_THREADS", value, 0);
  // Mesa can run its side of every GL call (on the software rasterizer that
  // is the vertex work and the binning of every triangle) on a thread of its
  // own, the game's thread only recording the calls; it more than halves
  // what the game's thread spends on a frame.  Mesa announces on the
  // terminal every option that comes from the environment; the player did
  // not ask for this one, so the notice is kept quiet.
  if (!getenv("mesa_glthread")) {
    setenv("mesa_glthread", "true", 1);
    setenv("MESA_DEBUG", "silent", 0);
  }
}

bool GfxGlDriverThread() {
  const char* v = getenv("mesa_glthread");
  return v && (strcmp(v, "true") == 0 || strcmp(v, "1") == 0 || strcmp(v, "yes") == 0);
}

bool GfxPresentInto(int w, int h, uint32_t* argb) {
  if (!Context || w <= 0 || h <= 0 || GfxBackend() == GFX_BACKEND_RECORDING) return false;
  GfxGlFlush();
  // A framebuffer of the window's size stands in for the window, BGRA as a
  // window's buffer is.
  GLuint colour = GfxGlCreateColourTexture(w, h), target = 0;
  glGenFramebuffers(1, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok) {
    // A window's buffer holds whatever was there before; so does this one.
    glViewport(0, 0, w, h);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawBackBufferInto(target, w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, argb);
    // Top row first, as the back buffer reads.
    for (int y = 0; y < h / 2; y++) {
      uint32_t* a = argb + static_cast<size_t>(y) * w;
      uint32_t* b = argb + static_cast<size_t>(h - 1 - y) * w;
      for (int x = 0; x < w; x++) std::swap(a[x], b[x]);
    }
    for (size_t i = 0; i < static_cast<size_t>(w) * h; i++) argb[i] |= 0xFF000000u;
  }
  BindBackBuffer();
  glDeleteFramebuffers(1, &target);
  glDeleteTextures(1, &colour);
  return ok;
}

// Mesa's software rasterizer keeps a reference to every texture a queued
// frame drew with until it reuses that frame's slot for a new frame, so a
// texture deleted after the last frames is not freed until a few more have
// been drawn.  A few one-pixel frames of our own on a target of our own
// cycle every slot; the game's back buffer is left as it was.
void GfxLetGoOfReleased() {
  if (!Context || GfxBackend() == GFX_BACKEND_RECORDING) return;
  GfxGlFlush();
  if (!GfxGl.scratch) {
    GfxGl.scratchColour = GfxGlCreateColourTexture(1, 1);
    glGenFramebuffers(1, &GfxGl.scratch);
    glBindFramebuffer(GL_FRAMEBUFFER, GfxGl.scratch);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           GfxGl.scratchColour, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GfxGl.scratch);
  glViewport(0, 0, 1, 1);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  for (int i = 0; i < ScratchFrames; i++) {
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
  }
  glFinish();
  BindBackBuffer();
}

const GfxBackendOps GfxGlOps = {
    Open,
    Close,
    CreateDevice,
    ReleaseDevice,
    DeviceName,
    GfxGlClear,
    Present,
    Reset,
    ReadBack,
    Finish,
    GfxGlCreateTexture,
    GfxGlReleaseTexture,
    GfxGlUpdateTexture,
    GfxGlUploadVertexBuffer,
    GfxGlReleaseVertexBuffer,
    GfxGlUploadIndexBuffer,
    GfxGlReleaseIndexBuffer,
    GfxGlDrawUp,
    GfxGlDrawBuffer,
    GfxGlDrawIndexed,
};
