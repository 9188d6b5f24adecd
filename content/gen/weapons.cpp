// Weapon models and their textures, the bullet and the carried case.
// Usage: gen_weapons <data dir> [--preview <png dir>]
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gen/body.h"
#include "gen/weapon_builder.h"
#include "kit/noise.h"
#include "kit/raster.h"
#include "kit/shade.h"

using namespace kit;

namespace {

// Geometry rows of the weapon table, by model file: hold, muzzle and eject
// offsets (hundredths, from the shoulder), arms pose and model scale.
const WeaponRow kRows[] = {
    {"mp5", {8, 9, 35}, {8, 15, 68}, {8, 12, 35}, 8, 75},
    {"psg1", {8, 8, 44}, {8, 13, 108}, {8, 13, 38}, 8, 80},
    {"m92f", {2, 7, 57}, {2, 15, 73}, {2, 15, 56}, 9, 70},
    {"glock18", {2, 8, 56}, {2, 13, 70}, {2, 14, 54}, 9, 50},
    {"de", {2, 11, 59}, {2, 14, 75}, {2, 15, 56}, 9, 110},
    {"mac10", {2, 4, 54}, {2, 15, 73}, {2, 16, 52}, 9, 55},
    {"ump", {8, 6, 28}, {8, 13, 64}, {8, 11, 41}, 8, 60},
    {"p90", {8, 10, 30}, {8, 12, 59}, {8, 4, 18}, 8, 65},
    {"m4", {9, 6, 37}, {9, 13, 91}, {10, 12, 40}, 8, 68},
    {"ak47", {9, 11, 39}, {9, 9, 86}, {9, 12, 41}, 8, 60},
    {"aug", {8, 10, 37}, {8, 12, 77}, {8, 11, 15}, 8, 78},
    {"m249", {8, 12, 44}, {9, 13, 102}, {9, 11, 45}, 8, 75},
    {"grenade", {2, 0, 50}, {1, 6, 57}, {0, 0, 0}, 8, 80},
    {"mp5sd", {7, 8, 35}, {8, 12, 84}, {8, 12, 35}, 8, 75},
    {"case", {15, -2, 35}, {0, 0, 0}, {0, 0, 0}, 27, 50},
    {"cg", {2, 7, 61}, {2, 14, 74}, {2, 16, 57}, 9, 68},
    {"m1", {8, 7, 45}, {8, 11, 94}, {8, 11, 42}, 8, 77},
    {"famas", {9, 10, 32}, {9, 12, 70}, {9, 11, 14}, 8, 80},
    {"mk23", {2, 11, 60}, {2, 15, 74}, {1, 16, 60}, 9, 50},
    {"mk23sd", {2, 11, 60}, {2, 15, 96}, {1, 16, 60}, 9, 50},
};

// Returns a pointer into the static table, or null when no name matches. main dereferences the
// result for mk23sd directly, so that row has to stay in the table.
const WeaponRow* Row(const char* file) {
  for (const WeaponRow& r : kRows)
    if (std::strcmp(r.file, file) == 0) return &r;
  return nullptr;
}

// Handed to PaintWeapon as an untyped pointer, so it has to outlive the bake. The port is in model
// units, like the texel positions it is compared with, and the seed varies only the wood grain.
struct Paint {
  WeaponFit fit;
  int variant;  // 1: the tan-framed Glock 17
  bool portBelow;
  uint32_t seed;
};

Rgba Metal(Rgba base, const Texel& t, float* spec, float sharp, float k) {
  // The noise changes ten times more slowly along z than across it, which draws it out into
  // streaks along the barrel.
  float brushed = Fbm3(t.p.x * 40, t.p.y * 40, t.p.z * 4, 3, 3) * 0.06f;
  // Full wear on an edge, fading to none 9 mm away in model units; at the edge the colour goes 55%
  // of the way to light grey.
  float wear = 1 - SmoothStep(0.0f, 0.009f, t.edge);
  *spec = k * Highlight(t.n, sharp);
  Rgba c = base * (1 + brushed);
  return LerpRgba(c, Hex(0x8C9298), wear * 0.55f);
}

Rgba Polymer(Rgba base, const Texel& t, float* spec, float stipple) {
  // Gives each half-millimetre cell its own random brightness: a stipple of 0.3 varies it by up to
  // 0.15 either way. Adding 9000 keeps the cell numbers from going negative for coordinates down
  // to -4.5.
  float n = (HashFloat(uint32_t(std::lround(t.p.x * 2000 + 9000)), uint32_t(std::lround(t.p.y * 2000 + 9000)),
                       uint32_t(std::lround(t.p.z * 2000 + 9000))) - 0.5f) * stipple;
  float wear = 1 - SmoothStep(0.0f, 0.007f, t.edge);
  *spec = 0.05f * Highlight(t.n, 4);
  return Shift(base * (1 + n + 0.04f * Fbm3(t.p.x * 30, t.p.y * 30, t.p.z * 30, 4, 2)), -0.12f * wear);
}

// Picks a colour and shine by the chart's tag, lays the ejection port over it, then applies the
// baked light. The tan variant and the tracer return early, so neither gets a port.
Rgba PaintWeapon(const Texel& t, const void* ctx) {
  const Paint& pc = *static_cast<const Paint*>(ctx);
  Vec3 p = t.p;
  float spec = 0, ao = 1;
  Rgba c;
  int tag = t.chart->tag;
  if (pc.variant == 1 && (tag == W_POLY || tag == W_GRIP)) {
    c = Polymer(Hex(0x8A7656), t, &spec, tag == W_GRIP ? 0.25f : 0.06f);
    return Lit(c, BakedLight(t.n), spec);
  }
  switch (tag) {
    case W_BLUED:
    case W_SLIDE:
      c = Metal(Hex(0x2A2C31), t, &spec, 14, 0.3f);
      // Cuts grip grooves into the sides of the slide behind z = 0.012, 4.5 mm dark in each 10 mm:
      // z = 0.023 leaves 0.003 and is dark, 0.027 leaves 0.007 and is not. Adding 1 keeps the
      // remainder positive for z above -1.
      if (tag == W_SLIDE && std::fabs(t.n.x) > 0.6f && p.z > 0.012f && std::fmod(p.z + 1, 0.01f) < 0.0045f)
        c = c * 0.55f;
      break;
    case W_PARK:
      c = Metal(Hex(0x3B3E3A), t, &spec, 6, 0.08f);
      break;
    case W_ALLOY:
      c = Metal(Hex(0x2E3137), t, &spec, 8, 0.14f);
      break;
    case W_STAINLESS:
      c = Metal(Hex(0xA8ACB2), t, &spec, 20, 0.35f);
      break;
    case W_CHROME:
      c = Metal(Hex(0xC8CCD0), t, &spec, 30, 0.5f);
      break;
    case W_SUPPRESSOR:
      c = Polymer(Hex(0x1E1F21), t, &spec, 0.05f);
      // A dark joint 4 mm wide every 60 mm. The offset of 1 covers the longest suppressor, whose
      // tip is at z = -0.72.
      if (std::fmod(p.z + 1, 0.06f) < 0.004f) c = c * 0.6f;
      // Replaces the weaker shine that Polymer has just stored, so it has to come after that call.
      spec = 0.12f * Highlight(t.n, 8);
      break;
    case W_POLY:
      c = Polymer(Hex(0x26272A), t, &spec, 0.06f);
      break;
    case W_GRIP:
      c = Polymer(Hex(0x212225), t, &spec, 0.3f);
      break;
    case W_GREEN:
      c = Polymer(Hex(0x4C5A3C), t, &spec, 0.06f);
      break;
    case W_OLIVE:
      c = Polymer(Hex(0x4E5538), t, &spec, 0.1f);
      break;
    case W_TAN:
      c = Polymer(Hex(0x9A8462), t, &spec, 0.08f);
      break;
    case W_CLEAR:
      c = Polymer(Hex(0x7C8270), t, &spec, 0.03f);
      // Slanted stripes, since z and y count equally: they repeat every 0.033 of z + y, and a
      // fifth of each period is darker.
      if (std::fmod(p.z * 3 + p.y * 3 + 10, 0.1f) < 0.02f) c = c * 0.85f;
      spec = 0.2f * Highlight(t.n, 10);
      break;
    case W_WOOD: {
      float g = Fbm3(p.x * 25, p.y * 25, p.z * 3, pc.seed, 3);
      // Growth rings repeat about every 0.045 in height. The noise, stretched along z, bends them
      // so the grain runs with the length of the gun.
      float ring = std::sin(p.y * 140 + p.x * 30 + g * 8);
      c = LerpRgba(Hex(0x6E3C1E), Hex(0x4A2410), Saturate(ring * 0.5f + 0.5f) * 0.7f);
      c = c * (1 + 0.1f * Fbm3(p.x * 80, p.y * 80, p.z * 8, pc.seed + 1, 2));
      c = Shift(c, -0.15f * (1 - SmoothStep(0.0f, 0.008f, t.edge)));
      spec = 0.12f * Highlight(t.n, 10);
      break;
    }
    case W_LENS:
      c = LerpRgba(Hex(0x0A1420), Hex(0x30608A), Saturate(0.5f + t.n.y));
      spec = 0.4f * Highlight(t.n, 20);
      break;
    case W_RUBBER:
      c = Polymer(Hex(0x171717), t, &spec, 0.1f);
      break;
    case W_BRASS:
      c = Metal(Hex(0xC09A48), t, &spec, 12, 0.35f);
      break;
    case W_LEATHER: {
      c = Hex(0x2E2A26) * (1 + 0.08f * Fbm3(p.x * 90, p.y * 90, p.z * 90, 7, 2));
      // Distance to the nearest seam line, at z = 0.3 on either side or y = -0.48. These lie 0.02
      // inside the edges of the box that Case builds.
      float seam = std::min({std::fabs(std::fabs(p.z) - 0.3f), std::fabs(p.y + 0.48f)});
      if (seam < 0.004f) c = c * 0.6f;
      c = Shift(c, -0.12f * (1 - SmoothStep(0.0f, 0.01f, t.edge)));
      spec = 0.08f * Highlight(t.n, 6);
      break;
    }
    case W_IRON: {
      c = Hex(0x4E5632) * (1 + 0.08f * Fbm3(p.x * 60, p.y * 60, p.z * 60, 8, 2));
      float u = p.x * 70 + 100, v = (p.y - p.z) * 45 + 100;
      // Grooves take 18% of each cell in either direction, leaving raised blocks. v runs along y -
      // z, roughly the grenade's leaning axis, so the grid follows the body and not the world
      // axes.
      if (u - std::floor(u) < 0.18f || v - std::floor(v) < 0.18f) {
        c = c * 0.55f;
        ao = 0.8f;
      }
      spec = 0.06f * Highlight(t.n, 6);
      break;
    }
    case W_TRACER: {
      float k = Saturate((p.z + 0.5f) / 2.0f);  // 0 at the nose, 1 at the tail
      c = LerpRgba(Hex(0xFFF8D0), Hex(0xFF6010), k);
      // Skips Lit, so the streak keeps its own brightness from every side, falling from 1.2 at the
      // nose to 0.7 at the tail.
      return c * (1.2f - 0.5f * k);
    }
    // Magenta makes a tag without a case here easy to spot.
    default:
      c = Hex(0xFF00FF);
  }
  // The ejection port.
  const Vec3& port = pc.fit.port;
  // The port is on the -x side, or underneath when portBelow is set. Testing the normal keeps it
  // from showing on the opposite face at the same height.
  bool onSide = pc.portBelow ? t.n.y < -0.5f : t.n.x < -0.5f;
  float dz = std::fabs(p.z - port.z), dy = pc.portBelow ? std::fabs(p.x - port.x) : std::fabs(p.y - port.y);
  // Three nested rectangles, each painted over the last: a darkened rim, the black opening, then a
  // brown centre. At dz = 0.01 and dy = 0.004 all the tests pass and the brown is what remains.
  if (onSide && dz < 0.03f && dy < 0.012f && tag != W_GRIP && tag != W_LEATHER) {
    c = (dz < 0.025f && dy < 0.008f) ? Hex(0x0C0C0C) : c * 0.6f;
    if (dz < 0.012f && dy < 0.005f) c = Hex(0x6A5220);
  }
  return Lit(c, BakedLight(t.n, ao), spec);
}

// Lofts a six-sided streak along z, 2.2 long, with its nose at -0.6 to match the guns' forward
// direction. The tracer colour fades between z = -0.5 and 1.5, so a change in length has to be
// matched there.
Mesh Bullet() {
  std::vector<Ring> r;
  const float z[] = {-0.5f, -0.3f, 0.2f, 0.9f, 1.5f}, rad[] = {0.035f, 0.06f, 0.065f, 0.045f, 0.015f};
  for (int i = 0; i < 5; i++) {
    Ring q;
    q.c = {0, 0, z[i]};
    q.rx = q.ry = rad[i];
    q.up = {0, 1, 0};
    r.push_back(q);
  }
  LoftEnds e;
  e.start = LOFT_POINT;
  e.startPoint = {0, 0, -0.6f};
  e.end = LOFT_POINT;
  e.endPoint = {0, 0, 1.6f};
  return Loft(r, 6, W_TRACER, e);
}

struct Output {
  std::string name;
  Mesh mesh;
};

// Draws each mesh into a cell of one sheet and the textures into another. texOf leads from mesh to
// texture because the two lists do not line up: glock17 has a texture but no mesh, so de is mesh 4
// and texture 5.
void Preview(const std::vector<Output>& meshes, const std::vector<Image>& textures,
             const std::vector<int>& texOf, const std::string& dir) {
  const int cols = 5, cw = 240, ch = 150;
  // Rounds up, so a partly filled last row still gets space: 21 meshes in 5 columns need 5 rows.
  int rows = int(meshes.size() + cols - 1) / cols;
  Image sheet(cols * cw, rows * ch, Rgba{0.3f, 0.32f, 0.34f, 1});
  for (size_t i = 0; i < meshes.size(); i++) {
    Canvas cv(cw, ch, Rgba{0.3f, 0.32f, 0.34f, 1});
    Vec3 lo, hi;
    meshes[i].mesh.Bounds(&lo, &hi);
    Vec3 c = (lo + hi) * 0.5f;
    float size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    View v;
    v.w = cw;
    v.h = ch;
    v.fovY = 0.5f;
    v.target = c;
    // The camera stands on the port side, a little above and ahead, at 2.2 times the largest
    // dimension, so a pistol and a rifle fill their cells alike.
    v.eye = c + Normalize(Vec3{-1.0f, 0.35f, -0.25f}) * (size * 2.2f);
    Render(cv, v, meshes[i].mesh, Xform{}, 1.0f, &textures[size_t(texOf[i])]);
    Blit(sheet, cv.color, int(i % cols) * cw, int(i / cols) * ch);
  }
  WritePng(dir + "/weapons.png", sheet);
  Image tex(6 * 128, 4 * 128, Rgba{0, 0, 0, 1});
  for (size_t i = 0; i < textures.size() && i < 24; i++) Blit(tex, textures[i], int(i % 6) * 128, int(i / 6) * 128, 128, 128);
  WritePng(dir + "/weapon_textures.png", tex);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_weapons <data dir> [--preview <dir>]\n");
    return 2;
  }
  std::string root = argv[1];
  const char* preview = argc >= 4 && std::strcmp(argv[2], "--preview") == 0 ? argv[3] : nullptr;
  std::string dir = root + "/model/weapon/";
  // Failed writes clear this flag but do not stop the run; it decides the exit code at the end.
  bool ok = true;
  std::vector<Output> outs;
  std::vector<Image> textures;
  std::vector<int> texOf;
  const int size = 256;
  // Bakes one or more meshes into a shared texture and returns its index. The meshes come as
  // pointers because ApplyUv writes their texture coordinates, so copies for output must be made
  // afterwards. All charts have to be added before Pack, and coordinates exist only after it.
  auto bakeOne = [&](std::vector<Mesh*> meshes, const Paint& paint, const std::string& bmp) {
    Atlas atlas;
    atlas.w = atlas.h = size;
    atlas.gutter = 2;
    for (Mesh* m : meshes) atlas.Add(*m);
    atlas.Pack();
    for (Mesh* m : meshes) atlas.ApplyUv(*m);
    Image img(size, size, Rgba{0.2f, 0.2f, 0.2f, 0});
    for (Mesh* m : meshes) Bake(*m, atlas, img, PaintWeapon, &paint);
    FinishBake(atlas, img);
    ok &= WriteBmp24(bmp, img);
    textures.push_back(img);
    return int(textures.size()) - 1;
  };
  for (const WeaponRow& row : kRows) {
    std::string file = row.file;
    if (file == "mk23sd") continue;  // made with the MK23
    WeaponFit fit = FitWeapon(row);
    Paint paint{fit, 0, file == "p90", 17};
    if (file == "mk23") {
      Mesh plain = BuildWeapon("mk23", fit);
      WeaponFit sdFit = FitWeapon(*Row("mk23sd"));
      GunBuilder sup;
      // The suppressor is a mesh of its own, from the longer row's tip at z = -0.72 to -0.25, 0.03
      // inside the slide. Baking it together with the plain gun lets both models use mk23.bmp.
      sup.Barrel(sdFit.tip.z, fit.tip.z + 0.03f, fit.tip.y, 0.032f, W_SUPPRESSOR, 12);
      int t = bakeOne({&plain, &sup.m}, paint, dir + "mk23.bmp");
      // Joined after the bake, so both halves already carry their coordinates in the shared atlas.
      Mesh sd = plain;
      sd.Append(sup.m);
      outs.push_back({"mk23", plain});
      outs.push_back({"mk23sd", sd});
      texOf.push_back(t);
      texOf.push_back(t);
      continue;
    }
    Mesh m = BuildWeapon(file, fit);
    int t = bakeOne({&m}, paint, dir + file + ".bmp");
    outs.push_back({file, m});
    texOf.push_back(t);
    if (file == "glock18") {
      // The Glock 17 shares the model: same layout, a tan frame.
      Paint tan = paint;
      tan.variant = 1;
      Image img(size, size, Rgba{0.2f, 0.2f, 0.2f, 0});
      Atlas atlas;
      atlas.w = atlas.h = size;
      atlas.gutter = 2;
      // Building and packing the same mesh with the same atlas settings gives the same layout, so
      // this texture fits the coordinates in glock18.x. Size and gutter must therefore match those
      // in bakeOne.
      Mesh again = BuildWeapon(file, fit);
      atlas.Add(again);
      atlas.Pack();
      Bake(again, atlas, img, PaintWeapon, &tan);
      FinishBake(atlas, img);
      ok &= WriteBmp24(dir + "glock17.bmp", img);
      // No entry goes into texOf, since no mesh goes into outs; an extra one would shift the
      // textures of later meshes.
      textures.push_back(img);
    }
  }
  for (const Output& o : outs) ok &= WriteX(dir + o.name + ".x", o.mesh, o.name.c_str());
  // The bullet: a glowing streak.
  Mesh bullet = Bullet();
  Paint bp{WeaponFit{}, 0, false, 5};
  // Far outside the bullet, which ends at z = 1.6, so no texel lies within the port's reach.
  bp.fit.port = {9, 9, 9};
  int bt = bakeOne({&bullet}, bp, root + "/model/bullet.bmp");
  ok &= WriteX(root + "/model/bullet.x", bullet, "bullet");
  // Added after the loop that writes the weapons, so the bullet joins the preview without also
  // being written to the weapon folder.
  outs.push_back({"bullet", bullet});
  texOf.push_back(bt);
  if (preview) Preview(outs, textures, texOf, preview);
  return ok ? 0 : 1;
}
