// 3-D drawing on the offscreen GL device: the left-handed projection, fog
// on view depth, depth testing, culling and the three vertex formats.
#include "gl_fixture.h"

namespace {

class GlWorld : public GlPixels {
 protected:
  void SetUp() override {
    GlPixels::SetUp();
    GfxSetVertexFormat(GFX_VERTEX_MAP);
    LookAlongZ();
    GfxSetFogColour(0xFFFF0000u);
    GfxSetFogRange(5.0f, 70.0f);
  }
  // A square of half-size s at depth z centred on (x, y), clockwise as seen from the eye.
  static void Square(float x, float y, float z, float s, uint32_t colour, bool reversed = false) {
    GfxMapVertex v[4] = {{x - s, y + s, z, colour, 0, 0},
                         {x + s, y + s, z, colour, 1, 0},
                         {x + s, y - s, z, colour, 1, 1},
                         {x - s, y - s, z, colour, 0, 1}};
    if (reversed) {
      std::swap(v[1], v[3]);
    }
    GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
  }
};

TEST_F(GlWorld, LeftHandedViewPutsPlusXRightAndPlusYUp) {
  Square(3, 0, 10, 0.5f, 0xFF00FF00u);
  Square(0, 3, 10, 0.5f, 0xFF0000FFu);
  Read();
  // Focal length 240 / tan(32.5 deg) = 376.7 pixels; 3 units at depth 10 are 113 pixels.
  EXPECT_EQ(At(320 + 113, 240), 0xFF00FF00u);
  EXPECT_EQ(At(320, 240 - 113), 0xFF0000FFu);
  EXPECT_EQ(At(320 - 113, 240), 0xFF000000u);
}

TEST_F(GlWorld, LinearFogFollowsViewDepth) {
  GfxSetFog(true);
  struct Case {
    float depth;
    int green;  // white surface, red fog
  };
  const Case cases[] = {{4.0f, 255}, {5.0f, 255}, {37.5f, 128}, {70.0f, 0}, {75.0f, 0}};
  for (const Case& c : cases) {
    GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
    Square(0, 0, c.depth, c.depth * 0.1f, 0xFFFFFFFFu);
    Read();
    SCOPED_TRACE(c.depth);
    EXPECT_CHANNEL(Red(At(320, 240)), 255);
    EXPECT_CHANNEL(Green(At(320, 240)), c.green);
    EXPECT_CHANNEL(Blue(At(320, 240)), c.green);
  }
  // Fog never touches screen vertices.
  GfxSetVertexFormat(GFX_VERTEX_SCREEN);
  GfxScreenVertex s[3] = {{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
                          {100, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
                          {0, 100, 0, 1, 0xFFFFFFFFu, 0, 0}};
  GfxDrawUp(GFX_TRIANGLE_LIST, 1, s);
  Read();
  EXPECT_EQ(At(10, 10), 0xFFFFFFFFu);
}

TEST_F(GlWorld, DepthTestHidesFartherSurfaces) {
  Square(0, 0, 10, 2, 0xFFFF0000u);
  Square(0, 0, 20, 8, 0xFF0000FFu);  // behind, bigger: shows only around the red one
  Read();
  EXPECT_EQ(At(320, 240), 0xFFFF0000u);
  EXPECT_EQ(At(320 + 100, 240), 0xFF0000FFu);
  // Beyond the far plane nothing is drawn.
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
  Square(0, 5, 85, 20, 0xFFFFFFFFu);
  Read();
  EXPECT_EQ(At(320, 100), 0xFF000000u);
}

TEST_F(GlWorld, CounterClockwiseFacesAreCulled) {
  Square(-2, 0, 10, 1, 0xFFFFFFFFu);
  Square(2, 0, 10, 1, 0xFFFFFFFFu, true);
  Read();
  EXPECT_EQ(At(320 - 75, 240), 0xFFFFFFFFu);
  EXPECT_EQ(At(320 + 75, 240), 0xFF000000u);
}

TEST_F(GlWorld, WorldMatrixAndMeshFormat) {
  // A position + uv mesh is white times the texture.
  const uint32_t texel = 0xFF4080C0u;
  GfxTexture t = GfxCreateTexture(1, 1, 0, &texel);
  ASSERT_NE(t, nullptr);
  GfxSetTexture(0, t);
  GfxSetVertexFormat(GFX_VERTEX_MESH);
  GfxMeshVertex v[4] = {{-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};
  GfxSetTransform(GFX_WORLD, MatrixTranslation(0, 0, 10));
  GfxDrawUp(GFX_TRIANGLE_FAN, 2, v);
  Read();
  EXPECT_EQ(At(320, 240), 0xFF4080C0u);
  GfxSetTexture(0, nullptr);
  GfxReleaseTexture(t);
}

TEST_F(GlWorld, VertexAndIndexBuffersDraw) {
  GfxVertexBuffer vb = GfxCreateVertexBuffer(4 * sizeof(GfxMapVertex), GFX_VERTEX_MAP);
  GfxIndexBuffer ib = GfxCreateIndexBuffer(6);
  ASSERT_NE(vb, nullptr);
  ASSERT_NE(ib, nullptr);
  auto* v = static_cast<GfxMapVertex*>(GfxLockVertexBuffer(vb));
  v[0] = {-1, 1, 10, 0xFF00FFFFu, 0, 0};
  v[1] = {1, 1, 10, 0xFF00FFFFu, 1, 0};
  v[2] = {1, -1, 10, 0xFF00FFFFu, 1, 1};
  v[3] = {-1, -1, 10, 0xFF00FFFFu, 0, 1};
  GfxUnlockVertexBuffer(vb);
  uint32_t* i = GfxLockIndexBuffer(ib);
  const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  for (int k = 0; k < 6; k++) i[k] = order[k];
  GfxUnlockIndexBuffer(ib);
  GfxDrawIndexed(vb, ib, GFX_TRIANGLE_LIST, 0, 2);
  Read();
  EXPECT_EQ(At(320, 240), 0xFF00FFFFu);
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
  GfxDrawBuffer(vb, GFX_TRIANGLE_FAN, 0, 2);
  GfxDrawBuffer(vb, GFX_TRIANGLE_FAN, 1, 2);  // runs past the end: nothing
  Read();
  EXPECT_EQ(At(320, 240), 0xFF00FFFFu);
  GfxReleaseIndexBuffer(ib);
  GfxReleaseVertexBuffer(vb);
}

}  // namespace
