// Which way triangles face under a transform, worked out on the CPU.  A
// software rasterizer shades every vertex and sets up every triangle before
// it drops the back faces; handing it only the triangles that can face the
// camera halves the cost of a model and changes no pixel.
#pragma once
#include <cstdint>

#include "platform/gfx.h"
#include "platform/maths.h"

// The eye in the model's own space, as a homogeneous point: the facing of a
// triangle is the side of its plane the eye lies on.  `transform` is world x
// view x projection (row vectors); its depth column is not used.
struct GfxFacingEye {
  float x, y, z, w;
};
GfxFacingEye GfxFacingEyeOf(const Matrix& transform);

// Copies to `out` the triangles of the list `indices[0..indexCount)` that
// `cull` may leave on screen, in their order, and returns how many indices it
// wrote.  Triangles seen nearly edge-on, and any with an index at or past
// `vertexCount`, are kept for the rasterizer to decide.  Vertices are read as
// three floats at the start of each `stride` bytes.
int GfxKeepFacing(const GfxFacingEye& eye, GfxCull cull, const uint8_t* vertices, int stride,
                  uint32_t vertexCount, const uint32_t* indices, int indexCount, uint32_t* out);
