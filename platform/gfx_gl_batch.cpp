// The GL device's draws from memory.  Draws with the same state share one GL
// draw (fans and strips become lists) sent through a ring buffer.  A draw may
// also join an earlier batch of its state when nothing drawn since then can
// touch any of its pixels: two draws on different pixels come out the same in
// either order, and a software rasterizer pays dearly for every texture change
// (sprites sorted far to near alternate their textures).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx_gl.h"

namespace {

// Pixels a draw may touch: the back buffer's pixel grid, y down.
struct Rect {
  float x0, y0, x1, y1;
};
constexpr Rect Everywhere{-1e30f, -1e30f, 1e30f, 1e30f};
constexpr Rect Nowhere{INFINITY, INFINITY, -INFINITY, -INFINITY};

Rect Union(const Rect& a, const Rect& b) {
  return {std::fmin(a.x0, b.x0), std::fmin(a.y0, b.y0), std::fmax(a.x1, b.x1),
          std::fmax(a.y1, b.y1)};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

struct Batch {
  GfxState state;
  bool lines = false;
  bool depthOnly = false;  // leaves the colour and cannot fail the depth test: only its depth is owed
  int vertices = 0;
  std::vector<uint8_t> data;
  std::vector<Rect> rects;  // one per draw in it
  Rect bounds;              // of them all
};
std::vector<Batch> Batches;  // in drawing order; the first `Used` hold draws
int Used = 0;
constexpr size_t BatchLimit = 256 << 10;  // a batch and its last draw fit the stream buffer
constexpr int MaxBatches = 64;
constexpr size_t BatchReserve = 48 << 10;  // 290 sprites of six screen vertices

// Two draws from memory may share one GL draw when everything they use is the same.
bool SameState(const GfxState& a, const GfxState& b) {
  if (a.format != b.format || a.texture != b.texture || a.depthTest != b.depthTest ||
      a.depthWrite != b.depthWrite || a.cull != b.cull || a.alphaBlend != b.alphaBlend ||
      a.srcBlend != b.srcBlend || a.dstBlend != b.dstBlend || a.alphaTest != b.alphaTest ||
      a.alphaFunc != b.alphaFunc || a.alphaRef != b.alphaRef || a.colourOp != b.colourOp ||
      a.alphaOp != b.alphaOp || a.minFilter != b.minFilter || a.magFilter != b.magFilter ||
      a.mipFilter != b.mipFilter || a.fog != b.fog)
    return false;
  if (a.format == GFX_VERTEX_SCREEN) return true;
  return a.fogColour == b.fogColour && a.fogStart == b.fogStart && a.fogEnd == b.fogEnd &&
         memcmp(a.transforms, b.transforms, sizeof a.transforms) == 0;
}

// The box round the corners on screen, a pixel wider all round.  A corner at
// or behind the eye, or not a number, may put the draw anywhere.
Rect Covered(const GfxState& s, const uint8_t* v, int count, int stride) {
  Rect r = Nowhere;
  Matrix t{};
  bool screen = s.format == GFX_VERTEX_SCREEN;
  if (!screen)
    t = MatrixMultiply(MatrixMultiply(s.transforms[GFX_WORLD], s.transforms[GFX_VIEW]),
                       s.transforms[GFX_PROJECTION]);
  for (int i = 0; i < count; i++) {
    float p[3];
    memcpy(p, v + static_cast<size_t>(i) * stride, sizeof p);
    float x = p[0], y = p[1];
    if (!screen) {
      float cx = p[0] * t.m[0][0] + p[1] * t.m[1][0] + p[2] * t.m[2][0] + t.m[3][0];
      float cy = p[0] * t.m[0][1] + p[1] * t.m[1][1] + p[2] * t.m[2][1] + t.m[3][1];
      float cw = p[0] * t.m[0][3] + p[1] * t.m[1][3] + p[2] * t.m[2][3] + t.m[3][3];
      if (!(cw > 1e-6f)) return Everywhere;
      x = (cx / cw + 1) * 0.5f * static_cast<float>(GfxGl.width);
      y = (1 - cy / cw) * 0.5f * static_cast<float>(GfxGl.height);
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return Everywhere;
    r = Union(r, {x, y, x, y});
  }
  return {r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1};
}

// The batch a draw goes into: the latest of its state, unless a later batch
// may touch the same pixels or it is full; otherwise a new one at the end.
Batch& BatchFor(const GfxState& s, bool lines, bool depthOnly, const Rect& r) {
  for (int b = Used - 1; b >= 0; b--) {
    Batch& c = Batches[b];
    if (c.lines == lines && c.depthOnly == depthOnly && SameState(c.state, s)) {
      if (c.data.size() <= BatchLimit) return c;
      break;
    }
    if (!Overlap(c.bounds, r)) continue;
    bool clear = true;
    for (const Rect& d : c.rects) clear = clear && !Overlap(d, r);
    if (!clear) break;
  }
  if (Used == MaxBatches) GfxGlFlushBatch();
  if (Used == static_cast<int>(Batches.size())) {
    // Room for a frame's worth of sprites from the start, so that a busier
    // frame than any before seldom has to grow a batch mid-frame.
    Batches.emplace_back();
    Batches.back().data.reserve(BatchReserve);
    Batches.back().rects.reserve(BatchReserve / (6 * 28));
  }
  Batch& n = Batches[Used++];
  n.state = s;
  n.lines = lines;
  n.depthOnly = depthOnly;
  n.bounds = Nowhere;
  return n;
}

// Copies `count` vertices to the ring buffer and points the attributes at them.
bool Stream(GfxVertexFormat format, const void* vertices, int count) {
  GLsizeiptr bytes = static_cast<GLsizeiptr>(count) * GfxVertexStride(format);
  if (bytes > GfxGl.streamSize) return false;
  glBindBuffer(GL_ARRAY_BUFFER, GfxGl.stream);
  if (GfxGl.streamOffset + bytes > GfxGl.streamSize) {
    // Orphan the full buffer: the draws still reading it keep the old storage.
    glBufferData(GL_ARRAY_BUFFER, GfxGl.streamSize, nullptr, GL_STREAM_DRAW);
    GfxGl.streamOffset = 0;
  }
  static const bool driverThread = GfxGlDriverThread();
  if (driverThread) {
    // Recorded with its vertices; mapping the buffer would make this thread
    // wait for the driver's to catch up.  Mesa records a call of at most
    // 8 KB and carries out a bigger one here, after waiting for everything
    // recorded before it: a mission list's text alone is several such
    // uploads a frame, and in pieces that fit the game's thread does half
    // the work.
    constexpr GLsizeiptr Piece = (8 << 10) - 128;  // room for the call's own fields
    const auto* from = static_cast<const uint8_t*>(vertices);
    for (GLsizeiptr at = 0; at < bytes; at += Piece)
      glBufferSubData(GL_ARRAY_BUFFER, GfxGl.streamOffset + at, std::min(Piece, bytes - at),
                      from + at);
  } else {
    // Unsynchronized: a software rasterizer would otherwise finish every
    // queued draw that reads the buffer before letting it be written.
    void* dst = glMapBufferRange(GL_ARRAY_BUFFER, GfxGl.streamOffset, bytes,
                                 GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT |
                                     GL_MAP_UNSYNCHRONIZED_BIT);
    if (!dst) return false;
    memcpy(dst, vertices, static_cast<size_t>(bytes));
    glUnmapBuffer(GL_ARRAY_BUFFER);
  }
  GfxGlSetLayout(format, GfxGl.streamOffset);
  GfxGl.streamOffset += (bytes + 15) & ~static_cast<GLsizeiptr>(15);
  return true;
}

}  // namespace

void GfxGlDrawStreamed(const GfxState& s, bool lines, const uint8_t* vertices, int count) {
  if (!GfxGlApplyState(s) || !Stream(s.format, vertices, count)) return;
  glDrawArrays(lines ? GL_LINES : GL_TRIANGLES, 0, count);
  GfxGlSent(lines ? count / 2 : count / 3);
}

namespace {

void Append(Batch& b, const uint8_t* v, int stride, int index) {
  b.data.insert(b.data.end(), v + static_cast<size_t>(index) * stride,
                v + static_cast<size_t>(index + 1) * stride);
  b.vertices++;
}

// Vertices a draw adds once fans and strips are lists.
int ListVertices(GfxPrimitive type, int n) {
  switch (type) {
    case GFX_TRIANGLE_LIST:
    case GFX_LINE_LIST: return n;
    case GFX_TRIANGLE_FAN:
    case GFX_TRIANGLE_STRIP: return n > 2 ? (n - 2) * 3 : 0;
    case GFX_LINE_STRIP: return n > 1 ? (n - 1) * 2 : 0;
  }
  return 0;
}

// A blended draw whose vertices all have alpha 0, when its alpha comes from
// them (alone or times a texel), leaves every pixel's colour as it was:
// source times 0 plus destination times 1.  The brightness overlay at 0 and
// the fades at their clear end are such draws, over the whole screen.  What
// is left is the depth it may write.
bool LeavesColour(const GfxState& s, const uint8_t* v, int count) {
  if (!s.alphaBlend || s.srcBlend != GFX_BLEND_SRC_ALPHA ||
      s.dstBlend != GFX_BLEND_INV_SRC_ALPHA || s.alphaOp == GFX_OP_SELECT_TEXTURE)
    return false;
  if (s.format != GFX_VERTEX_SCREEN && s.format != GFX_VERTEX_MAP) return false;  // no colour
  const int stride = GfxVertexStride(s.format);
  const int colourAt = s.format == GFX_VERTEX_SCREEN ? 16 : 12;
  for (int i = 0; i < count; i++) {
    uint32_t argb;
    memcpy(&argb, v + static_cast<size_t>(i) * stride + colourAt, sizeof argb);
    if (argb >> 24) return false;
  }
  return count > 0;
}

}  // namespace

void GfxGlFlushBatch() {
  int used = Used;
  Used = 0;
  for (int i = 0; i < used; i++) {
    Batch& b = Batches[i];
    if (b.depthOnly || GfxGlDepthCannotFail(b.state, b.data.data(), b.vertices)) {
      GfxGlDrawDepthFree(b.state, b.lines, b.data.data(), b.vertices, !b.depthOnly);
    } else {
      if (b.state.depthTest) GfxGlPayOwedDepth();
      GfxGlDrawStreamed(b.state, b.lines, b.data.data(), b.vertices);
    }
    b.vertices = 0;
    b.data.clear();
    b.rects.clear();
  }
  // Everything else draws into the back buffer with its depth.
  GfxGlLeaveColourOnly();
}

void GfxGlDiscardBatches() {
  Batches.clear();
  Used = 0;
  GfxGlForgetOwedDepth();
}

void GfxGlDrawUp(const GfxState& s, GfxPrimitive type, int vertexCount, const void* vertices) {
  const auto* v = static_cast<const uint8_t*>(vertices);
  const bool leavesColour = LeavesColour(s, v, vertexCount);
  // Without depth written either, nothing changes at all.
  if (leavesColour && (!s.depthTest || !s.depthWrite)) return;
  GfxGlFlushQueue();
  if (ListVertices(type, vertexCount) == 0) return;
  bool lines = type == GFX_LINE_LIST || type == GFX_LINE_STRIP;
  int stride = GfxVertexStride(s.format);
  Rect r = Covered(s, v, vertexCount, stride);
  Batch& b = BatchFor(s, lines, leavesColour && GfxGlDepthCannotFail(s, v, vertexCount), r);
  b.rects.push_back(r);
  b.bounds = Union(b.bounds, r);
  switch (type) {
    case GFX_TRIANGLE_LIST:
    case GFX_LINE_LIST:
      b.data.insert(b.data.end(), v, v + static_cast<size_t>(vertexCount) * stride);
      b.vertices += vertexCount;
      break;
    case GFX_TRIANGLE_FAN:
      for (int i = 0; i + 2 < vertexCount; i++) {
        Append(b, v, stride, 0);
        Append(b, v, stride, i + 1);
        Append(b, v, stride, i + 2);
      }
      break;
    case GFX_TRIANGLE_STRIP:
      // Every other triangle swaps its first two corners to keep the winding.
      for (int i = 0; i + 2 < vertexCount; i++) {
        Append(b, v, stride, i % 2 ? i + 1 : i);
        Append(b, v, stride, i % 2 ? i : i + 1);
        Append(b, v, stride, i + 2);
      }
      break;
    case GFX_LINE_STRIP:
      for (int i = 0; i + 1 < vertexCount; i++) {
        Append(b, v, stride, i);
        Append(b, v, stride, i + 1);
      }
      break;
  }
}
