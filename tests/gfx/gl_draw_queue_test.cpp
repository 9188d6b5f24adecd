// Opaque model draws are held back and grouped by texture: what shows through
// a translucent draw, a clear, a released texture and a read-back must all see
// them exactly where the game put them in the frame.
#include <vector>

#include "gl_fixture.h"

namespace {

class GlDrawQueue : public GlPixels {
 protected:
  void SetUp() override {
    GlPixels::SetUp();
    // The game's 3-D states: blending "over" stays on for the models.
    GfxSetVertexFormat(GFX_VERTEX_MESH);
    LookAlongZ();
    red_ = Solid(0xFFFF0000u);
    green_ = Solid(0xFF00FF00u);
    blue_ = Solid(0x800000FFu);  // half see-through
    vb_ = GfxCreateVertexBuffer(4 * sizeof(GfxMeshVertex), GFX_VERTEX_MESH);
    ib_ = GfxCreateIndexBuffer(6);
    GfxMeshVertex v[4] = {{-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};
    memcpy(GfxLockVertexBuffer(vb_), v, sizeof v);
    GfxUnlockVertexBuffer(vb_);
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    memcpy(GfxLockIndexBuffer(ib_), order, sizeof order);
    GfxUnlockIndexBuffer(ib_);
  }
  void TearDown() override {
    GfxSetTexture(0, nullptr);
    for (GfxTexture t : {red_, green_, blue_})
      if (t) GfxReleaseTexture(t);
    GfxReleaseVertexBuffer(vb_);
    GfxReleaseIndexBuffer(ib_);
  }
  // A square of half-size s at (x, y, z), facing the eye.
  void Square(GfxTexture t, float x, float y, float z, float s) {
    GfxSetTexture(0, t);
    GfxSetTransform(GFX_WORLD,
                    MatrixMultiply(MatrixScaling(s, s, 1), MatrixTranslation(x, y, z)));
    GfxDrawIndexed(vb_, ib_, GFX_TRIANGLE_LIST, 0, 2);
  }
  GfxTexture red_ = nullptr, green_ = nullptr, blue_ = nullptr;
  GfxVertexBuffer vb_ = nullptr;
  GfxIndexBuffer ib_ = nullptr;
};

TEST_F(GlDrawQueue, ATranslucentDrawSeesTheOpaqueOnesBeforeItAndHidesThoseAfter) {
  Square(red_, 0, 0, 10, 3);     // far, opaque
  Square(blue_, 0, 0, 8, 1);     // near, half see-through: over the red
  Square(green_, 1, 0, 9, 1.5f); // between: hidden where the blue is, over the red elsewhere
  Square(red_, -2, 1, 7, 0.3f);  // the same texture as the first again, nearest
  Read();
  uint32_t middle = At(320, 240);  // blue over red; the green behind the blue is not seen
  EXPECT_CHANNEL(Red(middle), 127);
  EXPECT_CHANNEL(Green(middle), 0);
  EXPECT_CHANNEL(Blue(middle), 128);
  EXPECT_EQ(At(320 + 80, 240), 0xFF00FF00u);  // green in front of the red
  EXPECT_EQ(At(320 - 80, 240 + 40), 0xFFFF0000u);
  EXPECT_EQ(At(320 - 108, 240 - 54), 0xFFFF0000u);  // the small near one
}

TEST_F(GlDrawQueue, HeldBackDrawsGoOutBeforeAClearOrARelease) {
  Square(green_, 0, 0, 10, 3);
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
  Read();
  EXPECT_EQ(At(320, 240), 0xFF000000u);  // drawn before the clear, so cleared away
  Square(red_, 0, 0, 10, 3);
  GfxSetTexture(0, nullptr);
  GfxReleaseTexture(red_);
  red_ = nullptr;
  Read();
  EXPECT_EQ(At(320, 240), 0xFFFF0000u);  // drawn with the texture it had
}

}  // namespace
