/*
 * Opens one offscreen GL device for a whole test suite and returns it to a known state before each
 * test. SetUpTestSuite records success in the static ready_, and SetUp asserts on it, so no test
 * body runs without a device. A test then draws and calls Read, which copies the back buffer into
 * pixels_, where At looks colours up; At shows nothing drawn after the last Read.
 */
#include "gl_fixture.h"

#include <cstring>

#include "platform/image_mips.h"

bool GlPixels::ready_ = false;

void GlPixels::SetUpTestSuite() {
  OsUseHeadless();
  GfxUseOffscreenGl();
  GfxPresentParams params;
  // The && stops at the first failure: no device is asked for when GfxOpen fails.
  ready_ = GfxOpen() && GfxCreateDevice(GFX_DEVICE_HARDWARE, params);
}

void GlPixels::TearDownTestSuite() {
  GfxReleaseDevice();
  GfxClose();
  GfxUseGl();
  ready_ = false;
}

void GlPixels::SetUp() {
  // ASSERT leaves just this function. A derived SetUp goes on with its own lines, and gtest then
  // skips the test body.
  ASSERT_TRUE(ready_) << "no offscreen GL device";
  GfxSetTexture(0, nullptr);
  ScreenStates();
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
}

void GlPixels::ScreenStates() {
  GfxSetDepthTest(true);
  GfxSetDepthWrite(true);
  GfxSetCullMode(GFX_CULL_CCW);
  GfxSetLighting(false);
  GfxSetColourOp(GFX_OP_MODULATE);
  GfxSetAlphaOp(GFX_OP_MODULATE);
  GfxSetTextureFilter(GFX_FILTER_LINEAR, GFX_FILTER_LINEAR, GFX_FILTER_LINEAR);
  GfxSetBlendFunc(GFX_BLEND_SRC_ALPHA, GFX_BLEND_INV_SRC_ALPHA);
  GfxSetAlphaBlend(true);
  GfxSetAlphaFunc(GFX_CMP_GREATER, 1);
  GfxSetAlphaTest(false);
  GfxSetFog(false);
  GfxSetVertexFormat(GFX_VERTEX_SCREEN);
  for (int t = 0; t < 3; t++) GfxSetTransform(static_cast<GfxTransform>(t), MatrixIdentity());
}

void GlPixels::LookAlongZ() {
  GfxSetTransform(GFX_VIEW, MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
  GfxSetTransform(GFX_PROJECTION,
                  MatrixPerspectiveFovLH(65.0f * 0.017453289f, 1.3333334f, 0.1f, 80.0f));
}

std::vector<uint32_t> GlPixels::Level(GfxTexture t, int level) {
  int w = GfxTextureWidth(t), h = GfxTextureHeight(t);
  for (int i = 0; i < level; i++) {
    w = ImageHalfSide(w);
    h = ImageHalfSide(h);
  }
  // EXPECT below, not ASSERT: gtest's fatal assertions need a function returning void.
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  EXPECT_TRUE(GfxReadTextureLevel(t, level, out.data()));
  return out;
}

void AppendFace(std::vector<GfxMapVertex>& v, float x, float y, float z, float s, uint32_t colour) {
  const GfxMapVertex c[4] = {{x - s, y + s, z, colour, 0, 0},
                             {x + s, y + s, z, colour, 1, 0},
                             {x + s, y - s, z, colour, 1, 1},
                             {x - s, y - s, z, colour, 0, 1}};
  // Both triangles share the corner 0 to 2 diagonal, so a face adds six vertices.
  for (int k : {0, 1, 2, 0, 2, 3}) v.push_back(c[k]);
}

GfxVertexBuffer MapBuffer(const std::vector<GfxMapVertex>& v) {
  const int bytes = static_cast<int>(v.size() * sizeof(GfxMapVertex));
  GfxVertexBuffer b = GfxCreateVertexBuffer(bytes, GFX_VERTEX_MAP);
  if (!b) return nullptr;
  std::memcpy(GfxLockVertexBuffer(b), v.data(), static_cast<size_t>(bytes));
  GfxUnlockVertexBuffer(b);
  return b;
}

void Quad(float x1, float y1, float x2, float y2, uint32_t colour) {
  GfxScreenVertex v[4] = {{x2, y1, 0, 1, colour, 1, 0},
                          {x2, y2, 0, 1, colour, 1, 1},
                          {x1, y2, 0, 1, colour, 0, 1},
                          {x1, y1, 0, 1, colour, 0, 0}};
  GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
}

GfxTexture GlPixels::Solid(uint32_t argb) {
  uint32_t texels[4] = {argb, argb, argb, argb};
  return GfxCreateTexture(2, 2, 1, texels);
}

void GlPixels::Read() {
  // Refilled on each call, so At cannot return pixels of an earlier Read.
  pixels_.assign(640 * 480, 0);
  ASSERT_TRUE(GfxReadBackBuffer(pixels_.data()));
}
