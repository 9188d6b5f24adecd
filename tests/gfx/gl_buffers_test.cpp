// Vertex and index buffers on the GL device keep no copy once uploaded: a
// lock after that reads the device's contents back, and draws still check
// their ranges against the buffer's size.
#include <cstring>

#include "gl_fixture.h"

namespace {

using GlBuffers = GlPixels;

TEST_F(GlBuffers, LockAfterUploadReadsTheContentsBack) {
  GfxMapVertex v[3] = {{-1, -1, 5, 0xFF102030u, 0, 0}, {0, 1, 5, 0xFF405060u, 0.5f, 1}, {1, -1, 5, 0xFF708090u, 1, 0}};
  GfxVertexBuffer vb = GfxCreateVertexBuffer(sizeof v, GFX_VERTEX_MAP);
  GfxIndexBuffer ib = GfxCreateIndexBuffer(3);
  ASSERT_NE(vb, nullptr);
  ASSERT_NE(ib, nullptr);
  std::memcpy(GfxLockVertexBuffer(vb), v, sizeof v);
  GfxUnlockVertexBuffer(vb);
  const uint32_t order[3] = {2, 0, 1};
  std::memcpy(GfxLockIndexBuffer(ib), order, sizeof order);
  GfxUnlockIndexBuffer(ib);
  EXPECT_EQ(GfxVertexBufferBytes(vb), static_cast<int>(sizeof v));
  EXPECT_EQ(GfxIndexBufferCount(ib), 3);

  auto* back = static_cast<GfxMapVertex*>(GfxLockVertexBuffer(vb));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::memcmp(back, v, sizeof v), 0);
  back[1].colour = 0xFFFFFFFFu;  // a change made through a second lock stays
  GfxUnlockVertexBuffer(vb);
  back = static_cast<GfxMapVertex*>(GfxLockVertexBuffer(vb));
  EXPECT_EQ(back[1].colour, 0xFFFFFFFFu);
  EXPECT_EQ(back[2].x, 1.0f);
  GfxUnlockVertexBuffer(vb);
  const uint32_t* indices = GfxLockIndexBuffer(ib);
  EXPECT_EQ(std::memcmp(indices, order, sizeof order), 0);
  GfxUnlockIndexBuffer(ib);

  // The buffer draws, and a range past its end draws nothing.
  GfxSetVertexFormat(GFX_VERTEX_MAP);
  LookAlongZ();
  GfxSetCullMode(GFX_CULL_NONE);
  GfxDrawBuffer(vb, GFX_TRIANGLE_LIST, 0, 1);
  Read();
  EXPECT_NE(At(320, 240), 0xFF000000u);
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
  GfxDrawBuffer(vb, GFX_TRIANGLE_LIST, 1, 1);
  GfxDrawIndexed(vb, ib, GFX_TRIANGLE_LIST, 1, 1);
  Read();
  EXPECT_EQ(At(320, 240), 0xFF000000u);
  GfxReleaseIndexBuffer(ib);
  GfxReleaseVertexBuffer(vb);
}

}  // namespace
