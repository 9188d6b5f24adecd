// Dropping back faces on the CPU must not change a pixel: the same model
// drawn with and without it, from outside, from across the near plane, from
// inside, mirrored, and under both cull modes.
#include <cmath>
#include <vector>

#include "gl_fixture.h"
#include "platform/gfx_gl.h"

namespace {

// Each case is drawn twice through Draw, once with the CPU cull off and once with it on, and the
// two read-backs are compared pixel by pixel. SetUp builds the texture and model that both passes
// share, so the switch is the only thing that differs between them.
class GlCullOnCpu : public GlPixels {
 protected:
  void SetUp() override {
    GlPixels::SetUp();
    std::vector<uint32_t> texels(8 * 8);
    // Adding the row number i / 8 shifts each row by one texel, giving a checkerboard instead of
    // stripes: texel 7 is odd and red, and texel 8 gives 8 + 1 = 9, red again at the start of the
    // next row.
    for (int i = 0; i < 64; i++) texels[i] = ((i + i / 8) % 2) ? 0xFFE03020u : 0xFF2060E0u;
    texture_ = GfxCreateTexture(8, 8, 0, texels.data());
    BuildModel();
  }
  void TearDown() override {
    // Draw leaves the switch as its last call set it, so it is turned back on here for whatever
    // runs next.
    GfxGlSetCullOnCpu(true);
    GfxSetTexture(0, nullptr);
    GfxReleaseTexture(texture_);
    GfxReleaseVertexBuffer(vertices_);
    GfxReleaseIndexBuffer(indices_);
  }

  // A sphere of radius 1 and, beside it, a wavy open sheet seen from both sides.
  void BuildModel() {
    std::vector<GfxMeshVertex> v;
    std::vector<uint32_t> idx;
    const int rings = 10, segments = 16;
    for (int i = 0; i <= rings; i++)
      for (int j = 0; j <= segments; j++) {
        // Both loops include their end value: column 16 repeats column 0's place with u = 1
        // instead of 0. At ring 0 the whole row falls on one point, so half of the triangles there
        // have no area.
        float a = 3.14159265f * i / rings, b = 6.2831853f * j / segments;
        v.push_back({std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b),
                     static_cast<float>(j) / segments, static_cast<float>(i) / rings});
      }
    for (int i = 0; i < rings; i++)
      for (int j = 0; j < segments; j++) {
        // A row holds 17 vertices, so d lies one ring below c: i = 1, j = 2 gives c = 19, d = 36
        // and the triangles 19, 20, 36 and 20, 37, 36.
        uint32_t c = i * (segments + 1) + j, d = c + segments + 1;
        idx.insert(idx.end(), {c, c + 1, d, c + 1, d + 1, d});
      }
    // The sheet's indices start after the sphere's 11 * 17 = 187 vertices.
    uint32_t base = static_cast<uint32_t>(v.size());
    for (int i = 0; i <= 8; i++)
      for (int j = 0; j <= 8; j++)
        v.push_back({2.0f + i * 0.25f, std::sin(i * 0.9f + j * 0.7f) * 0.4f, -1.0f + j * 0.25f,
                     i / 8.0f, j / 8.0f});
    for (int i = 0; i < 8; i++)
      for (int j = 0; j < 8; j++) {
        uint32_t c = base + i * 9 + j, d = c + 9;
        idx.insert(idx.end(), {c, c + 1, d, c + 1, d + 1, d});
      }
    vertices_ = GfxCreateVertexBuffer(static_cast<int>(v.size() * sizeof(GfxMeshVertex)),
                                      GFX_VERTEX_MESH);
    // Sized in indices, whereas the vertex buffer above is sized in bytes.
    indices_ = GfxCreateIndexBuffer(static_cast<int>(idx.size()));
    memcpy(GfxLockVertexBuffer(vertices_), v.data(), v.size() * sizeof(GfxMeshVertex));
    GfxUnlockVertexBuffer(vertices_);
    memcpy(GfxLockIndexBuffer(indices_), idx.data(), idx.size() * 4);
    GfxUnlockIndexBuffer(indices_);
    triangles_ = static_cast<int>(idx.size() / 3);
  }

  std::vector<uint32_t> Draw(bool onCpu, const Vector3& eye, const Matrix& world, GfxCull cull) {
    GfxGlSetCullOnCpu(onCpu);
    GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
    GfxSetAlphaBlend(false);
    GfxSetCullMode(cull);
    GfxSetTexture(0, texture_);
    GfxSetTransform(GFX_VIEW, MatrixLookAtLH(eye, {1.0f, 0, 0}, {0, 1, 0}));
    GfxSetTransform(GFX_PROJECTION,
                    MatrixPerspectiveFovLH(65.0f * 0.017453289f, 1.3333334f, 0.1f, 80.0f));
    GfxSetTransform(GFX_WORLD, world);
    GfxDrawIndexed(vertices_, indices_, GFX_TRIANGLE_LIST, 0, triangles_);
    std::vector<uint32_t> px(640 * 480);
    // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(GfxReadBackBuffer(px.data()));
    return px;
  }

  GfxTexture texture_ = nullptr;
  GfxVertexBuffer vertices_ = nullptr;
  GfxIndexBuffer indices_ = nullptr;
  int triangles_ = 0;
};

TEST_F(GlCullOnCpu, SamePixelsAsTheRasterizerAlone) {
  struct Case {
    const char* what;
    Vector3 eye;
    Matrix world;
    GfxCull cull;
  };
  const Case cases[] = {
      {"outside", {-3, 1.5f, -4}, MatrixIdentity(), GFX_CULL_CCW},
      {"the other cull mode", {-3, 1.5f, -4}, MatrixIdentity(), GFX_CULL_CW},
      {"the sphere across the near plane", {-1.05f, 0.1f, 0}, MatrixIdentity(), GFX_CULL_CCW},
      {"inside the sphere", {0.2f, 0.1f, -0.3f}, MatrixIdentity(), GFX_CULL_CW},
      {"mirrored", {-3, 1.5f, -4}, MatrixScaling(-1, 1, 1), GFX_CULL_CCW},
      {"turned and moved", {-2, -2, -3},
       MatrixMultiply(MatrixRotationYawPitchRoll(0.7f, -0.4f, 1.1f), MatrixTranslation(0.5f, 0, 1)),
       GFX_CULL_CCW},
      {"the sheet from below", {3, -3, 0.5f}, MatrixIdentity(), GFX_CULL_CCW},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> alone = Draw(false, c.eye, c.world, c.cull);
    std::vector<uint32_t> culled = Draw(true, c.eye, c.world, c.cull);
    int lit = 0, differ = 0;
    for (size_t i = 0; i < alone.size(); i++) {
      lit += alone[i] != 0xFF000000u;
      differ += alone[i] != culled[i];
    }
    // Two empty pictures would also match, so this keeps the comparison below from passing on
    // nothing.
    EXPECT_GT(lit, 500) << c.what;  // the model is in view
    EXPECT_EQ(differ, 0) << c.what;
  }
}

}  // namespace
