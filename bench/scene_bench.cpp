// Cost of the 3-D pass on the offscreen GL device: a mission frame with 96
// characters (four meshes each), 200 weapons on the ground and 220 effect
// sprites, and BM_TriangleFloor, the same triangles drawn the cheapest way.  Run from the staged tree to draw the generated models and
// pictures (SELKHAR_MESH_DETAIL_PIXELS sets how far a far copy may stray);
// elsewhere the models are stand-ins of about the same size (432
// triangles a mesh) with made-up pictures.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/input.h"
#include "combat/decals.h"
#include "combat/effects.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "core/config.h"
#include "core/game.h"
#include "core/input_state.h"
#include "data/mesh_slots.h"
#include "data/texture_slots.h"
#include "platform/gfx.h"
#include "platform/gfx_recording.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/hud.h"
#include "render/meshes.h"
#include "render/render_frame.h"
#include "render/scene3d.h"
#include "render/skins.h"
#include "tests/xmesh/xfixtures.h"
#include "world/articles.h"
#include "world/population.h"

namespace {


// A box whose faces are split n x n, clockwise from outside.
std::string StandIn(float w, float h, float d, int n) {
  xfix::MeshSpec m;
  const float axes[6][9] = {
      {1, 0, 0, 0, 1, 0, 0, 0, -1}, {-1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 1, 0, 1, 0, -1, 0, 0},
      {0, 0, -1, 0, 1, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 1, 0},  {1, 0, 0, 0, 0, -1, 0, -1, 0}};
  for (const auto& a : axes) {
    uint32_t base = static_cast<uint32_t>(m.positions.size() / 3);
    for (int j = 0; j <= n; j++)
      for (int i = 0; i <= n; i++) {
        float s = 2.0f * i / n - 1, t = 1 - 2.0f * j / n;
        float p[3];
        for (int k = 0; k < 3; k++) p[k] = a[k] * s + a[3 + k] * t + a[6 + k];
        m.positions.insert(m.positions.end(), {p[0] * w, p[1] * h + h, p[2] * d});
        m.uvs.insert(m.uvs.end(), {static_cast<float>(i) / n, static_cast<float>(j) / n});
      }
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++) {
        uint32_t c = base + j * (n + 1) + i;
        m.faces.push_back({c, c + 1, c + n + 2, c + n + 1});
      }
  }
  m.materials = 1;
  m.faceMaterials = {0};
  return xfix::TextFile(xfix::TextMesh(m));
}

bool Staged() {
  struct stat st;
  return stat("./data/model/up0.x", &st) == 0;
}

bool StageMeshes() {
  if (Staged()) {
    LoadFixedMeshes();
    return true;
  }
  char pattern[] = "/tmp/selkhar-scene-bench-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  std::string dir = pattern;
  for (int k = 0; k < MeshSlotCount; k++) {
    if (!MeshSlotFiles[k]) continue;
    std::string path = dir + "/" + (MeshSlotFiles[k] + 2);
    for (size_t i = 1; i < path.size(); i++)
      if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    xfix::WriteFile(path, StandIn(0.25f, 0.45f, 0.2f, 6));
  }
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd) || chdir(dir.c_str()) != 0) return false;
  LoadFixedMeshes();
  bool back = chdir(cwd) == 0;
  std::string cmd = "rm -rf '" + dir + "'";
  return system(cmd.c_str()) == 0 && back;
}

bool OpenDevice() {
  static int state = 0;  // 0 not tried, 1 ready, 2 failed
  if (state) return state == 1;
  state = 2;
  OsUseHeadless();
  GfxUseOffscreenGl();
  if (!GfxOpen() || !GfxCreateDevice(GFX_DEVICE_HARDWARE, GfxPresentParams{})) return false;
  if (!StageMeshes()) return false;
  if (Staged()) {
    // The game's own pictures, and the first ten skins in the skin slots.
    for (int t = 0; t < TextureSlotCount; t++)
      if (TextureSlotFiles[t]) LoadTextureSlot(t, TextureSlotFiles[t], 0);
    for (int s = 0; s < SkinSlotCount; s++) {
      std::string path = std::string("./data/model/") + SkinFileNames[s] + ".bmp";
      LoadTextureSlot(FirstSkinSlot + s, path.c_str(), 2);
    }
    state = 1;
    return true;
  }
  std::vector<uint32_t> px(64 * 64);
  for (int t = 0; t < TextureSlotCount; t++) {
    // Opaque pictures; the sprite textures fade out towards their edges.
    bool sprite = t >= 12 && t <= 15;
    for (size_t i = 0; i < px.size(); i++) {
      uint32_t alpha = sprite ? static_cast<uint32_t>((i % 64) * 4) : 255u;
      px[i] = (alpha << 24) | ((t * 0x0A0B0Cu + i * 0x010203u) & 0xFFFFFFu);
    }
    TextureSlots[t] = GfxCreateTexture(64, 64, 0, px.data());
  }
  state = 1;
  return true;
}

void FillScene() {
  // How far a far copy may stray, in pixels, to compare choices of it.
  if (const char* px = getenv("SELKHAR_MESH_DETAIL_PIXELS")) MeshDetailPixels = strtof(px, nullptr);
  for (int i = 0; i < MaxHumans; i++) {
    Human& h = Humans[i];
    h = Human{};
    h.state = 2;
    h.type = static_cast<int8_t>(i % HumanTypeCount);
    h.weapon[0] = h.weapon[1] = static_cast<int8_t>(1 + i % 12);
    h.slot = 1;
    h.x = (i % 12 - 5.5f) * 1.5f;
    h.z = 3 + (i / 12) * 2.0f;
    h.yaw = h.legYaw = i * 0.4f;
    h.animFrame = static_cast<int8_t>(i % LegFrameCount);
  }
  for (uint8_t& s : SkinTextureMap) s = SkinNotLoaded;
  for (int s = 0; s < SkinSlotCount; s++) SkinTextureMap[s] = static_cast<uint8_t>(FirstSkinSlot + s);
  for (int i = 0; i < MaxPickups; i++) {
    Pickup& p = Pickups[i];
    p = Pickup{};
    p.weapon = static_cast<int8_t>(1 + i % 12);
    p.x = (i % 20 - 9.5f) * 0.8f;
    p.y = 0.05f;
    p.z = 2 + (i / 20) * 1.6f;
    p.yaw = i * 0.3f;
  }
  ClearArticles();
  ClearDecals();
  ClearEffects();
  for (int i = 0; i < MaxEffects; i++)
    SpawnEffect({.x = (i % 22 - 10.5f) * 0.6f, .y = 0.5f + (i % 5) * 0.4f, .z = 2 + (i / 22) * 1.5f,
                 .rotation = i * 0.1f, .size = 0.3f, .darkness = 0, .opacity = 160, .vx = 0,
                 .vy = 0, .vz = 0, .fall = 0, .spin = 0, .growth = 0, .darknessChange = 0,
                 .opacityChange = 0, .life = 255, .texture = static_cast<uint8_t>(12 + i % 4)});
  GameState = Mission;
  SkyIndex = 0;
  PlayerIndex = -1;
  FirstPersonView = 0;
  ConfigData.ParticleEffects = 1;
  Camera = {0, 1.7f, -1, 0, -0.15f, 0};
}

// Triangles of the characters and weapons on the ground, before culling.
int SceneTriangles() {
  auto tris = [](int slot) {
    return slot >= 0 && slot < MeshSlotCount ? MeshSlots[slot].triangleCount : 0;
  };
  int n = 0;
  for (int i = 0; i < MaxHumans; i++) {
    const Human& h = Humans[i];
    const WeaponSpec& w = WeaponTable[ValidWeapon(h.weapon[h.slot & 1])];
    n += tris(HumanTypeTable[h.type].upperModel) + tris(LegModelForFrame[h.animFrame]) +
         tris(w.armsModel) + tris(w.model);
  }
  for (const Pickup& p : Pickups) n += tris(WeaponTable[ValidWeapon(p.weapon)].model);
  return n;
}

// One mission frame as the game draws it, without the overlay, waiting for
// the device to finish.
void Frame(void (*draw)() = DrawScene3D) {
  SetFixedRenderStates();
  BeginSceneFrame(65.0f * 0.017453289f);
  draw();
  GfxEndScene();
  GfxFinish();
}

// Pictures to compare model changes by (SELKHAR_SCENE_BENCH_PICTURES=DIR): one
// character close (2.5 units, at eye height), where far copies begin (10)
// and far (25 units), and every
// weapon as the HUD shows it.
void SavePictures(const char* dir) {
  FillScene();
  for (int i = 1; i < MaxHumans; i++) Humans[i].state = 0;
  for (Pickup& p : Pickups) p.weapon = 0;
  ClearEffects();
  Human& h = Humans[0];
  h.type = 8;
  h.weapon[0] = h.weapon[1] = 9;
  h.animFrame = 3;
  h.x = 0;
  h.yaw = h.legYaw = 2.6f;
  const float distances[] = {2.5f, 10, 25};
  for (float d : distances) {
    h.z = Camera.z + d;
    Frame();
    GfxSaveBackBufferPng((std::string(dir) + "/character-" + std::to_string(int(d * 10)) + ".png").c_str());
  }
  h.state = 0;
  PlayerIndex = 0;
  HudMode = 0;
  for (int w = 1; w < WeaponCount; w++) {
    h.weapon[0] = h.weapon[1] = static_cast<int8_t>(w);
    h.slot = 0;
    Frame([] { DrawWeaponPictures(); });
    GfxSaveBackBufferPng((std::string(dir) + "/weapon-" + std::to_string(w) + ".png").c_str());
  }
  PlayerIndex = -1;
}

// The mission frame drawn once on the recording device, to read back what it
// sends; the offscreen GL device is current again afterwards.
void RecordSceneFrame() {
  GfxUseRecording();
  GfxRecordingClear();
  SetFixedRenderStates();
  BeginSceneFrame(65.0f * 0.017453289f);
  DrawScene3D();
  GfxEndScene();
  GfxUseOffscreenGl();
}

void BM_MissionFrame(benchmark::State& state) {
  if (!OpenDevice()) {
    state.SkipWithError("no offscreen GL device");
    return;
  }
  if (const char* dir = getenv("SELKHAR_SCENE_BENCH_PICTURES")) SavePictures(dir);
  FillScene();
  Frame();
  if (const char* png = getenv("SELKHAR_SCENE_BENCH_PNG")) GfxSaveBackBufferPng(png);
  for (auto _ : state) Frame();
  state.counters["meshes"] = MaxHumans * 4 + MaxPickups;
  state.counters["triangles"] = SceneTriangles();
  // What the frame sends once far models are drawn from their coarser copies
  // and those out of view are left out.
  RecordSceneFrame();
  int draws = 0, sent = 0, textures = GfxRecordingCount("SetTexture");
  for (const GfxRecordedDraw& d : GfxRecordingDraws()) draws++, sent += d.primitiveCount;
  GfxRecordingClear();
  state.counters["draws"] = draws;
  state.counters["sent"] = sent;
  state.counters["texture_binds"] = textures;
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The mission frame's triangles as the recording device sees them, each
// taken to the screen as the device would (culled, behind the eye dropped)
// and given white or its own colour: what the frame asks of the rasterizer.
std::vector<GfxScreenVertex> ScreenTriangles() {
  std::vector<GfxScreenVertex> out;
  RecordSceneFrame();
  for (const GfxRecordedDraw& d : GfxRecordingDraws()) {
    if (d.type == GFX_LINE_LIST || d.type == GFX_LINE_STRIP) continue;
    const Matrix m = MatrixMultiply(MatrixMultiply(d.world, d.view), d.projection);
    std::vector<GfxScreenVertex> v(static_cast<size_t>(d.vertexCount()));
    for (int i = 0; i < d.vertexCount(); i++) {
      if (d.format == GFX_VERTEX_SCREEN) {
        v[i] = d.screen(i);
        continue;
      }
      float p[3], u, t;
      uint32_t colour = 0xFFFFFFFFu;
      if (d.format == GFX_VERTEX_MAP) {
        const GfxMapVertex& a = d.map(i);
        p[0] = a.x, p[1] = a.y, p[2] = a.z, u = a.u, t = a.v, colour = a.colour;
      } else {
        const GfxMeshVertex& a = d.mesh(i);
        p[0] = a.x, p[1] = a.y, p[2] = a.z, u = a.u, t = a.v;
      }
      float c[4];
      for (int k = 0; k < 4; k++)
        c[k] = p[0] * m.m[0][k] + p[1] * m.m[1][k] + p[2] * m.m[2][k] + m.m[3][k];
      const float w = c[3] > 1e-4f ? c[3] : -1.0f;  // behind the eye: marked
      v[i] = {(c[0] / w + 1.0f) * 320.0f, (1.0f - c[1] / w) * 240.0f, c[2] / w, 1.0f / w,
              colour, u, t};
    }
    auto emit = [&](int a, int b, int c) {
      const GfxScreenVertex* t[3] = {&v[a], &v[b], &v[c]};
      if (t[0]->rhw < 0 || t[1]->rhw < 0 || t[2]->rhw < 0) return;
      const float area = (t[1]->x - t[0]->x) * (t[2]->y - t[0]->y) -
                         (t[2]->x - t[0]->x) * (t[1]->y - t[0]->y);
      // On screen, y down, a positive area turns clockwise.
      if ((d.cull == GFX_CULL_CCW && area < 0) || (d.cull == GFX_CULL_CW && area > 0)) return;
      for (const GfxScreenVertex* x : t) out.push_back(*x);
    };
    const int n = d.vertexCount();
    for (int i = 0; i + 2 < n;) {
      switch (d.type) {
        case GFX_TRIANGLE_LIST: emit(i, i + 1, i + 2), i += 3; break;
        case GFX_TRIANGLE_FAN: emit(0, i + 1, i + 2), i++; break;
        default: i % 2 ? emit(i + 1, i, i + 2) : emit(i, i + 1, i + 2), i++; break;
      }
    }
  }
  GfxRecordingClear();
  return out;
}

// The floor of that work on this rasterizer: the same triangles already on
// the screen, in one static buffer, one texture, one draw, no blending.
void BM_TriangleFloor(benchmark::State& state) {
  if (!OpenDevice()) {
    state.SkipWithError("no offscreen GL device");
    return;
  }
  FillScene();
  const std::vector<GfxScreenVertex> tris = ScreenTriangles();
  const int bytes = static_cast<int>(tris.size() * sizeof(GfxScreenVertex));
  GfxVertexBuffer buffer = GfxCreateVertexBuffer(bytes, GFX_VERTEX_SCREEN);
  if (!buffer || tris.empty()) {
    state.SkipWithError("no triangles or no buffer");
    return;
  }
  std::memcpy(GfxLockVertexBuffer(buffer), tris.data(), static_cast<size_t>(bytes));
  GfxUnlockVertexBuffer(buffer);
  auto draw = [&] {
    GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f);
    GfxBeginScene();
    GfxSetVertexFormat(GFX_VERTEX_SCREEN);
    GfxSetTexture(0, TextureSlots[FirstSkinSlot]);
    GfxSetAlphaBlend(false);
    GfxSetAlphaTest(false);
    GfxSetFog(false);
    GfxSetCullMode(GFX_CULL_NONE);
    GfxSetDepthTest(true);
    GfxSetDepthWrite(true);
    GfxDrawBuffer(buffer, GFX_TRIANGLE_LIST, 0, static_cast<int>(tris.size() / 3));
    GfxEndScene();
    GfxFinish();
  };
  draw();
  if (const char* png = getenv("SELKHAR_FLOOR_BENCH_PNG")) GfxSaveBackBufferPng(png);
  for (auto _ : state) draw();
  state.counters["triangles"] = static_cast<double>(tris.size() / 3);
  GfxReleaseVertexBuffer(buffer);
}
BENCHMARK(BM_TriangleFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Start-up: every fixed model loaded, with its far copies built.
void BM_LoadFixedMeshes(benchmark::State& state) {
  if (!OpenDevice()) {
    state.SkipWithError("no offscreen GL device");
    return;
  }
  for (auto _ : state) StageMeshes();
}
BENCHMARK(BM_LoadFixedMeshes)->Unit(benchmark::kMillisecond);

void BM_SortEffects(benchmark::State& state) {
  FillScene();
  for (auto _ : state) {
    SortEffects();
    benchmark::DoNotOptimize(EffectDrawList);
  }
}
BENCHMARK(BM_SortEffects)->Unit(benchmark::kMicrosecond);

// The same frame one piece at a time.
void BM_FramePiece(benchmark::State& state, void (*draw)()) {
  if (!OpenDevice()) {
    state.SkipWithError("no offscreen GL device");
    return;
  }
  FillScene();
  for (auto _ : state) Frame(draw);
}
void Characters() { DrawCharacters(); }
void Pickups() { DrawPickups(); }
void Effects() {
  SortEffects();
  DrawEffects();
}
void ClearOnly() {}
BENCHMARK_CAPTURE(BM_FramePiece, characters, Characters)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FramePiece, pickups, Pickups)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FramePiece, effects, Effects)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FramePiece, clear_only, ClearOnly)->Unit(benchmark::kMillisecond);

}  // namespace
