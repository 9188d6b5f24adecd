// Characters: the six upper bodies, the standing legs and the walk and run
// key poses, the three arms poses, and the thirty skins that dress them.
// Usage: gen_characters <data dir> [--preview <png dir>]
#include <cstdio>
#include <cstring>
#include <string>

#include "gen/body.h"
#include "gen/skins.h"
#include "kit/raster.h"

using namespace kit;

namespace {

// Builds the body meshes, writes the upper bodies, legs, leg poses and arms as .x model files,
// then bakes each skin definition into a square image and writes it as a .bmp. BuildBodies has to
// run first, since it fills the BodySet with the meshes, atlas and texture coordinates that the
// baking and the pose meshes draw on. The finished skins stay in memory so that the optional
// preview can dress figures in them. A failed model or skin write does not stop the run, but it
// makes the exit code 1.
constexpr int kSkinSize = 512;

// The upper body each skin is mostly seen with (by the character types).
const int kSkinUpper[kSkinCount] = {5, 0, 0, 0, 0, 5, 0, 1, 4, 2, 0, 0, 0, 3, 1,
                                    1, 1, 4, 4, 0, 0, 0, 3, 0, 1, 0, 1, 1, 0, 1};

// One image can take all the parts because they share one atlas layout. FinishBake comes once,
// after the last part has been painted.
Image BakeSkin(const BodySet& set, const SkinDef& skin) {
  Image img(kSkinSize, kSkinSize, Rgba{0.5f, 0.5f, 0.5f, 0});
  for (const Mesh& m : set.uppers) Bake(m, set.atlas, img, PaintSkin, &skin);
  Bake(set.legBind, set.atlas, img, PaintSkin, &skin);
  // Arms: painted where they are at rest, lit as they hold a rifle.
  Mesh arms = set.armBind;
  Mesh held = ArmMesh(set, 1);
  // Only the normals come from the long gun pose; positions stay at rest. The copy goes index by
  // index, so ArmMesh must keep the vertex count and order of armBind.
  for (size_t i = 0; i < arms.verts.size(); i++) arms.verts[i].n = held.verts[i].n;
  Bake(arms, set.atlas, img, PaintSkin, &skin);
  FinishBake(set.atlas, img);
  return img;
}

// Models face -z and the preview cameras look from +z, so the added half turn makes yaw 0 face the
// camera.
void DrawFigure(Canvas& cv, const View& view, const BodySet& set, int upper, int legs, int arms, float yaw,
                Vec3 at, const Image* skin) {
  Xform place = Translate(at) * Rotate(RotY(yaw + kPi));
  // The pose meshes are built on the first call and kept, so later calls draw the poses of the
  // first set whatever set they pass.
  static Mesh legMeshes[11], armMeshes[3];
  static bool ready = false;
  if (!ready) {
    for (int i = 0; i < 11; i++) legMeshes[i] = LegMesh(set, i);
    for (int i = 0; i < 3; i++) armMeshes[i] = ArmMesh(set, i);
    ready = true;
  }
  Render(cv, view, set.uppers[upper], place * Translate({0, -0.02f, 0}), 0.9f, skin);
  Render(cv, view, legMeshes[legs], place, 0.9f, skin);
  // The arms have their origin at the shoulders, not at the feet: kShoulderY 1.78 times the scale
  // 0.9 is about 1.6.
  Render(cv, view, armMeshes[arms], Translate(at + Vec3{0, 1.6f, 0}) * Rotate(RotY(yaw + kPi)), 0.9f, skin);
}

void Preview(const BodySet& set, const Image* skins, const std::string& dir) {
  // Every skin, front and back.
  const int cols = 10, cellW = 120, cellH = 220;
  Canvas sheet(cols * cellW, 3 * 2 * cellH, Rgba{0.23f, 0.25f, 0.27f, 1});
  for (int s = 0; s < kSkinCount; s++) {
    for (int side = 0; side < 2; side++) {
      Canvas cv(cellW, cellH, Rgba{0.23f, 0.25f, 0.27f, 1});
      View v;
      v.w = cellW;
      v.h = cellH;
      v.eye = {0, 1.15f, 4.6f};
      v.target = {0, 1.05f, 0};
      v.fovY = 0.5f;
      DrawFigure(cv, v, set, kSkinUpper[s], 0, s % 3, side ? kPi + 0.4f : 0.35f, {0, 0, 0}, &skins[s]);
      // Each row of ten skins takes two rows of cells, front above back. Skin 23 is in column 3 of
      // skin row 2, so its back goes to x = 360, y = 1100.
      Blit(sheet.color, cv.color, (s % cols) * cellW, ((s / cols) * 2 + side) * cellH);
    }
  }
  WritePng(dir + "/skins.png", sheet.color);
  // Close-ups of the heads.
  Canvas heads(6 * 200, 2 * 200, Rgba{0.23f, 0.25f, 0.27f, 1});
  for (int u = 0; u < 6; u++)
    for (int side = 0; side < 2; side++) {
      Canvas cv(200, 200, Rgba{0.23f, 0.25f, 0.27f, 1});
      View v;
      v.w = v.h = 200;
      v.eye = {0.0f, 1.95f, 1.3f};
      v.target = {0, 1.8f, 0};
      v.fovY = 0.45f;
      // One skin for each upper body, chosen so that kSkinUpper of the skin is that upper: skin 13
      // for upper 3, for instance.
      const int skinFor[6] = {10, 7, 9, 13, 8, 0};
      DrawFigure(cv, v, set, u, 0, 1, side ? kPi * 0.75f : 0.3f, {0, 0, 0}, &skins[skinFor[u]]);
      Blit(heads.color, cv.color, u * 200, side * 200);
    }
  WritePng(dir + "/heads.png", heads.color);
  // The walk and run poses from the side.
  Canvas poses(11 * 110, 220, Rgba{0.23f, 0.25f, 0.27f, 1});
  for (int p = 0; p < 11; p++) {
    Canvas cv(110, 220, Rgba{0.23f, 0.25f, 0.27f, 1});
    View v;
    v.w = 110;
    v.h = 220;
    v.eye = {0, 1.1f, 4.6f};
    v.target = {0, 1.0f, 0};
    v.fovY = 0.5f;
    DrawFigure(cv, v, set, 4, p, 1, kPi * 0.5f, {0, 0, 0}, &skins[8]);
    Blit(poses.color, cv.color, p * 110, 0);
  }
  WritePng(dir + "/poses.png", poses.color);
  WritePng(dir + "/skin_soldier0.png", skins[8]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_characters <data dir> [--preview <dir>]\n");
    return 2;
  }
  std::string out = std::string(argv[1]) + "/model/";
  const char* preview = argc >= 4 && std::strcmp(argv[2], "--preview") == 0 ? argv[3] : nullptr;
  static BodySet set;
  BuildBodies(set, kSkinSize, kSkinSize);
  // Results are gathered with &=, which still evaluates the right side after a failure, so the
  // remaining files are written too.
  bool ok = true;
  for (int v = 0; v < 6; v++) {
    char name[32];
    std::snprintf(name, sizeof name, "up%d", v);
    ok &= WriteX(out + name + ".x", set.uppers[v], name);
  }
  ok &= WriteX(out + "leg.x", LegMesh(set, 0), "leg");
  for (int k = 0; k < 4; k++) {
    char name[32];
    std::snprintf(name, sizeof name, "walk%02d", k + 1);
    ok &= WriteX(out + name + ".x", LegMesh(set, 1 + k), name);
  }
  // Files count from 01 while run poses start at index 5, so run01 is pose 5 and run06 is pose 10.
  for (int k = 0; k < 6; k++) {
    char name[32];
    std::snprintf(name, sizeof name, "run%02d", k + 1);
    ok &= WriteX(out + name + ".x", LegMesh(set, 5 + k), name);
  }
  for (int k = 0; k < 3; k++) {
    char name[32];
    std::snprintf(name, sizeof name, "arm%02d", k);
    ok &= WriteX(out + name + ".x", ArmMesh(set, k), name);
  }
  static Image skins[kSkinCount];
  for (int s = 0; s < kSkinCount; s++) {
    skins[s] = BakeSkin(set, kSkins[s]);
    ok &= WriteBmp24(out + kSkins[s].name + ".bmp", skins[s]);
  }
  if (preview) Preview(set, skins, preview);
  return ok ? 0 : 1;
}
