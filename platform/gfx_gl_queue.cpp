// The GL device's indexed draws.  Opaque ones (depth tested and written, and
// nothing showing through) come out the same in any order, so they wait and go
// out grouped by program and texture: a software rasterizer pays dearly for
// every texture change.  On a software rasterizer each draw's back faces are
// also dropped here, as it is queued, so the rasterizer never sets them up.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx_facing.h"
#include "platform/gfx_gl.h"

namespace {

// Models are where the triangles are; below this a draw is not worth the pass.
constexpr int CullOnCpuMinTriangles = 32;

struct QueuedDraw {
  GfxState state;
  GfxVertexBufferRec* vertices;
  GfxIndexBufferRec* indices;
  GLenum mode;
  int first, count;  // of the buffer's indices
  int kept = -1;     // culled on the CPU: this many from `keptFirst` of KeptIndices
  size_t keptFirst = 0;
  int program;
  GLuint texture;
};
std::vector<QueuedDraw> Queue;
std::vector<uint32_t> KeptIndices;

// A draw whose pixels do not depend on what is under them.  Model vertices
// carry no colour (white), so blending "over" with a texture whose alpha is
// 255 everywhere writes the source as it is.
bool Opaque(const GfxState& s) {
  if (!s.depthTest || !s.depthWrite || s.format != GFX_VERTEX_MESH) return false;
  if (!s.alphaBlend) return true;
  bool over = s.srcBlend == GFX_BLEND_SRC_ALPHA && s.dstBlend == GFX_BLEND_INV_SRC_ALPHA;
  bool alphaOne =
      s.alphaOp == GFX_OP_SELECT_DIFFUSE || !s.texture || !s.texture->name || s.texture->opaque;
  return over && alphaOne;
}

// Copies the kept indices to the index ring; the ring offset, or -1.
GLsizeiptr UploadKept() {
  GLsizeiptr bytes = static_cast<GLsizeiptr>(KeptIndices.size()) * 4;
  if (bytes == 0 || bytes > GfxGl.indexStreamSize) return -1;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GfxGl.indexStream);
  if (GfxGl.indexStreamOffset + bytes > GfxGl.indexStreamSize) {
    // Orphan the full buffer: the draws still reading it keep the old storage.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GfxGl.indexStreamSize, nullptr, GL_STREAM_DRAW);
    GfxGl.indexStreamOffset = 0;
  }
  void* dst =
      glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, GfxGl.indexStreamOffset, bytes,
                       GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  if (!dst) return -1;
  memcpy(dst, KeptIndices.data(), static_cast<size_t>(bytes));
  glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
  GLsizeiptr at = GfxGl.indexStreamOffset;
  GfxGl.indexStreamOffset += (bytes + 15) & ~static_cast<GLsizeiptr>(15);
  return at;
}

const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

}  // namespace

void GfxGlSetCullOnCpu(bool on) { GfxGl.cullOnCpu = on; }

void GfxGlFlushQueue() {
  if (Queue.empty()) return;
  std::stable_sort(Queue.begin(), Queue.end(), [](const QueuedDraw& a, const QueuedDraw& b) {
    return a.program != b.program ? a.program < b.program : a.texture < b.texture;
  });
  GLsizeiptr ring = UploadKept();
  for (const QueuedDraw& q : Queue) {
    if (!GfxGlApplyState(q.state)) continue;
    glBindBuffer(GL_ARRAY_BUFFER, q.vertices->name);
    GfxGlSetLayout(q.state.format, 0);
    // The range saves the driver scanning the indices for their bounds on every draw.
    if (q.kept >= 0 && ring >= 0) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GfxGl.indexStream);
      glDrawRangeElements(q.mode, 0, q.indices->maxIndex, q.kept, GL_UNSIGNED_INT,
                          Offset(static_cast<size_t>(ring) + q.keptFirst * 4));
    } else {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, q.indices->name);
      glDrawRangeElements(q.mode, 0, q.indices->maxIndex, q.count, GL_UNSIGNED_INT,
                          Offset(static_cast<size_t>(q.first) * 4));
    }
  }
  Queue.clear();
  KeptIndices.clear();
}

void GfxGlDrawIndexed(const GfxState& s, GfxVertexBufferRec* v, GfxIndexBufferRec* i,
                      GfxPrimitive type, int startIndex, int indexCount) {
  bool opaque = Opaque(s);
  // What is batched from memory goes first; a draw that is not held back
  // also lets the held-back ones out before it.
  GfxGlFlushBatch();
  if (!opaque) GfxGlFlushQueue();
  if (!v->name || !i->name) return;
  QueuedDraw q{s, v, i, GfxGlMode(type), startIndex, indexCount,
               -1, 0, GfxGlProgramKey(s), s.texture ? s.texture->name : 0u};
  bool inRange = startIndex >= 0 && indexCount >= 0 &&
                 static_cast<size_t>(startIndex) + indexCount <= i->data.size();
  if (GfxGl.cullOnCpu && type == GFX_TRIANGLE_LIST && s.cull != GFX_CULL_NONE && inRange &&
      indexCount >= CullOnCpuMinTriangles * 3) {
    Matrix t = MatrixMultiply(MatrixMultiply(s.transforms[GFX_WORLD], s.transforms[GFX_VIEW]),
                              s.transforms[GFX_PROJECTION]);
    int stride = GfxVertexStride(s.format);
    q.keptFirst = KeptIndices.size();
    KeptIndices.resize(q.keptFirst + indexCount);
    q.kept = GfxKeepFacing(GfxFacingEyeOf(t), s.cull, v->data.data(), stride,
                           static_cast<uint32_t>(v->data.size() / stride),
                           i->data.data() + startIndex, indexCount, &KeptIndices[q.keptFirst]);
    KeptIndices.resize(q.keptFirst + q.kept);
    if (q.kept == 0) return;  // every triangle faces away
  }
  Queue.push_back(q);
  if (!opaque) GfxGlFlushQueue();
}
