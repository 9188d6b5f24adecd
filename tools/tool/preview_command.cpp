// selkhar-tool preview: pictures of the content for looking at it.  Every
// mesh slot is drawn turning (four views in a strip) with the texture the
// game gives it, through the offscreen GL device, and every texture goes
// on a contact sheet.  Run from (or point --data at) the staged tree.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "combat/human.h"
#include "data/mesh_slots.h"
#include "data/texture_slots.h"
#include "platform/gfx.h"
#include "platform/image.h"
#include "platform/maths.h"
#include "platform/os.h"
#include "platform/xmesh.h"
#include "render/device.h"
#include "render/meshes.h"
#include "render/skins.h"
#include "tools/tool/commands.h"
#include "world/articles.h"
#include "world/population.h"

namespace {

// These are texture slots. The same numbers 20 and 35 in IsBody are mesh slots and have nothing to
// do with them.
constexpr int kSkinSlot = 20, kSkySlot = 35;
// Downscale halves the frame in both directions, so the back buffer must be at least 640 by 480,
// twice a tile each way.
constexpr int kTile = 320, kTileH = 240;

// The defaults are what a slot gets when no rule in LookOf claims it.
struct SlotLook {
  int texture = -1;
  float scale = 1;
  bool turned = false;  // drawn with yaw + pi like characters and weapons
};

// Takes mesh slot numbers. The slots listed here are drawn with the soldier skin at character
// scale.
bool IsBody(int slot) {
  static const int body[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 18, 19, 20, 27, 31, 33, 35, 36, 38};
  for (int b : body)
    if (b == slot) return true;
  return slot >= 47 && slot <= 56;
}

// The first match wins: bodies, then bullet and sky, then weapons, then articles. A model shared
// by several weapons takes the texture and scale of the first row that uses it. Weapon scales are
// held in hundredths, so a modelScale of 90 draws at 0.9.
SlotLook LookOf(int slot) {
  SlotLook l;
  if (IsBody(slot)) return {kSkinSlot, 0.9f, true};
  if (slot == BulletMesh) return {18, 0.1f, true};
  if (slot == SkyMesh) return {kSkySlot, 20, false};
  for (int w = 1; w < WeaponCount; w++)
    if (WeaponTable[w].model == slot) return {WeaponTable[w].texture, WeaponTable[w].modelScale * 0.01f, true};
  // The loop stops before AddonArticleKind, so a model used only from that row on keeps the
  // default look.
  for (int k = 0; k < AddonArticleKind; k++)
    if (ArticleKind[k].model == slot) return {ArticleKind[k].texture, 0.5f, false};
  return l;
}

// The file a slot's shape comes from (a blended pose: its first key pose).
const char* ShapeFile(int slot) {
  if (MeshSlotFiles[slot]) return MeshSlotFiles[slot];
  for (int b = 0; b < MeshBlendCount; b++)
    if (MeshBlends[b].output == slot) return MeshSlotFiles[MeshBlends[b].first];
  return nullptr;
}

// Each target pixel is the average of a 2 by 2 block, taken for each channel. Values 10, 20, 30
// and 41 sum to 101 and give 25. `dstW` is the full width of the target in pixels, not of the
// tile, while `ox` and `oy` place the tile in it.
void Downscale(const std::vector<uint32_t>& src, std::vector<uint32_t>& dst, int dstW, int ox, int oy) {
  for (int y = 0; y < kTileH; y++)
    for (int x = 0; x < kTile; x++) {
      unsigned sum[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; k++) {
        // k runs through the block: k / 2 picks the row and k % 2 the column.
        uint32_t c = src[size_t(2 * y + k / 2) * GfxBackBufferWidth + size_t(2 * x + k % 2)];
        for (int ch = 0; ch < 4; ch++) sum[ch] += (c >> (ch * 8)) & 255;
      }
      uint32_t out = 0;
      for (int ch = 0; ch < 4; ch++) out |= ((sum[ch] / 4) & 255) << (ch * 8);
      // Alpha is forced to opaque, so whatever the frame holds there does not make the PNG
      // see-through.
      dst[size_t(oy + y) * dstW + size_t(ox + x)] = out | 0xFF000000u;
    }
}

// Draws one slot's strip and also fills its cell on the shared sheet. False means that no shape
// could be loaded, the frame could not be read back or the PNG was not written; the caller then
// does not count the slot as drawn.
bool RenderSlot(int slot, int views, const std::string& out, std::vector<uint32_t>& sheet, int sheetW, int cell) {
  const char* file = ShapeFile(slot);
  XMeshData shape;
  if (!file || !XMeshLoadFile(file, &shape) || shape.vertices.empty()) return false;
  SlotLook look = LookOf(slot);
  // The box starts inside out, so the first vertex sets both ends of every axis.
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (const XMeshVertex& v : shape.vertices) {
    const float p[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; k++) {
      lo[k] = std::min(lo[k], p[k] * look.scale);
      hi[k] = std::max(hi[k], p[k] * look.scale);
    }
  }
  Vector3 centre{(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  // Half the diagonal of the scaled box, which is the radius of a sphere around it. The camera
  // distance below is worked out from this.
  float radius = 0.5f * std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                  (hi[2] - lo[2]) * (hi[2] - lo[2]));
  std::vector<uint32_t> frame(size_t(GfxBackBufferWidth) * GfxBackBufferHeight);
  std::vector<uint32_t> strip(size_t(kTile) * views * kTileH);
  for (int v = 0; v < views; v++) {
    // The views share one full turn equally. Four views give yaws of about 0.5, 2.07, 3.64 and
    // 5.21.
    float yaw = 6.2831853f * float(v) / float(views) + 0.5f;
    GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF4A5058u, 1.0f);
    GfxBeginScene();
    GfxSetFog(false);
    GfxSetVertexFormat(GFX_VERTEX_MESH);
    GfxSetTransform(GFX_PROJECTION, MatrixPerspectiveFovLH(0.7f, 4.0f / 3.0f, 0.05f, 100.0f));
    // The sky is seen from within: the eye stays at the origin and looks round by yaw, where other
    // meshes turn before a fixed camera. Its own projection replaces the one set just above.
    if (slot == SkyMesh) {
      Vector3 eye{0, 0, 0}, at{std::sin(yaw), 0.3f, std::cos(yaw)}, up{0, 1, 0};
      GfxSetTransform(GFX_PROJECTION, MatrixPerspectiveFovLH(1.1345f, 4.0f / 3.0f, 0.1f, 80.0f));
      GfxSetTransform(GFX_VIEW, MatrixLookAtLH(eye, at, up));
      DrawMesh(0, 0, 0, 0, 0, 0, look.scale, look.texture, slot);
    } else {
      // 0.35 is half the 0.7 field of view, so the division gives the distance at which the radius
      // fills half the picture's height. A tenth is added as margin, plus 0.05: a radius of 1
      // gives about 3.06.
      float d = radius / std::tan(0.35f) * 1.1f + 0.05f;
      // The three offsets form a direction of length close to 1, so the eye stands about `d` away
      // from the centre.
      Vector3 eye{centre.x - 0.35f * d, centre.y + 0.35f * d, centre.z - d * 0.87f}, up{0, 1, 0};
      GfxSetTransform(GFX_VIEW, MatrixLookAtLH(eye, centre, up));
      DrawMesh(0, 0, 0, 0, yaw + (look.turned ? 3.141592f : 0.0f), 0, look.scale, look.texture, slot);
    }
    GfxEndScene();
    if (!GfxReadBackBuffer(frame.data())) return false;
    Downscale(frame, strip, kTile * views, v * kTile, 0);
    if (v == 0) {
      // A half-size copy on the sheet of every slot.
      int sx = (cell % 8) * (kTile / 2), sy = (cell / 8) * (kTileH / 2);
      for (int y = 0; y < kTileH / 2; y++)
        for (int x = 0; x < kTile / 2; x++) sheet[size_t(sy + y) * sheetW + size_t(sx + x)] = strip[size_t(2 * y) * kTile * views + size_t(2 * x)];
    }
  }
  char name[64];
  std::snprintf(name, sizeof name, "/mesh%02d.png", slot);
  return ImageWritePng((out + name).c_str(), kTile * views, kTileH, strip.data());
}

// A file that cannot be read is reported and leaves its cell in the background colour; the result
// depends only on writing the PNG.
bool TextureSheet(const std::string& out) {
  std::vector<std::string> files;
  for (int s = 0; s < TextureSlotCount; s++)
    if (TextureSlotFiles[s]) files.push_back(TextureSlotFiles[s]);
  for (int s = 0; s < SkinCount; s++) files.push_back(std::string("./data/model/") + SkinFileNames[s] + ".bmp");
  for (int k = 1; k <= 5; k++) files.push_back("./data/sky/sky" + std::to_string(k) + ".bmp");
  const char* surfaces[] = {"concrete", "concrete_dark", "brick", "metal", "metal_floor", "wood", "crate", "tiles",
                            "asphalt", "grass", "sand", "snow", "rock", "plaster", "carpet", "ceiling"};
  for (const char* s : surfaces) files.push_back(std::string("./data/texture/") + s + ".bmp");
  const int t = 160, cols = 10;
  // Rounds up so that a last, partly filled row gets its space: 41 files make 5 rows.
  int rows = int(files.size() + cols - 1) / cols;
  std::vector<uint32_t> sheet(size_t(t) * cols * t * rows, 0xFF202020u);
  for (size_t i = 0; i < files.size(); i++) {
    ImageArgb img;
    if (!ImageLoadFile(files[i].c_str(), &img)) {
      fprintf(stderr, "selkhar-tool preview: cannot read %s\n", files[i].c_str());
      continue;
    }
    int ox = int(i % cols) * t, oy = int(i / cols) * t;
    // The picture is 156 pixels in a cell of 160 and is set in by 2, which leaves a gap of 4
    // between neighbours.
    for (int y = 0; y < t - 4; y++)
      for (int x = 0; x < t - 4; x++) {
        // Nearest-pixel scaling. As x stays below 156, the scaled index stays below the image's
        // width: x 155 in an image 256 wide reads column 254.
        uint32_t c = img.pixels[size_t(y * img.height / (t - 4)) * img.width + size_t(x * img.width / (t - 4))];
        // Alpha shown over a checkerboard.
        unsigned a = c >> 24, bg = ((x / 8 + y / 8) % 2) ? 0x70u : 0x40u;
        uint32_t o = 0xFF000000u;
        // Alpha weighs the texture against the check. A channel of 200 with alpha 128 over 0x40
        // gives 132; alpha 255 leaves the channel unchanged.
        for (int ch = 0; ch < 3; ch++) {
          unsigned v = (c >> (ch * 8)) & 255;
          o |= ((v * a + bg * (255 - a)) / 255) << (ch * 8);
        }
        sheet[size_t(oy + y + 2) * t * cols + size_t(ox + x + 2)] = o;
      }
  }
  return ImageWritePng((out + "/textures.png").c_str(), t * cols, t * rows, sheet.data());
}

// Characters put together as the game draws them, holding a rifle, a
// pistol and nothing, seen from four sides.
bool Figures(const std::string& out) {
  const int weapons[3] = {1, 3, 0};
  // Paired with `weapons` by index, so an upper body must be changed together with the weapon it
  // goes with.
  const int uppers[3] = {36, 0, 31};
  std::vector<uint32_t> frame(size_t(GfxBackBufferWidth) * GfxBackBufferHeight);
  std::vector<uint32_t> sheet(size_t(kTile) * 4 * kTileH * 3);
  for (int f = 0; f < 3; f++)
    for (int v = 0; v < 4; v++) {
      float yaw = 1.5707964f * float(v) + 0.4f;
      GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF4A5058u, 1.0f);
      GfxBeginScene();
      GfxSetFog(false);
      GfxSetVertexFormat(GFX_VERTEX_MESH);
      GfxSetTransform(GFX_PROJECTION, MatrixPerspectiveFovLH(0.6f, 4.0f / 3.0f, 0.05f, 100.0f));
      Vector3 eye{0, 1.5f, 3.6f}, at{0, 1.05f, 0}, up{0, 1, 0};
      GfxSetTransform(GFX_VIEW, MatrixLookAtLH(eye, at, up));
      const WeaponSpec& w = WeaponTable[weapons[f]];
      DrawMesh(0, -0.02f, 0, 0, yaw + 3.141592f, 0, 0.9f, kSkinSlot, uppers[f]);
      DrawMesh(0, 0, 0, 0, yaw + 3.141592f, 0, 0.9f, kSkinSlot, StandingLegsMesh);
      DrawMesh(0, 1.6f, 0, 0, yaw + 3.141592f, 0, 0.9f, kSkinSlot, w.armsModel);
      // Entry 0 stands for empty hands: the arms of its table row are still drawn, but no weapon.
      if (weapons[f]) {
        float hx = w.holdX * 0.01f, hz = w.holdZ * 0.01f;
        // Turns the hold offset round the vertical axis with the figure, so the weapon stays in
        // the hands. At yaw 0 it is (hx, hz); after a quarter turn it is (hz, -hx).
        float x = hx * std::cos(yaw) + hz * std::sin(yaw), z = -hx * std::sin(yaw) + hz * std::cos(yaw);
        DrawMesh(x, 1.6f + w.holdY * 0.01f, z, 0, yaw + 3.141592f, 0, w.modelScale * 0.01f, w.texture, w.model);
      }
      GfxEndScene();
      if (!GfxReadBackBuffer(frame.data())) return false;
      std::vector<uint32_t> tile(size_t(kTile) * kTileH);
      Downscale(frame, tile, kTile, 0, 0);
      for (int y = 0; y < kTileH; y++)
        for (int x = 0; x < kTile; x++)
          sheet[size_t(f * kTileH + y) * kTile * 4 + size_t(v * kTile + x)] = tile[size_t(y) * kTile + size_t(x)];
    }
  return ImageWritePng((out + "/figures.png").c_str(), kTile * 4, kTileH * 3, sheet.data());
}

int Usage() {
  fprintf(stderr,
          "usage: selkhar-tool preview [--data DIR] [--out DIR] [--views N]\n"
          "  draws every model slot turning and a sheet of every texture as PNG files;\n"
          "  DIR is the folder that holds data/ (default: the current one)\n");
  return 2;
}

}  // namespace

// The order matters: the output path is made absolute before chdir, or a relative --out would land
// inside the data folder. The display is created before any mesh or texture is loaded, and the
// meshes are released before it.
int PreviewCommand(int argc, char** argv) {
  std::string data = ".", out = "preview";
  int views = 4;
  for (int i = 1; i < argc; i++) {
    // An option given as the last word, without its value, fails this test and ends in the usage
    // text.
    if (!std::strcmp(argv[i], "--data") && i + 1 < argc) {
      data = argv[++i];
    } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--views") && i + 1 < argc) {
      // atoi gives 0 for a word that is no number, which becomes 1 view; 12 becomes 8.
      views = std::clamp(std::atoi(argv[++i]), 1, 8);
    } else {
      return Usage();
    }
  }
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return 2;
  if (out[0] != '/') out = std::string(cwd) + "/" + out;
  // Makes each folder on the way: "/a/b" tries "/a", then "/a/b". Results are ignored because a
  // folder that already exists also fails; the stat below decides. Starting at 1 skips the leading
  // slash.
  for (size_t i = 1; i <= out.size(); i++)
    if (i == out.size() || out[i] == '/') mkdir(out.substr(0, i).c_str(), 0755);
  struct stat st;
  if (stat(out.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    fprintf(stderr, "selkhar-tool preview: cannot make %s\n", out.c_str());
    return 2;
  }
  if (chdir(data.c_str()) != 0) {
    fprintf(stderr, "selkhar-tool preview: no such folder %s\n", data.c_str());
    return 2;
  }
  OsUseHeadless();
  GfxUseOffscreenGl();
  if (!CreateDisplay()) return 1;
  LoadFixedMeshes();
  // LookOf sends bodies and the sky to these two slots, so they are filled before the first slot
  // is drawn.
  LoadTextureSlot(kSkinSlot, "./data/model/soldier0.bmp", 2);
  LoadTextureSlot(kSkySlot, "./data/sky/sky1.bmp", 0);
  int drawn = 0, cells = 0;
  // The cells are counted beforehand because the sheet's height depends on them. Both loops use
  // the same test, so `cell` stays below `cells`.
  for (int s = 0; s < MeshSlotCount; s++)
    if (ShapeFile(s)) cells++;
  const int sheetW = 8 * (kTile / 2);
  std::vector<uint32_t> sheet(size_t(sheetW) * ((cells + 7) / 8) * (kTileH / 2), 0xFF202020u);
  int cell = 0;
  for (int s = 0; s < MeshSlotCount; s++) {
    if (!ShapeFile(s)) continue;
    if (RenderSlot(s, views, out, sheet, sheetW, cell)) drawn++;
    // Counts on even when drawing failed, which leaves a blank cell and keeps the later slots in
    // place.
    cell++;
  }
  bool ok = ImageWritePng((out + "/meshes.png").c_str(), sheetW, ((cells + 7) / 8) * (kTileH / 2), sheet.data());
  // `&=` does not cut short, so the remaining sheets are still made after one has failed.
  ok &= TextureSheet(out);
  ok &= Figures(out);
  ReleaseMeshes();
  ReleaseDisplay();
  printf("%d model slots drawn to %s\n", drawn, out.c_str());
  // Success needs every sheet written and every slot that has a shape drawn.
  return ok && drawn == cells ? 0 : 1;
}
