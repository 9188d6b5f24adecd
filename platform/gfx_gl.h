// Shared by the two halves of the GL device: the context (gfx_gl_context.cpp)
// and the drawing (gfx_gl_draw.cpp).
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/gfx_internal.h"

struct GfxGlProgram {
  GLuint id = 0;
  GLint uTransform = -1, uEyeDepth = -1, uFogRange = -1, uTexture = -1, uAlphaRef = -1;
  GLint uFogColour = -1;
  // What this program's uniforms hold now, if `generation` is the device's
  // current one (an invalidation only moves that on: there are many programs).
  unsigned generation = 0;
  Matrix transform;
  float eyeDepth[4];
  float fogStart, fogEnd, alphaRef;
  uint32_t fogColour;
};

struct GfxGlObjects {
  GLuint vao = 0;
  GLuint stream = 0;          // ring buffer for draws from memory
  GLsizeiptr streamSize = 0;
  GLsizeiptr streamOffset = 0;
  GLuint white = 0;           // bound for an empty texture slot
  GLuint samplers[3][3][3] = {};  // [min][mag][mip] filter
  // The 640 x 480 back buffer: a framebuffer, its colour texture, its depth renderbuffer.
  GLuint framebuffer = 0, colour = 0, depth = 0;
  GLuint colourOnly = 0;  // a framebuffer of the same colour texture without the depth
  GLuint scratch = 0, scratchColour = 0;  // a 1 x 1 target (GfxLetGoOfReleased)
  int width = 640, height = 480;
  bool textureStorage = false;  // glTexStorage2D is there
};
extern GfxGlObjects GfxGl;

// Builds the programs, buffers and back buffer on the current context; false on failure.
bool GfxGlCreateObjects(int width, int height);
void GfxGlDestroyObjects();
bool GfxGlCreatePrograms();  // checks that the shaders build here
void GfxGlDestroyPrograms();
// Forget what the draws think is applied (after a clear or a present touched GL state).
void GfxGlInvalidateState();
// Draws what is batched from memory and what is held back; before anything
// that reads or changes what those draws use.
void GfxGlFlush();

// Whether Mesa runs the driver's side of the GL calls on a thread of its own
// (as GfxGlSetDriverDefaults asks, unless the player said otherwise).
bool GfxGlDriverThread();

// Shared by the drawing files.
// Program, uniforms and fixed states; false: no program.  `opaqueVertices`:
// every vertex drawn has alpha 255.
bool GfxGlApplyState(const GfxState& s, bool opaqueVertices = false);
// Attribute pointers for a format at a byte offset of the bound array buffer.
void GfxGlSetLayout(GfxVertexFormat format, GLsizeiptr offset);
GLenum GfxGlMode(GfxPrimitive p);
int GfxGlProgramKey(const GfxState& s);  // which program a state draws with
// A one-level colour texture to draw into, stored BGRA as a window's buffer is.
GLuint GfxGlCreateColourTexture(int width, int height);
// A program of the two stages' sources, linked; 0 when either fails.
GLuint GfxGlLinkProgram(const char* vertexSource, const char* fragmentSource);
// Draws what is held back: the opaque draws from vertex buffers, depth first,
// then the opaque indexed draws grouped by program and texture.
void GfxGlFlushQueue();
// Holds back an opaque textured draw of map vertices from a vertex buffer
// (depth tested and written, nothing showing through, no alpha test) to be
// drawn depth first.
void GfxGlHoldDepthFirst(const GfxState& s, GfxVertexBufferRec* b, GLenum mode, int start,
                         int vertexCount);
// One draw from a vertex buffer, now.
void GfxGlDrawArrays(const GfxState& s, GfxVertexBufferRec* b, GLenum mode, int start,
                     int vertexCount);
void GfxGlFlushBatch();  // draws what is batched from memory
// Draws `count` vertices from memory, a list of lines or triangles, through the ring buffer.
void GfxGlDrawStreamed(const GfxState& s, bool lines, const uint8_t* vertices, int count);
// Screen draws that pass the depth test wherever they land (gfx_gl_depth_free.cpp).
// Whether `count` vertices drawn with `s` are such a draw.
bool GfxGlDepthCannotFail(const GfxState& s, const uint8_t* vertices, int count);
// Draws them (as a list) into the colour alone, unless `colour` is false (they
// would leave it as it is), keeping the depth they owe.
void GfxGlDrawDepthFree(const GfxState& s, bool lines, const uint8_t* vertices, int count,
                        bool colour);
// Back to the back buffer with its depth, at the end of every flush of the batches.
void GfxGlLeaveColourOnly();
// Writes the depth owed, before any draw that tests depth.
void GfxGlPayOwedDepth();
void GfxGlForgetOwedDepth();  // the whole depth buffer was cleared, or the device went
void GfxGlDiscardBatches();  // forgets it (the context is going or new)
// Counts the triangles just sent; after enough of them, lets the driver start
// drawing what it has while more are sent.
void GfxGlSent(int triangles);

// Drawing entry points of the backend table.
void GfxGlClear(int flags, uint32_t argb, float depth);
bool GfxGlCreateTexture(GfxTextureRec* t, const uint32_t* const* levels);
void GfxGlReleaseTexture(GfxTextureRec* t);
bool GfxGlUpdateTexture(GfxTextureRec* t, const uint32_t* const* levels);
void GfxGlUploadVertexBuffer(GfxVertexBufferRec* b);
void GfxGlReleaseVertexBuffer(GfxVertexBufferRec* b);
void GfxGlUploadIndexBuffer(GfxIndexBufferRec* b);
void GfxGlReleaseIndexBuffer(GfxIndexBufferRec* b);
void GfxGlDrawUp(const GfxState& s, GfxPrimitive type, int vertexCount, const void* vertices);
void GfxGlDrawBuffer(const GfxState& s, GfxVertexBufferRec* b, GfxPrimitive type, int start,
                     int vertexCount);
void GfxGlDrawIndexed(const GfxState& s, GfxVertexBufferRec* v, GfxIndexBufferRec* i,
                      GfxPrimitive type, int startIndex, int indexCount);
