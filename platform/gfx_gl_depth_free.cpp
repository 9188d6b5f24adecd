// Screen draws that no depth test can stop.  A pre-transformed vertex at
// depth 0 passes the less-or-equal test over any depth buffer, so such a draw
// needs no depth buffer to come out right; drawn into a framebuffer of the
// back buffer's colour alone, Mesa's software rasterizer neither tests nor
// stores depth per pixel and takes a cheaper path for the colour (the mission
// list's overlay takes under a third of the work it did).  What such a draw
// would have written (depth 0 wherever it drew) is owed: it is written, by
// the same draws with the colour masked, only if a draw that tests depth
// comes before the next clear of the depth buffer, so the depth buffer reads
// the same as ever.  A see-through one (gfx_gl_batch.cpp) only owes.
#include <cstring>
#include <vector>

#include "platform/gfx_gl.h"

namespace {

struct OwedDraw {
  GfxState state;
  bool lines;
  int vertices;
  size_t offset;  // into OwedData
};
std::vector<OwedDraw> Owed;
std::vector<uint8_t> OwedData;
// Only while the batches are flushed; the back buffer with its depth is
// bound at every other time.
bool ColourOnlyBound = false;

void Bind(bool colourOnly) {
  if (colourOnly == ColourOnlyBound) return;
  glBindFramebuffer(GL_FRAMEBUFFER, colourOnly ? GfxGl.colourOnly : GfxGl.framebuffer);
  ColourOnlyBound = colourOnly;
}

}  // namespace

bool GfxGlDepthCannotFail(const GfxState& s, const uint8_t* vertices, int count) {
  if (s.format != GFX_VERTEX_SCREEN || !GfxGl.colourOnly) return false;
  if (!s.depthTest) return true;
  const int stride = GfxVertexStride(s.format);
  for (int i = 0; i < count; i++) {
    float z;
    memcpy(&z, vertices + static_cast<size_t>(i) * stride + 8, sizeof z);
    if (z != 0.0f) return false;
  }
  return true;
}

void GfxGlDrawDepthFree(const GfxState& s, bool lines, const uint8_t* vertices, int count,
                        bool colour) {
  if (colour) {
    Bind(true);
    // No depth buffer: the test is left off, as it could stop nothing.
    GfxState free = s;
    free.depthTest = false;
    GfxGlDrawStreamed(free, lines, vertices, count);
  }
  if (!s.depthTest || !s.depthWrite) return;
  if (Owed.capacity() == 0) {
    Owed.reserve(64);
    OwedData.reserve(64 << 10);
  }
  const size_t bytes = static_cast<size_t>(count) * GfxVertexStride(s.format);
  Owed.push_back({s, lines, count, OwedData.size()});
  OwedData.insert(OwedData.end(), vertices, vertices + bytes);
}

void GfxGlLeaveColourOnly() { Bind(false); }

void GfxGlPayOwedDepth() {
  Bind(false);
  if (Owed.empty()) return;
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  for (const OwedDraw& d : Owed)
    GfxGlDrawStreamed(d.state, d.lines, OwedData.data() + d.offset, d.vertices);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  GfxGlForgetOwedDepth();
}

void GfxGlForgetOwedDepth() {
  Owed.clear();
  OwedData.clear();
}
