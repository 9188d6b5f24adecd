// One 640 x 480 frame on the offscreen GL device: a 160-block map's worth of
// textured, fogged triangles in ten vertex buffers, 300 screen rectangles and
// 80 atlas text strings.  Reports milliseconds per frame (target on Mesa
// llvmpipe: under 8, a quarter of the 30 ms frame).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "core/game.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/overlay.h"
#include "render/render_frame.h"

namespace {

constexpr int Blocks = 160;
constexpr int Textures = 10;

struct Scene {
  GfxVertexBuffer buffers[Textures] = {};
  int triangles[Textures] = {};
  bool ready = false;
};

// A box's six faces as 12 triangles, clockwise from outside.
void AddBox(std::vector<GfxMapVertex>& out, float x0, float y0, float z0, float x1, float y1,
            float z1, uint32_t colour) {
  const float c[8][3] = {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1},
                         {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}};
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& f : faces) {
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order)
      out.push_back({c[f[k]][0], c[f[k]][1], c[f[k]][2], colour, uv[k][0] * 2, uv[k][1] * 2});
  }
}

Scene BuildScene() {
  Scene s;
  std::vector<GfxMapVertex> perTexture[Textures];
  // A 16 x 10 field of blocks around the eye: floors, walls and pillars.
  for (int i = 0; i < Blocks; i++) {
    float gx = static_cast<float>(i % 16) * 5.0f - 40.0f, gz = static_cast<float>(i / 16) * 7.0f;
    float h = (i % 3 == 0) ? 4.0f : 0.5f;
    uint32_t shade = 0xFF000000u | (0x60 + (i * 37) % 0x9F) * 0x010101u;
    AddBox(perTexture[i % Textures], gx, -0.5f, gz, gx + 4.5f, -0.5f + h, gz + 6.5f, shade);
  }
  for (int t = 0; t < Textures; t++) {
    std::vector<uint32_t> pixels(256 * 256);
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 256; x++)
        pixels[y * 256 + x] = ((x / 32 + y / 32 + t) & 1) ? 0xFFB0A090u : 0xFF605850u;
    TextureSlots[t] = GfxCreateTexture(256, 256, 4, pixels.data());
    int bytes = static_cast<int>(perTexture[t].size() * sizeof(GfxMapVertex));
    s.buffers[t] = GfxCreateVertexBuffer(bytes, GFX_VERTEX_MAP);
    void* dst = GfxLockVertexBuffer(s.buffers[t]);
    if (dst) std::copy(perTexture[t].begin(), perTexture[t].end(), static_cast<GfxMapVertex*>(dst));
    GfxUnlockVertexBuffer(s.buffers[t]);
    s.triangles[t] = static_cast<int>(perTexture[t].size() / 3);
  }
  std::vector<uint32_t> atlas(256 * 256, 0x80FFFFFFu);
  TextureSlots[30] = GfxCreateTexture(256, 256, 1, atlas.data());
  s.ready = true;
  return s;
}

void DrawFrame(const Scene& s, bool overlay) {
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF0F0F0Fu, 1.0f);
  GfxBeginScene();
  GfxSetFog(true);
  GfxSetFogColour(0xFF3C5A50u);
  GfxSetFogRange(5.0f, 70.0f);
  GfxSetTransform(GFX_PROJECTION,
                  MatrixPerspectiveFovLH(FrameFieldOfView(), 1.3333334f, 0.1f, 80.0f));
  GfxSetVertexFormat(GFX_VERTEX_MAP);
  SetViewFromCamera();
  GfxSetTransform(GFX_WORLD, MatrixIdentity());
  for (int t = 0; t < Textures; t++) {
    GfxSetTexture(0, TextureSlots[t]);
    GfxDrawBuffer(s.buffers[t], GFX_TRIANGLE_LIST, 0, s.triangles[t]);
  }
  GfxSetFog(false);
  GfxSetVertexFormat(GFX_VERTEX_SCREEN);
  for (int i = 0; overlay && i < 300; i++) {
    float x = static_cast<float>((i * 53) % 600), y = static_cast<float>((i * 29) % 440);
    DrawRect(x, y, x + 40, y + 12, 200, 100, 50, 60);
  }
  for (int i = 0; overlay && i < 80; i++)
    DrawText("AMMO 30/120", 30, static_cast<float>((i * 7) % 400),
             static_cast<float>((i * 37) % 450), 16, 20, 0xFFFFFFFFu);
  GfxEndScene();
  GfxPresent();
}

// Argument 1: the whole frame; 0: the 3-D part alone.
void BM_RenderFrame(benchmark::State& state) {
  bool overlay = state.range(0) != 0;
  OsUseHeadless();
  GfxUseOffscreenGl();
  GameState = Mission;
  if (!CreateDisplay()) {
    state.SkipWithError("no offscreen GL device");
    return;
  }
  Camera = {0.0f, 2.0f, -2.0f, 0.0f, -0.1f, 0.0f};
  Scene s = BuildScene();
  for (int i = 0; i < 5; i++) DrawFrame(s, overlay);  // warm up the driver's caches
  GfxFinish();
  for (auto _ : state) {
    DrawFrame(s, overlay);
    GfxFinish();  // the frame's pixels are done before the clock stops
  }
  state.SetLabel(GfxDeviceName());
  for (GfxVertexBuffer b : s.buffers) GfxReleaseVertexBuffer(b);
  if (overlay) GfxSaveBackBufferPng("render_bench.png");
  ReleaseDisplay();
}
BENCHMARK(BM_RenderFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
