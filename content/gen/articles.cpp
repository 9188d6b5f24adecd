// The destructible articles: a can, six computers (three textures share one
// layout), an office chair, a cardboard box and a traffic cone.  The game
// draws them at scale 0.5 with the origin `size` x 0.01 above the floor, so
// each model's bottom is at y = -size / 50.
// Usage: gen_articles <data dir> [--preview <png dir>]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/noise.h"
#include "kit/raster.h"
#include "kit/shade.h"

using namespace kit;

namespace {

// Each piece of a mesh carries one of these tags in its charts, and PaintArticle chooses the
// colouring by it. A new tag needs a case there, or its surface comes out magenta.
enum Tag {
  A_CAN = 1, A_CAN_END, A_CASE, A_SCREEN, A_VENT, A_KEYS, A_DARK, A_METAL, A_CUSHION, A_CHROME, A_WHEEL,
  A_CARDBOARD, A_CONE, A_CONE_BASE, A_FRONT,
};

// Bottom(29) is -0.58; at the drawing scale of 0.5 that is 0.29 below the origin, the same 29 x
// 0.01 by which the origin is lifted. Geometry below this height would sink into the floor.
float Bottom(int size) { return -size / 50.0f; }

// Gives all charts of the box one part number, replacing whatever Box put there. The calls here
// all leave it at 0.
Mesh BoxM(Vec3 lo, Vec3 hi, int tag, int part = 0) {
  Mesh m = Box(lo, hi, tag, EDGE_ALL);
  for (auto& c : m.charts) c.part = part;
  return m;
}

// A screen face: a thin box whose front face is the screen.
void Screen(Mesh& m, float x0, float x1, float y0, float y1, float z) {
  // The slab is 0.02 thick around z. PaintArticle puts the picture only on the face towards -z,
  // the front of the computers; the back and the rim come out dark grey.
  m.Append(BoxM({x0, y0, z - 0.01f}, {x1, y1, z + 0.01f}, A_SCREEN));
}

// With b = -0.2 the side runs from -0.17 to 0.17, and two tapered rings of 0.03 close it. They
// start at the side's radius of 0.11, so no step shows where the pieces meet.
Mesh Can() {
  float b = Bottom(10);
  Mesh m = Cylinder({0, b + 0.03f, 0}, {0, -b - 0.03f, 0}, 0.11f, 0.11f, 12, A_CAN, false, false);
  m.Append(Cylinder({0, b, 0}, {0, b + 0.03f, 0}, 0.095f, 0.11f, 12, A_CAN_END, true, false));
  m.Append(Cylinder({0, -b - 0.03f, 0}, {0, -b, 0}, 0.11f, 0.095f, 12, A_CAN_END, false, true));
  return m;
}

// Stacks foot, neck, front housing, a smaller rear housing and the glass upwards from b. Only the
// housings and the glass stretch with top; foot and neck keep their size, so top must lie well
// above b + 0.14.
Mesh Crt(float b, float top) {
  Mesh m;
  m.Append(BoxM({-0.28f, b, -0.25f}, {0.28f, b + 0.05f, 0.25f}, A_CASE));
  m.Append(Cylinder({0, b + 0.05f, 0.0f}, {0, b + 0.14f, 0.0f}, 0.1f, 0.07f, 8, A_CASE));
  float y0 = b + 0.14f, y1 = top;
  m.Append(BoxM({-0.44f, y0, -0.38f}, {0.44f, y1, 0.12f}, A_CASE));
  m.Append(BoxM({-0.34f, y0 + 0.08f, 0.12f}, {0.34f, y1 - 0.1f, 0.46f}, A_CASE));
  Screen(m, -0.37f, 0.37f, y0 + 0.09f, y1 - 0.07f, -0.385f);
  m.Append(BoxM({0.3f, y0 + 0.025f, -0.4f}, {0.36f, y0 + 0.055f, -0.38f}, A_DARK));  // power button
  return m;
}

Mesh Tower(float b, float top, float half) {
  Mesh m;
  m.Append(BoxM({-half, b + 0.03f, -0.46f}, {half, top, 0.46f}, A_CASE));
  m.Append(BoxM({-half + 0.03f, b + 0.3f, -0.48f}, {half - 0.03f, top - 0.05f, -0.46f}, A_FRONT));
  // Four pairs of feet, 0.28 apart in depth. The case starts 0.03 above b to leave room for them,
  // and the last pair ends at z = 0.46, flush with the back of the case.
  for (int i = 0; i < 4; i++) {
    float x = -half + 0.05f, x1 = half - 0.05f;
    m.Append(BoxM({x, b, -0.44f + i * 0.28f}, {x + 0.06f, b + 0.03f, -0.38f + i * 0.28f}, A_DARK));
    m.Append(BoxM({x1 - 0.06f, b, -0.44f + i * 0.28f}, {x1, b + 0.03f, -0.38f + i * 0.28f}, A_DARK));
  }
  m.Append(BoxM({-half + 0.02f, b + 0.06f, 0.46f}, {half - 0.02f, top - 0.1f, 0.48f}, A_VENT));
  return m;
}

// The panel hangs from top with a fixed height of 0.72, while the stand grows from b up to top -
// 0.4. The stand therefore ends behind the panel and its upper end stays hidden.
Mesh FlatPanel(float b, float top, float half) {
  Mesh m;
  m.Append(BoxM({-0.25f, b, -0.2f}, {0.25f, b + 0.04f, 0.18f}, A_DARK));
  m.Append(BoxM({-0.05f, b + 0.04f, 0.02f}, {0.05f, top - 0.4f, 0.07f}, A_DARK));
  float y0 = top - 0.72f;
  m.Append(BoxM({-half, y0, -0.04f}, {half, top, 0.03f}, A_CASE));
  Screen(m, -half + 0.03f, half - 0.03f, y0 + 0.06f, top - 0.03f, -0.045f);
  return m;
}

Mesh Keyboard(float b, float z0, float z1, float half) {
  Mesh m;
  m.Append(BoxM({-half, b, z0}, {half, b + 0.035f, z1}, A_CASE));
  m.Append(BoxM({-half + 0.02f, b + 0.035f, z0 + 0.02f}, {half - 0.02f, b + 0.045f, z1 - 0.02f}, A_KEYS));
  return m;
}

// The wide forms keep the height of 1.16 and change the shape: flat panel for tube monitor, broad
// tower for narrow one, all-in-one for desktop case. Any which other than 0 or 1 builds the third
// kind.
Mesh Pc(int which, bool wide) {
  float b = Bottom(29), top = -b;
  Mesh m;
  if (which == 0) {
    if (!wide) return Crt(b, top);
    m = FlatPanel(b, top, 0.58f);
    return m;
  }
  if (which == 1) return Tower(b, top, wide ? 0.42f : 0.2f);
  // Desktop case with a monitor on it, or an all-in-one with a keyboard.
  if (!wide) {
    m.Append(BoxM({-0.46f, b, -0.42f}, {0.46f, b + 0.26f, 0.42f}, A_CASE));
    m.Append(BoxM({-0.4f, b + 0.08f, -0.43f}, {0.0f, b + 0.12f, -0.42f}, A_DARK));
    m.Append(BoxM({0.15f, b + 0.06f, -0.43f}, {0.4f, b + 0.2f, -0.42f}, A_FRONT));
    // The monitor stands on the case, so its bottom rises by the case height of 0.26 while its top
    // stays. It is 0.9 high here instead of 1.16.
    Mesh crt = Crt(b + 0.26f, top);
    m.Append(crt);
    return m;
  }
  m = FlatPanel(b + 0.0f, top, 0.46f);
  // Pushes the panel and its stand back to make room: the base now starts at z = -0.02, behind the
  // keyboard, which ends at -0.22. This has to come before the keyboard is appended, or the
  // keyboard would move along.
  for (auto& v : m.verts) v.p.z += 0.18f;
  m.Append(Keyboard(b, -0.5f, -0.22f, 0.42f));
  return m;
}

Mesh Chair() {
  float b = Bottom(56);
  Mesh m;
  // Five legs 72 degrees apart, the first towards +z. Each castor has its centre 0.045 above b and
  // a radius of 0.045, so it just touches the floor height.
  for (int k = 0; k < 5; k++) {
    float a = k * 2 * kPi / 5;
    Vec3 d{std::sin(a), 0, std::cos(a)};
    m.Append(Cylinder({0, b + 0.09f, 0}, d * 0.5f + Vec3{0, b + 0.07f, 0}, 0.04f, 0.03f, 6, A_DARK));
    m.Append(Cylinder(d * 0.5f + Vec3{-0.03f, b + 0.045f, 0}, d * 0.5f + Vec3{0.03f, b + 0.045f, 0}, 0.045f, 0.045f, 8,
                      A_WHEEL));
  }
  m.Append(Cylinder({0, b + 0.06f, 0}, {0, b + 0.14f, 0}, 0.09f, 0.07f, 8, A_DARK));
  // The column ends at -0.18, inside the seat cushion that spans -0.25 to -0.08, so no gap can
  // show between them.
  m.Append(Cylinder({0, b + 0.14f, 0}, {0, -0.18f, 0}, 0.045f, 0.045f, 8, A_CHROME));
  m.Append(ChamferBox({-0.44f, -0.25f, -0.44f}, {0.44f, -0.08f, 0.4f}, 0, 0.05f, A_CUSHION));
  m.Append(BoxM({-0.06f, -0.2f, 0.36f}, {0.06f, 0.2f, 0.42f}, A_DARK));
  Mesh back = ChamferBox({-0.4f, 0.05f, 0.36f}, {0.4f, 0.98f, 0.5f}, 2, 0.05f, A_CUSHION);
  m.Append(back);
  for (int s = -1; s <= 1; s += 2) {
    m.Append(BoxM({s * 0.45f - 0.03f, -0.1f, 0.0f}, {s * 0.45f + 0.03f, 0.12f, 0.06f}, A_DARK));
    m.Append(BoxM({s * 0.45f - 0.05f, 0.12f, -0.25f}, {s * 0.45f + 0.05f, 0.16f, 0.22f}, A_DARK));
  }
  return m;
}

Mesh Carton() {
  float b = Bottom(28);
  Mesh m = BoxM({-0.62f, b, -0.46f}, {0.62f, -b, 0.46f}, A_CARDBOARD);
  return m;
}

// With b = -0.7 the shell rises from the 0.06 base slab to 0.68, and a short steeper ring closes
// the last 0.02. The white bands are painted at fixed heights in PaintArticle and don't follow a
// change of size.
Mesh Cone() {
  float b = Bottom(35);
  Mesh m = BoxM({-0.42f, b, -0.42f}, {0.42f, b + 0.06f, 0.42f}, A_CONE_BASE);
  m.Append(Cylinder({0, b + 0.06f, 0}, {0, -b - 0.02f, 0}, 0.33f, 0.07f, 12, A_CONE, false, false));
  m.Append(Cylinder({0, -b - 0.02f, 0}, {0, -b, 0}, 0.07f, 0.055f, 12, A_CONE, false, true));
  return m;
}

// Reaches PaintArticle through the untyped context pointer of Bake. The articles that aren't
// computers are baked with variant 0 and their tags never read it.
struct Paint {
  int variant;  // computers: 0 beige office, 1 black with a terminal, 2 switched off and dusty
};

// What is on a computer screen, u and v across it.
Rgba ScreenImage(int variant, float u, float v, Vec3 p) {
  if (variant == 2) {
    // A diagonal streak of reflected light, strongest at 0.08 where u - v is 0.1 and gone a third
    // of the screen width to either side.
    float refl = 0.08f * Saturate(1 - std::fabs(u - v - 0.1f) * 3);
    return Hex(0x16181A) * (1 + 0.1f * Fbm2(u * 20, v * 20, 3, 2)) + Rgba{refl, refl, refl, 0};
  }
  if (variant == 1) {
    Rgba c = Hex(0x041208);
    // The screen is a grid of 14 rows by 30 columns. A hash of the row sets how far its text
    // reaches, and a hash of row and column leaves some cells blank as gaps between words, so each
    // run draws the same text.
    int row = int(v * 14), col = int(u * 30);
    float len = 0.3f + 0.6f * HashFloat(uint32_t(row), 7);
    float fy = v * 14 - row, fx = u * 30 - col;
    if (u < len && fy > 0.25f && fy < 0.75f && fx > 0.1f && fx < 0.85f && HashFloat(uint32_t(row), uint32_t(col)) > 0.25f)
      c = Hex(0x40E070);
    if (row == 12 && col == 2 && fy > 0.2f) c = Hex(0x80FF90);
    return c * (0.9f + 0.1f * std::sin(v * 400));
  }
  // A desktop: blue field, icons, a window and a task bar.
  Rgba c = LerpRgba(Hex(0x1E5AA8), Hex(0x123C78), v);
  if (v > 0.9f) c = Hex(0xB8B8B0);
  if (v > 0.9f && u < 0.12f) c = Hex(0x3A8A3A);
  // Later tests paint over earlier ones: field, task bar, button, icons, then the window with its
  // title bar and text. Reordering them would hide the smaller items.
  for (int i = 0; i < 4; i++)
    if (u > 0.04f && u < 0.1f && v > 0.06f + i * 0.16f && v < 0.14f + i * 0.16f) c = Hex(0xE8D870);
  if (u > 0.3f && u < 0.85f && v > 0.18f && v < 0.75f) {
    c = Hex(0xE8E8E4);
    if (v < 0.25f) c = Hex(0x2A3A8A);
    if (v > 0.3f && std::fmod(v * 30, 1.0f) < 0.4f && u < 0.8f && u > 0.33f) c = Hex(0x707070);
  }
  (void)p;
  return c;
}

struct ScreenRect {
  float x0, x1, y0, y1;
};

// Colours one texel from its chart tag and its position on the model. Patterns are laid out in
// model coordinates, so they don't depend on where the atlas places a chart.
Rgba PaintArticle(const Texel& t, const void* ctx) {
  const Paint& pc = *static_cast<const Paint*>(ctx);
  Vec3 p = t.p;
  float spec = 0;
  // Wear is 1 where the edge value is 0 and fades out at 0.015. Case and dark plastic are shifted
  // by a negative amount there, cushions and cardboard by a positive one.
  float wear = 1 - SmoothStep(0.0f, 0.015f, t.edge);
  Rgba c;
  switch (t.chart->tag) {
    case A_CAN: {
      // Turns the angle around the can into 0..1, with the jump at -z. The wave makes two whole
      // periods per turn, so it meets itself at the jump, and the lettering between 0.3 and 0.7
      // faces +z.
      float a = std::atan2(p.x, p.z) / (2 * kPi) + 0.5f;
      c = Hex(0xC81E24);
      float wave = 0.04f * std::sin(a * 2 * kPi * 2);
      if (std::fabs(p.y - wave) < 0.035f) c = Hex(0xF4F0E8);
      if (std::fabs(p.y - wave) < 0.012f) c = Hex(0x1E1E6A);
      if (p.y > 0.1f && a > 0.3f && a < 0.7f && std::fmod(a * 60, 1.0f) < 0.6f && p.y < 0.14f) c = Hex(0xF4F0E8);
      spec = 0.35f * Highlight(t.n, 16);
      break;
    }
    case A_CAN_END:
      c = Hex(0xB8BCC0) * (1 + 0.1f * std::sin(std::hypot(p.x, p.z) * 300));
      spec = 0.3f * Highlight(t.n, 12);
      break;
    case A_CASE:
    case A_FRONT: {
      Rgba base = pc.variant == 1 ? Hex(0x2A2C30) : (pc.variant == 2 ? Hex(0x8A8A84) : Hex(0xD8D0B8));
      c = base * (1 + 0.04f * Fbm3(p.x * 30, p.y * 30, p.z * 30, 2, 2));
      if (t.chart->tag == A_FRONT) {
        // Adding 10 keeps the argument positive for the heights of the front plates; fmod of a
        // negative number is negative and would pass the test below 0.06 everywhere. The grooves
        // repeat every 0.125.
        if (std::fmod(p.y * 8 + 10, 1.0f) < 0.06f) c = c * 0.7f;
        if (std::fmod(p.y * 8 + 10, 1.0f) > 0.4f && std::fmod(p.y * 8 + 10, 1.0f) < 0.5f && std::fabs(p.x) < 0.08f)
          c = Hex(0x40C040);
      }
      c = Shift(c, -0.15f * wear);
      if (pc.variant == 2) c = LerpRgba(c, Hex(0x6A6050), 0.3f * Saturate(Fbm3(p.x * 6, p.y * 6, p.z * 6, 3, 3) + 0.3f));
      spec = 0.06f * Highlight(t.n, 6);
      break;
    }
    case A_SCREEN: {
      if (t.n.z > -0.5f) {
        c = Hex(0x202020);
        break;
      }
      // Screens of the six computers, by position: find the rectangle from the chart's extent.
      static const ScreenRect rects[] = {{-0.37f, 0.37f, -0.35f, 0.51f}, {-0.37f, 0.37f, -0.09f, 0.51f},
                                         {-0.55f, 0.55f, -0.08f, 0.55f}, {-0.43f, 0.43f, -0.08f, 0.55f}};
      ScreenRect best = rects[0];
      for (const ScreenRect& r : rects)
        if (p.x >= r.x0 - 0.02f && p.x <= r.x1 + 0.02f && p.y >= r.y0 - 0.02f && p.y <= r.y1 + 0.02f) best = r;
      // v counts down from the upper edge because y points up, which puts the task bar of
      // ScreenImage, at v above 0.9, at the bottom.
      float u = Saturate((p.x - best.x0) / (best.x1 - best.x0)), v = Saturate((best.y1 - p.y) / (best.y1 - best.y0));
      c = ScreenImage(pc.variant, u, v, p);
      // Darkens towards the border in a square shape: the factor is 0.65 at the edge but still
      // about 0.98 halfway out, because of the fourth power.
      float vig = 1 - 0.35f * std::pow(std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) * 2, 4.0f);
      // Returns without the Lit call at the end, so the picture keeps its own brightness instead
      // of being shaded like the case.
      return c * vig + Rgba{0.05f, 0.05f, 0.06f, 0} * Highlight(t.n, 4);
    }
    case A_VENT:
      c = Hex(0x2A2A2A);
      if (std::fmod(p.y * 30 + 10, 1.0f) < 0.5f) c = Hex(0x101010);
      break;
    case A_KEYS: {
      c = pc.variant == 1 ? Hex(0x1A1A1C) : Hex(0xC8C0A8);
      float kx = std::fmod(p.x * 25 + 50, 1.0f), kz = std::fmod(p.z * 25 + 50, 1.0f);
      if (kx < 0.12f || kz < 0.12f) c = c * 0.45f;
      break;
    }
    case A_DARK:
      c = Hex(0x1C1C1E) * (1 + 0.05f * Fbm3(p.x * 40, p.y * 40, p.z * 40, 5, 2));
      c = Shift(c, -0.12f * wear);
      spec = 0.06f * Highlight(t.n, 6);
      break;
    case A_METAL:
    case A_CHROME:
      c = Hex(0xB0B4B8);
      spec = 0.45f * Highlight(t.n, 20);
      break;
    case A_WHEEL:
      c = Hex(0x101010);
      break;
    case A_CUSHION: {
      c = Hex(0x24304A) * (1 + 0.08f * Fbm3(p.x * 70, p.y * 70, p.z * 70, 6, 2));
      c = Shift(c, 0.2f * wear);
      break;
    }
    case A_CARDBOARD: {
      c = Hex(0xB08858) * (1 + 0.06f * Fbm3(p.x * 20, p.y * 20, p.z * 20, 7, 3));
      // Uses x + z because one of the two is constant on each upright side, so the fine ridges
      // appear on all four sides.
      float flute = std::sin((p.x + p.z) * 500) * 0.02f;
      c = c * (1 + flute);
      bool top = t.n.y > 0.5f;
      // Parcel tape across the top and down the sides, a seam where the flaps meet.
      if (std::fabs(p.x) < 0.09f && (top || std::fabs(t.n.x) < 0.5f) && (top || p.y > 0.3f)) {
        c = LerpRgba(c, Hex(0xC8A870), 0.6f);
        spec = 0.1f * Highlight(t.n, 8);
      }
      if (top && std::fabs(p.x) < 0.004f) c = c * 0.5f;
      // Printed marks on the sides.
      if (std::fabs(t.n.z) > 0.5f && p.y < 0.0f && p.y > -0.25f && std::fabs(p.x + 0.2f) < 0.18f) {
        // The offsets 0.38 and 0.25 move the corner of the printed area to zero, which keeps fmod
        // positive. The area is 0.36 wide, so 12 per unit gives four marks and part of a fifth, in
        // two rows.
        float gx = std::fmod((p.x + 0.38f) * 12, 1.0f);
        if (gx < 0.55f && std::fmod((p.y + 0.25f) * 8, 1.0f) < 0.7f) c = Hex(0x3A2A1A);
      }
      if (std::fabs(t.n.x) > 0.5f && std::hypot(p.z, p.y + 0.1f) < 0.12f && std::hypot(p.z, p.y + 0.1f) > 0.09f)
        c = Hex(0x3A2A1A);
      c = Shift(c, 0.15f * wear);
      break;
    }
    case A_CONE: {
      c = Hex(0xF05A10) * (1 + 0.05f * Fbm3(p.x * 30, p.y * 30, p.z * 30, 8, 2));
      float y = p.y;
      if ((y > 0.05f && y < 0.22f) || (y > -0.3f && y < -0.16f)) {
        c = Hex(0xF0F0EC);
        spec = 0.15f;
      }
      // Adds to spec rather than setting it, so the white bands keep their constant 0.15 on top of
      // the highlight.
      spec += 0.15f * Highlight(t.n, 10);
      c = LerpRgba(c, Hex(0x5A4030), 0.25f * Saturate(-p.y - 0.4f));
      break;
    }
    case A_CONE_BASE:
      c = Hex(0x1A1A1A) * (1 + 0.1f * Fbm3(p.x * 40, p.y * 40, p.z * 40, 9, 2));
      break;
    default:
      c = Hex(0xFF00FF);
  }
  return Lit(c, BakedLight(t.n), spec);
}

// Lays the meshes out in one 256 x 256 atlas and paints them. Every mesh must be added before
// Pack, and the texture coordinates are written back into the meshes, so this has to run before
// they are saved or rendered.
Image BakeSet(std::vector<Mesh*> meshes, int variant) {
  Atlas atlas;
  atlas.w = atlas.h = 256;
  atlas.gutter = 2;
  for (Mesh* m : meshes) atlas.Add(*m);
  atlas.Pack();
  for (Mesh* m : meshes) atlas.ApplyUv(*m);
  Image img(256, 256, Rgba{0.3f, 0.3f, 0.3f, 0});
  Paint p{variant};
  for (Mesh* m : meshes) Bake(*m, atlas, img, PaintArticle, &p);
  FinishBake(atlas, img);
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_articles <data dir> [--preview <dir>]\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/article/";
  const char* preview = argc >= 4 && std::strcmp(argv[2], "--preview") == 0 ? argv[3] : nullptr;
  bool ok = true;
  Mesh can = Can(), chair = Chair(), carton = Carton(), cone = Cone();
  Mesh pcs[6] = {Pc(0, false), Pc(1, false), Pc(2, false), Pc(0, true), Pc(1, true), Pc(2, true)};
  const char* pcNames[6] = {"pc", "pc2", "pc3", "pc_w", "pc2_w", "pc3_w"};
  Image canTex = BakeSet({&can}, 0), chairTex = BakeSet({&chair}, 0), cartonTex = BakeSet({&carton}, 0),
        coneTex = BakeSet({&cone}, 0);
  std::vector<Mesh*> pcList;
  for (Mesh& m : pcs) pcList.push_back(&m);
  // The same six meshes are laid out and painted once per variant. Since the list and its order
  // don't change, one set of texture coordinates serves all three images.
  Image pcTex[3] = {BakeSet(pcList, 0), BakeSet(pcList, 1), BakeSet(pcList, 2)};
  // A failed model write skips its own bitmap, but the remaining articles are still written. Any
  // failure in these writes makes the exit code 1.
  ok &= WriteX(dir + "can.x", can, "can") && WriteBmp24(dir + "can.bmp", canTex);
  ok &= WriteX(dir + "isu.x", chair, "isu") && WriteBmp24(dir + "isu.bmp", chairTex);
  ok &= WriteX(dir + "dan.x", carton, "dan") && WriteBmp24(dir + "dan.bmp", cartonTex);
  ok &= WriteX(dir + "cone.x", cone, "cone") && WriteBmp24(dir + "cone.bmp", coneTex);
  for (int i = 0; i < 6; i++) ok &= WriteX(dir + pcNames[i] + ".x", pcs[i], pcNames[i]);
  ok &= WriteBmp24(dir + "pc.bmp", pcTex[0]) && WriteBmp24(dir + "pc_sw.bmp", pcTex[1]) &&
        WriteBmp24(dir + "pc_d.bmp", pcTex[2]);
  if (preview) {
    struct Item {
      const Mesh* m;
      const Image* t;
    };
    std::vector<Item> items = {{&can, &canTex}, {&pcs[0], &pcTex[0]}, {&pcs[1], &pcTex[0]}, {&pcs[2], &pcTex[0]},
                               {&pcs[3], &pcTex[0]}, {&pcs[4], &pcTex[0]}, {&pcs[5], &pcTex[0]}, {&chair, &chairTex},
                               {&carton, &cartonTex}, {&pcs[0], &pcTex[1]}, {&pcs[0], &pcTex[2]}, {&cone, &coneTex}};
    Image sheet(6 * 200, 2 * 200, Rgba{0.3f, 0.32f, 0.34f, 1});
    // Twelve pictures in two rows of six: item 7, for example, lands at column 1, row 1, which is
    // pixel 200, 200. The eye sits at negative z because the fronts face that way.
    for (size_t i = 0; i < items.size(); i++) {
      Canvas cv(200, 200, Rgba{0.3f, 0.32f, 0.34f, 1});
      View v;
      v.w = v.h = 200;
      v.fovY = 0.6f;
      v.target = {0, 0, 0};
      v.eye = Vec3{1.4f, 1.3f, -2.6f};
      Render(cv, v, *items[i].m, Xform{}, 1.0f, items[i].t);
      Blit(sheet, cv.color, int(i % 6) * 200, int(i / 6) * 200);
    }
    WritePng(std::string(preview) + "/articles.png", sheet);
  }
  return ok ? 0 : 1;
}
