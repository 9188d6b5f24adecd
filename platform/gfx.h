// The GPU device seam: a small fixed-function-style device.  Textures and
// vertex buffers are opaque handles (null = none).  Two backends sit behind it:
// OpenGL 3.3 core (on the game window, or on a hidden offscreen window when
// the os is headless) and a recording device that draws nothing and records
// every call for tests (see gfx_recording.h).
//
// Conventions: matrices are row-vector and left-handed (platform/maths.h);
// colours are 32-bit ARGB; vertices are uploaded exactly as laid out below;
// the back buffer is always 640 x 480.
#pragma once
#include <cstdint>

#include "platform/maths.h"

// ---- backend selection (before GfxOpen) ----------------------------------------
// The default is GL: on the SDL game window, or offscreen under the headless os.
void GfxUseGl();
void GfxUseOffscreenGl();  // GL on a hidden window of SDL's offscreen driver
void GfxUseRecording();    // draws nothing, records every call
enum GfxBackendKind { GFX_BACKEND_GL = 0, GFX_BACKEND_OFFSCREEN_GL = 1, GFX_BACKEND_RECORDING = 2 };
GfxBackendKind GfxBackend();

// ---- device lifecycle ------------------------------------------------------------
constexpr int GfxBackBufferWidth = 640;
constexpr int GfxBackBufferHeight = 480;

struct GfxPresentParams {
  int width = GfxBackBufferWidth;
  int height = GfxBackBufferHeight;
  int windowed = 1;      // 0 = desktop full screen, the image scaled with its aspect kept
  int depthBits = 16;    // at least this many
};

enum GfxDeviceType {
  GFX_DEVICE_HARDWARE = 0,  // the system's GL driver
  GFX_DEVICE_SOFTWARE = 1,  // Mesa's software rasterizer
};

// The graphics system itself (video subsystem, GL library).  1 or 0.
int GfxOpen();
void GfxClose();
// Makes the rendering context for the back buffer.  1 or 0; after 0 the
// device is released and another type may be tried.
int GfxCreateDevice(GfxDeviceType type, const GfxPresentParams& params);
void GfxReleaseDevice();
bool GfxHaveDevice();
// The renderer string of the device ("llvmpipe ...", "recording").
const char* GfxDeviceName();

// Frame.
enum GfxClearFlags { GFX_CLEAR_TARGET = 1, GFX_CLEAR_ZBUFFER = 2 };
void GfxClear(int flags, uint32_t argb, float depth);
void GfxBeginScene();
void GfxEndScene();
enum GfxResult { GFX_OK = 0, GFX_DEVICE_LOST = 1, GFX_FAILED = 2 };
// Shows the back buffer; reports GFX_DEVICE_LOST when the device was lost.
GfxResult GfxPresent();
// Restores a lost device with the same parameters.  Textures, vertex buffers
// and index buffers survive; render states and transforms must be set again.
GfxResult GfxReset(const GfxPresentParams& params);
// Waits until everything drawn so far is finished (benchmarks, screenshots).
void GfxFinish();

// Reads the back buffer (after drawing, before or after Present) into
// 640 x 480 ARGB pixels, top row first.  False without a device that has pixels.
bool GfxReadBackBuffer(uint32_t* argb);
// Writes the back buffer as a PNG file.
bool GfxSaveBackBufferPng(const char* path);
// Presents the back buffer as into a window of w x h pixels and reads what
// that window would show (w x h ARGB, top row first).  GL devices only.
bool GfxPresentInto(int w, int h, uint32_t* argb);
// Waits until the device has let go of what was released so far, so that
// the memory of textures and buffers just released is free for the next
// ones (a mission load).  Draws nothing the game can see.
void GfxLetGoOfReleased();

// ---- render states -----------------------------------------------------------------
enum GfxCull { GFX_CULL_NONE = 1, GFX_CULL_CW = 2, GFX_CULL_CCW = 3 };  // faces culled, as seen on screen
enum GfxBlend { GFX_BLEND_ZERO = 1, GFX_BLEND_ONE = 2, GFX_BLEND_SRC_ALPHA = 5, GFX_BLEND_INV_SRC_ALPHA = 6 };
enum GfxCompare {
  GFX_CMP_NEVER = 1, GFX_CMP_LESS = 2, GFX_CMP_EQUAL = 3, GFX_CMP_LESS_EQUAL = 4,
  GFX_CMP_GREATER = 5, GFX_CMP_NOT_EQUAL = 6, GFX_CMP_GREATER_EQUAL = 7, GFX_CMP_ALWAYS = 8,
};
enum GfxTextureOp {
  GFX_OP_MODULATE = 0,        // texture x diffuse
  GFX_OP_SELECT_TEXTURE = 1,  // texture only
  GFX_OP_SELECT_DIFFUSE = 2,  // diffuse only
};
enum GfxFilter { GFX_FILTER_NONE = 0, GFX_FILTER_POINT = 1, GFX_FILTER_LINEAR = 2 };  // NONE: mip only

void GfxSetDepthTest(bool on);   // less-equal test
void GfxSetDepthWrite(bool on);
void GfxSetCullMode(GfxCull cull);
void GfxSetLighting(bool on);    // the game keeps it off; on is not drawn differently
void GfxSetAlphaBlend(bool on);
void GfxSetBlendFunc(GfxBlend src, GfxBlend dst);
void GfxSetAlphaTest(bool on);
void GfxSetAlphaFunc(GfxCompare func, int reference);  // reference 0..255
// Texture stage 0.
void GfxSetColourOp(GfxTextureOp op);
void GfxSetAlphaOp(GfxTextureOp op);
void GfxSetTextureFilter(GfxFilter min, GfxFilter mag, GfxFilter mip);
// Linear vertex fog on the view-space depth; pre-transformed screen vertices are never fogged.
void GfxSetFog(bool on);
void GfxSetFogColour(uint32_t argb);
void GfxSetFogRange(float start, float end);

// ---- transforms ----------------------------------------------------------------------
enum GfxTransform { GFX_WORLD = 0, GFX_VIEW = 1, GFX_PROJECTION = 2 };
void GfxSetTransform(GfxTransform which, const Matrix& m);
void GfxGetTransform(GfxTransform which, Matrix* m);

// ---- vertex formats ------------------------------------------------------------------
// The codes are the flexible-vertex-format numbers the game's tables use.
enum GfxVertexFormat {
  GFX_VERTEX_MESH = 0x102,    // position + uv, 20 bytes
  GFX_VERTEX_MAP = 0x142,     // position + ARGB colour + uv, 24 bytes
  GFX_VERTEX_SCREEN = 0x144,  // pre-transformed x, y (pixels), z, 1/w + colour + uv, 28 bytes
};
struct GfxMeshVertex {
  float x, y, z;
  float u, v;
};
struct GfxMapVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
struct GfxScreenVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(GfxMeshVertex) == 20);
static_assert(sizeof(GfxMapVertex) == 24);
static_assert(sizeof(GfxScreenVertex) == 28);

void GfxSetVertexFormat(GfxVertexFormat format);
GfxVertexFormat GfxGetVertexFormat();
int GfxVertexStride(GfxVertexFormat format);  // 0 for an unknown code

// ---- textures --------------------------------------------------------------------------
struct GfxTextureRec;
using GfxTexture = GfxTextureRec*;
// An A8R8G8B8 texture from `width` x `height` ARGB pixels (top row first).
// levels: 1.. the number of mip levels, 0 = the full chain; the smaller
// levels are box-filtered from the first.  Null on failure.
GfxTexture GfxCreateTexture(int width, int height, int levels, const uint32_t* argb);
// The same with levels [0, givenLevels) given ready-made (each half the size
// of the one before, as the box filter makes them); the rest are made.
// opaque: 1 or 0 when the caller knows whether every alpha of level 0 is
// 255, -1 to have it looked at.
GfxTexture GfxCreateTextureChain(int width, int height, int levels,
                                 const uint32_t* const* given, int givenLevels, int opaque);
// A texture that holds nothing on the device until it is first drawn with
// (or updated, or read back): then `fill` is called once with it and its
// `source` and gives the pixels through GfxFillTexture.  A texture that is
// never used costs no device memory.  Size, levels and opacity are known
// now; `checksum` is that of the level-0 pixels it was made from, for the
// fill to check that its source still holds them.  A fill that fails leaves
// the texture empty: it draws as no texture.
using GfxTextureFill = bool (*)(GfxTexture texture, const char* source);
GfxTexture GfxCreateTextureOnUse(int width, int height, int levels, bool opaque,
                                 uint64_t checksum, const char* source, GfxTextureFill fill);
// For a fill: levels [0, givenLevels) of the texture's size, as for
// GfxCreateTextureChain; the rest are made.  False when the texture is not
// waiting for its fill or the device refuses it.
bool GfxFillTexture(GfxTexture texture, const uint32_t* const* given, int givenLevels);
// The checksum a texture made on use expects of its pixels (0 for others).
uint64_t GfxTextureSourceChecksum(GfxTexture texture);
// Whether the device holds the texture's pixels (false until a texture made
// on use is filled, and after a fill that failed).
bool GfxTextureFilled(GfxTexture texture);
void GfxReleaseTexture(GfxTexture texture);
// Replaces all the pixels of a texture (same size); the smaller levels are
// made again.  False on a null texture or pixels.
bool GfxUpdateTexture(GfxTexture texture, const uint32_t* argb);
// Replaces a w x h rectangle at (x, y) of a one-level texture with `argb`
// (w x h, top row first).  False when it does not lie inside.
bool GfxUpdateTextureRect(GfxTexture texture, int x, int y, int w, int h, const uint32_t* argb);
// The pixels of one level as the device holds them (ARGB, top row first;
// each level half the size of the one before).  GL devices only: for tests
// and tools, never a frame.
bool GfxReadTextureLevel(GfxTexture texture, int level, uint32_t* argb);
int GfxTextureWidth(GfxTexture texture);
int GfxTextureHeight(GfxTexture texture);
int GfxTextureLevels(GfxTexture texture);
// Stage 0 only; null draws untextured (white texels).
void GfxSetTexture(int stage, GfxTexture texture);
GfxTexture GfxGetTexture(int stage);

// ---- vertex and index buffers ------------------------------------------------------------
// Managed buffers: they keep their contents across a reset.  Lock returns the
// whole buffer for reading and writing; Unlock uploads it.
struct GfxVertexBufferRec;
using GfxVertexBuffer = GfxVertexBufferRec*;
GfxVertexBuffer GfxCreateVertexBuffer(int bytes, GfxVertexFormat format);
void GfxReleaseVertexBuffer(GfxVertexBuffer buffer);
void* GfxLockVertexBuffer(GfxVertexBuffer buffer);
void GfxUnlockVertexBuffer(GfxVertexBuffer buffer);
int GfxVertexBufferBytes(GfxVertexBuffer buffer);

struct GfxIndexBufferRec;
using GfxIndexBuffer = GfxIndexBufferRec*;
GfxIndexBuffer GfxCreateIndexBuffer(int count);  // 32-bit indices
void GfxReleaseIndexBuffer(GfxIndexBuffer buffer);
uint32_t* GfxLockIndexBuffer(GfxIndexBuffer buffer);
void GfxUnlockIndexBuffer(GfxIndexBuffer buffer);
int GfxIndexBufferCount(GfxIndexBuffer buffer);

// ---- drawing ----------------------------------------------------------------------------
enum GfxPrimitive {
  GFX_LINE_LIST = 2, GFX_LINE_STRIP = 3,
  GFX_TRIANGLE_LIST = 4, GFX_TRIANGLE_STRIP = 5, GFX_TRIANGLE_FAN = 6,
};
// Vertices needed for `count` primitives of a type.
int GfxPrimitiveVertices(GfxPrimitive type, int count);
// From memory, in the current vertex format (stride = its size).
void GfxDrawUp(GfxPrimitive type, int primitiveCount, const void* vertices);
// From a vertex buffer, in the current vertex format, starting at a vertex.
// Draws nothing when the range lies outside the buffer.
void GfxDrawBuffer(GfxVertexBuffer buffer, GfxPrimitive type, int startVertex, int primitiveCount);
// Indexed from buffers: indices [startIndex, ...) into `vertices`.
void GfxDrawIndexed(GfxVertexBuffer vertices, GfxIndexBuffer indices, GfxPrimitive type,
                    int startIndex, int primitiveCount);
