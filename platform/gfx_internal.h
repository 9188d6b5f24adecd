// Inside the gfx seam: the state every backend draws with, the objects
// behind the handles, and the table of backend entry points.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx.h"

struct GfxState {
  bool depthTest, depthWrite, lighting, alphaBlend, alphaTest, fog;
  GfxCull cull;
  GfxBlend srcBlend, dstBlend;
  GfxCompare alphaFunc;
  int alphaRef;
  GfxTextureOp colourOp, alphaOp;
  GfxFilter minFilter, magFilter, mipFilter;
  uint32_t fogColour;
  float fogStart, fogEnd;
  Matrix transforms[3];
  GfxVertexFormat format;
  GfxTexture texture;
};
// The state of a fresh (or freshly reset) device.
GfxState GfxDefaultState();

struct GfxTextureRec {
  int width, height, levels;
  int id;         // creation number, for the recording log
  unsigned name;  // backend object, 0 = none
  bool opaque;    // every texel's alpha is 255 (so are the smaller levels made from them)
  // A texture made to be filled on first use: where its pixels come from
  // (an owned copy, freed once the fill is tried), what fills it, and the
  // checksum of the pixels it was made from.  Null for every other texture.
  char* source;
  GfxTextureFill fill;
  uint64_t sourceChecksum;
};

// `data` is the buffer's contents while it is locked (and always on the
// recording device, which reads it back); a GL buffer drops it once uploaded
// and reads the device's copy back into it when locked again.
struct GfxVertexBufferRec {
  std::vector<uint8_t> data;
  GfxVertexFormat format;
  unsigned name;
  bool locked;
  bool opaqueColours;  // a format with colours, every alpha 255 (as last unlocked)
  size_t bytes;
};

struct GfxIndexBufferRec {
  std::vector<uint32_t> data;
  uint32_t maxIndex;  // of the data as last unlocked
  unsigned name;
  bool locked;
  size_t count;
};

struct GfxBackendOps {
  int (*open)();
  void (*close)();
  int (*createDevice)(GfxDeviceType type, const GfxPresentParams& params);
  void (*releaseDevice)();
  const char* (*deviceName)();
  void (*clear)(int flags, uint32_t argb, float depth);
  GfxResult (*present)();
  GfxResult (*reset)(const GfxPresentParams& params);
  bool (*readBack)(uint32_t* argb);
  void (*finish)();
  // levels[i] holds mip level i, each half the size of the one before.
  bool (*createTexture)(GfxTextureRec* texture, const uint32_t* const* levels);
  void (*releaseTexture)(GfxTextureRec* texture);
  bool (*updateTexture)(GfxTextureRec* texture, const uint32_t* const* levels);
  void (*uploadVertexBuffer)(GfxVertexBufferRec* buffer);
  void (*releaseVertexBuffer)(GfxVertexBufferRec* buffer);
  void (*uploadIndexBuffer)(GfxIndexBufferRec* buffer);
  void (*releaseIndexBuffer)(GfxIndexBufferRec* buffer);
  // vertexCount vertices in state.format from memory.
  void (*drawUp)(const GfxState& state, GfxPrimitive type, int vertexCount, const void* vertices);
  void (*drawBuffer)(const GfxState& state, GfxVertexBufferRec* buffer, GfxPrimitive type,
                     int startVertex, int vertexCount);
  void (*drawIndexed)(const GfxState& state, GfxVertexBufferRec* vertices,
                      GfxIndexBufferRec* indices, GfxPrimitive type, int startIndex,
                      int indexCount);
};

extern const GfxBackendOps GfxGlOps;
extern const GfxBackendOps GfxRecordingOps;

// The recording log (gfx_recording.cpp); the common layer writes to it only
// while the recording backend is in use.
void GfxRecordCall(const char* format, ...) __attribute__((format(printf, 1, 2)));
void GfxRecordDraw(const GfxState& state, GfxPrimitive type, int primitiveCount,
                   const void* vertices, int vertexCount);

// Reads a GL buffer's contents back into its `data` (sized already).
bool GfxGlReadVertexBuffer(GfxVertexBufferRec* buffer);
bool GfxGlReadIndexBuffer(GfxIndexBufferRec* buffer);

// A rectangle of level 0 of a GL texture.
bool GfxGlUpdateTextureRect(GfxTextureRec* texture, int x, int y, int w, int h,
                            const uint32_t* argb);
// The pixels of one level of a GL texture, top row first.
bool GfxGlReadTextureLevel(GfxTextureRec* texture, int level, uint32_t* argb);

// Whether the GL backend draws on its own hidden offscreen window.
bool GfxGlWantsOffscreen();
