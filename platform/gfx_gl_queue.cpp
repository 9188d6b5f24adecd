// The GL device's held-back draws.  Opaque indexed ones (depth tested and
// written, and nothing showing through) come out the same in any order, so
// they wait and go out grouped by program and texture: a software rasterizer
// pays dearly for every texture change.  Opaque draws from vertex buffers
// wait too, to go out depth first.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gfx_gl.h"

namespace {

struct QueuedDraw {
  GfxState state;
  GfxVertexBufferRec* vertices;
  GfxIndexBufferRec* indices;
  GLenum mode;
  int first, count;  // of the buffer's indices
};
std::vector<QueuedDraw> Queue;

// What the queue is sorted by, apart from the draws themselves (a state is
// large to move about); the arrival keeps draws of one program and texture
// in their order.
struct DrawKey {
  int program;
  GLuint texture;
  int order;
};
std::vector<DrawKey> Keys;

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

void Draw(const QueuedDraw& q) {
  GfxGlPayOwedDepth();  // it tests depth
  if (!GfxGlApplyState(q.state)) return;
  glBindBuffer(GL_ARRAY_BUFFER, q.vertices->name);
  GfxGlSetLayout(q.state.format, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, q.indices->name);
  // The range saves the driver scanning the indices for their bounds on every draw.
  glDrawRangeElements(q.mode, 0, q.indices->maxIndex, q.count, GL_UNSIGNED_INT,
                      reinterpret_cast<const void*>(static_cast<uintptr_t>(q.first) * 4));
  GfxGlSent(q.count / 3);
}

// Opaque draws from vertex buffers (the map) wait in their order and go out
// twice: depth only, then in colour.  A pixel then runs the costly texturing
// and fog once, for its nearest face, instead of once for every face that
// covers it and was drawn before a nearer one: the early depth test rejects
// the rest.  The picture is the same.  Drawn in one pass, a pixel shows the
// last fragment of the smallest depth among those drawn; after the depth
// pass holds that smallest depth, the colour pass lets through (less or
// equal) exactly the fragments at that depth, and the last of them wins
// again.  The depth pass draws the same vertices with the plainest program
// (no texture, no fog: nothing it works out is kept but the depth), and
// every program's position is invariant, so the depths match to the bit.
// Indexed draws go out after these, as they arrived.
struct HeldDraw {
  GfxState state;
  GfxVertexBufferRec* vertices;
  GLenum mode;
  int first, count;
};
constexpr int MaxHeld = 64;
HeldDraw Held[MaxHeld];
int HeldCount = 0;

void FlushDepthFirst() {
  if (HeldCount == 0) return;
  const int count = HeldCount;
  HeldCount = 0;
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  for (int i = 0; i < count; i++) {
    const HeldDraw& d = Held[i];
    // No colour is written, so none is worked out: no texture, no fog.
    GfxState depth = d.state;
    depth.texture = nullptr;
    depth.fog = false;
    depth.colourOp = depth.alphaOp = GFX_OP_SELECT_DIFFUSE;
    GfxGlDrawArrays(depth, d.vertices, d.mode, d.first, d.count);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  for (int i = 0; i < count; i++) {
    const HeldDraw& d = Held[i];
    GfxGlDrawArrays(d.state, d.vertices, d.mode, d.first, d.count);
  }
}

}  // namespace

void GfxGlHoldDepthFirst(const GfxState& s, GfxVertexBufferRec* b, GLenum mode, int start,
                         int vertexCount) {
  // Whatever came before goes first, as it would have.
  GfxGlFlushBatch();
  if (!Queue.empty() || HeldCount == MaxHeld) GfxGlFlushQueue();
  Held[HeldCount++] = {s, b, mode, start, vertexCount};
}

void GfxGlFlushQueue() {
  FlushDepthFirst();
  if (Queue.empty()) return;
  // A plain sort with the arrival as the last key is as stable as stable_sort,
  // and unlike it takes no buffer from the heap.
  std::sort(Keys.begin(), Keys.end(), [](const DrawKey& a, const DrawKey& b) {
    if (a.program != b.program) return a.program < b.program;
    if (a.texture != b.texture) return a.texture < b.texture;
    return a.order < b.order;
  });
  for (const DrawKey& k : Keys) Draw(Queue[static_cast<size_t>(k.order)]);
  Queue.clear();
  Keys.clear();
}

void GfxGlDrawIndexed(const GfxState& s, GfxVertexBufferRec* v, GfxIndexBufferRec* i,
                      GfxPrimitive type, int startIndex, int indexCount) {
  // What is batched from memory goes first; a draw that is not held back
  // also lets the held-back ones out before it.
  GfxGlFlushBatch();
  bool opaque = Opaque(s);
  if (!opaque) GfxGlFlushQueue();
  if (!v->name || !i->name) return;
  QueuedDraw q{s, v, i, GfxGlMode(type), startIndex, indexCount};
  if (opaque) {
    Keys.push_back({GfxGlProgramKey(s), s.texture ? s.texture->name : 0u,
                    static_cast<int>(Queue.size())});
    Queue.push_back(q);
  } else {
    Draw(q);
  }
}
