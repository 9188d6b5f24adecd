// The glyph atlas (16 x 16 cells of 32 pixels: printable ASCII, the HUD
// box pieces, the ammunition icons and the crosshair halves) and the logo.
// Usage: gen_font <data dir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <array>
#include <vector>

#include "kit/font.h"
#include "kit/image.h"

using namespace kit;

namespace {

// Draws a 512 x 512 atlas, in which byte c owns the cell at column c % 16 and row c / 16, and a
// separate logo texture, and writes both as .dds files. Shapes are strokes or polygons turned into
// coverage by their distance from a sample point, with several samples averaged for each pixel.
// Samples are summed with colour weighted by alpha and divided again at the end, so clear samples
// do not darken the edges and the stored colour is not premultiplied. Glyphs, frames and icons
// fill their own cells of the one atlas. The preview then lays out sample screens from the
// finished images.
constexpr int kCell = 32;

// A white stroke with a dark rim: premultiplied "over" of core on rim.
Rgba StrokePixel(float d, float radius, float rim) {
  // Coverage falls from 1 to 0 over one pixel centred on the radius. With radius 1.65 and rim 1.2,
  // d = 2 gives core 0.15, edge 0.65 and alpha 0.15 + 0.65 * 0.85 = 0.70.
  float core = Saturate(radius + 0.5f - d);
  float edge = Saturate(radius + rim + 0.5f - d) * 0.65f;
  float a = core + edge * (1 - core);
  if (a <= 0) return Rgba{0, 0, 0, 0};
  // The rim is black and adds no light, so the premultiplied grey is just core; dividing by a
  // makes it straight colour.
  return Rgba{core / a, core / a, core / a, a};
}

// The strokes are scaled to pixels before distances are taken. Since sx and sy differ, measuring
// in font units would give upright and level strokes different widths. Font y runs up and image y
// down, hence base minus y. A code without strokes leaves its cell clear.
void DrawGlyph(Image& img, int c) {
  const auto& strokes = GlyphStrokes(c);
  if (strokes.empty()) return;
  int cx = (c % 16) * kCell, cy = (c / 16) * kCell;
  // Wide letters that fill the cell: 4.3 pixels a unit across, 3.3 up.
  const float sx = 4.3f, sy = 3.3f, x0 = (kCell - 4 * sx) * 0.5f, base = 25.5f;
  std::vector<Segment> px;
  for (const Segment& s : strokes)
    px.push_back({{x0 + s.a.x * sx, base - s.a.y * sy}, {x0 + s.b.x * sx, base - s.b.y * sy}});
  for (int y = 0; y < kCell; y++)
    for (int x = 0; x < kCell; x++) {
      Rgba acc{0, 0, 0, 0};
      for (int k = 0; k < 16; k++) {
        Vec2 p{x + (k % 4 + 0.5f) / 4, y + (k / 4 + 0.5f) / 4};
        Rgba q = StrokePixel(GlyphDistance(px, p), 1.65f, 1.2f);
        // StrokePixel returns greys, so red alone stands for the three channels.
        acc.r += q.r * q.a;
        acc.a += q.a;
      }
      float a = acc.a / 16;
      float v = acc.a > 0 ? acc.r / acc.a : 0;
      img.at(cx + x, cy + y) = Rgba{v, v, v, a};
    }
}

// ---- HUD frames --------------------------------------------------------------------------
float SegDist(Vec2 p, Vec2 a, Vec2 b) {
  float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  // The nearest point is held between the ends of the segment. A segment of zero length gives t =
  // 0, the distance to a.
  float t = l2 > 0 ? Clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0, 1) : 0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Signed distance to a polygon (negative inside).
float PolyDist(const std::vector<Vec2>& q, Vec2 p) {
  // The size is the least distance to an edge, and the sign comes from counting the edges crossed
  // by a ray towards +x: an odd count is inside. j starts at the last point, so the outline closes
  // itself.
  float d = 1e9f;
  bool in = false;
  for (size_t i = 0, j = q.size() - 1; i < q.size(); j = i++) {
    d = std::min(d, SegDist(p, q[j], q[i]));
    // The first test passes only when the ends lie on different sides of p.y, so the division
    // never meets a level edge, and a corner shared by two edges is not counted twice.
    if ((q[i].y > p.y) != (q[j].y > p.y) && p.x < (q[j].x - q[i].x) * (p.y - q[i].y) / (q[j].y - q[i].y) + q[i].x)
      in = !in;
  }
  return in ? -d : d;
}

// A panel: dark translucent fill, a bright border, a soft dark rim.
Rgba PanelPixel(float sd, float y, float h) {
  // sd is the signed distance to the outline and y the height within the whole frame, not the
  // cell, so the shading runs on unbroken from one row of cells to the next.
  Rgba out{0, 0, 0, 0};
  if (sd < 0) {
    float shade = 0.09f + 0.07f * (1 - Saturate(y / h));
    out = Rgba{shade, shade * 1.1f, shade * 1.25f, 0.62f};
  }
  // The border is centred 1.6 pixels inside the outline, full within 0.3 of that line and gone at
  // 1.3, so it covers sd from -2.9 to -0.3. The dark rim lies outside the outline and ends at sd =
  // 1.4.
  float border = Saturate(1.3f - std::fabs(sd + 1.6f));
  if (border > 0) out = LerpRgba(out, Rgba{0.86f, 0.93f, 1.0f, 1.0f}, border);
  if (sd > -0.2f) {
    float rim = Saturate(1.0f - (sd + 0.2f) / 1.6f) * 0.45f;
    if (border <= 0 && sd >= 0) out = Rgba{0, 0, 0, rim};
  }
  return out;
}

// Five points for each corner, in the order top right, bottom right, bottom left, top left, with y
// down. The straight sides come from joining the last point of one corner to the first of the
// next.
std::vector<Vec2> RoundRect(float x0, float y0, float x1, float y1, float r) {
  std::vector<Vec2> q;
  const float cx[4] = {x1 - r, x1 - r, x0 + r, x0 + r}, cy[4] = {y0 + r, y1 - r, y1 - r, y0 + r};
  const float start[4] = {-90, 0, 90, 180};
  for (int k = 0; k < 4; k++)
    for (int i = 0; i <= 4; i++) {
      float a = (start[k] + 90.0f * i / 4) * kPi / 180;
      q.push_back({cx[k] + r * std::cos(a), cy[k] + r * std::sin(a)});
    }
  return q;
}

// Renders a composite frame and cuts it into cells: `cells` lists the byte
// for each (column, row) of the frame.
void FrameCells(Image& img, const std::vector<Vec2>& shape, float h, const std::vector<std::vector<int>>& cells,
                const std::vector<std::array<Vec2, 2>>& extra = {}) {
  for (size_t row = 0; row < cells.size(); row++)
    for (size_t col = 0; col < cells[row].size(); col++) {
      int c = cells[row][col];
      // Entries of -1 are parts of the frame that are not stored. They are either repeats of a
      // straight piece, as columns 2 to 6 of the ammunition box repeat column 1, or pieces that
      // another frame supplies.
      if (c < 0) continue;
      int ox = (c % 16) * kCell, oy = (c / 16) * kCell;
      for (int y = 0; y < kCell; y++)
        for (int x = 0; x < kCell; x++) {
          Rgba acc{0, 0, 0, 0};
          for (int k = 0; k < 4; k++) {
            // Sample points are in frame coordinates, so neighbouring cells cut from one shape
            // meet without a seam.
            Vec2 p{float(col) * kCell + x + (k % 2 + 0.5f) / 2, float(row) * kCell + y + (k / 2 + 0.5f) / 2};
            Rgba q = PanelPixel(PolyDist(shape, p), p.y, h);
            for (auto& e : extra) {
              float d = SegDist(p, e[0], e[1]);
              float cov = Saturate(2.2f - d);
              q = LerpRgba(q, Rgba{0.86f, 0.93f, 1.0f, 1.0f}, cov);
            }
            acc.r += q.r * q.a;
            acc.g += q.g * q.a;
            acc.b += q.b * q.a;
            acc.a += q.a;
          }
          img.at(ox + x, oy + y) =
              acc.a > 0 ? Rgba{acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / 4} : Rgba{0, 0, 0, 0};
        }
    }
}

void HudFrames(Image& img) {
  // The ammunition box: two rows, its bottom edge 14 pixels into the second.
  FrameCells(img, RoundRect(2, 2, 8 * kCell - 2, kCell + 14, 6), 46,
             {{0xB3, 0xB4, -1, -1, -1, -1, -1, 0xB5}, {0xC3, 0xC4, -1, -1, -1, -1, -1, 0xC5}});
  // The status box: the same left end, a step down in its top edge, and a
  // tail of stripes beyond its right end.
  std::vector<Vec2> status = {{2, 2}, {3 * kCell + 6, 2}, {3 * kCell + 22, 10}, {8 * kCell - 8, 10},
                              {8 * kCell - 2, 16}, {8 * kCell - 2, kCell + 8}, {8 * kCell - 8, kCell + 14},
                              {2, kCell + 14}};
  std::vector<std::array<Vec2, 2>> tail;
  for (int i = 0; i < 3; i++) {
    float x = 8 * kCell + 6 + i * 8;
    tail.push_back({Vec2{x, kCell + 10}, Vec2{x + 8, 14}});
  }
  // The step from y = 2 to y = 10 runs from x = 102 to 118, inside column 3 (96 to 127), so the
  // columns after it have level edges and can be repeated. The stripes lie in column 8, past the
  // frame's right end at 254.
  FrameCells(img, status, 46,
             {{-1, -1, -1, 0xB6, 0xB7, -1, -1, 0xB8, 0xB9}, {-1, -1, -1, 0xC6, 0xC7, -1, -1, 0xC8, 0xC9}}, tail);
  // The weapon box: three rows.
  FrameCells(img, RoundRect(2, 2, 8 * kCell - 2, 3 * kCell - 4, 6), 92,
             {{0xB0, 0xB1, -1, -1, -1, -1, -1, 0xB2}, {0xC0, 0xC1, -1, -1, -1, -1, -1, 0xC2},
              {0xD0, 0xD1, -1, -1, -1, -1, -1, 0xD2}});
}

// Icons drawn from polygons, white with a dark rim.
void Icon(Image& img, int c, const std::vector<std::vector<Vec2>>& shapes) {
  int ox = (c % 16) * kCell, oy = (c / 16) * kCell;
  for (int y = 0; y < kCell; y++)
    for (int x = 0; x < kCell; x++) {
      Rgba acc{0, 0, 0, 0};
      for (int k = 0; k < 16; k++) {
        Vec2 p{x + (k % 4 + 0.5f) / 4, y + (k / 4 + 0.5f) / 4};
        float sd = 1e9f;
        // The least distance joins the shapes into one, so overlapping polygons, such as the
        // magazine and its lip, show no rim between them.
        for (auto& s : shapes) sd = std::min(sd, PolyDist(s, p));
        // Distances inside are held at 0 and then replaced by solid white below. Outside, white
        // fades out by 0.5 pixels and the rim by 1.9.
        Rgba q = StrokePixel(std::max(0.0f, sd + 0.0f), 0.0f, 1.4f);
        if (sd < 0) q = Rgba{1, 1, 1, 1};
        acc.r += q.r * q.a;
        acc.a += q.a;
      }
      float a = acc.a / 16, v = acc.a > 0 ? acc.r / acc.a : 0;
      img.at(ox + x, oy + y) = Rgba{v, v, v, a};
    }
}

// A band of a ring as one closed polygon: along the outer radius from a0 to a1, then back along
// the inner one. Angles are in degrees with y down, so 0 points right and 90 points down.
std::vector<Vec2> Arc(float cx, float cy, float r0, float r1, float a0, float a1) {
  std::vector<Vec2> q;
  const int n = 10;
  for (int i = 0; i <= n; i++) {
    float a = (a0 + (a1 - a0) * i / n) * kPi / 180;
    q.push_back({cx + r1 * std::cos(a), cy + r1 * std::sin(a)});
  }
  for (int i = n; i >= 0; i--) {
    float a = (a0 + (a1 - a0) * i / n) * kPi / 180;
    q.push_back({cx + r0 * std::cos(a), cy + r0 * std::sin(a)});
  }
  return q;
}

void Icons(Image& img) {
  // 0xBB: a magazine.
  std::vector<Vec2> mag = {{11, 5}, {20, 5}, {21, 12}, {23, 20}, {25, 27}, {16, 28}, {14, 20}, {12, 12}};
  std::vector<Vec2> lip = {{12, 3}, {19, 3}, {20, 6}, {11, 6}};
  Icon(img, 0xBB, {mag, lip});
  // 0xBA: three cartridges.
  std::vector<std::vector<Vec2>> rounds;
  for (int i = 0; i < 3; i++) {
    float x = 7 + i * 7;
    rounds.push_back({{x, 27}, {x + 5, 27}, {x + 5, 12}, {x + 4, 8}, {x + 2.5f, 5}, {x + 1, 8}, {x, 12}});
  }
  Icon(img, 0xBA, rounds);
  // 0xBD and 0xBE: the left and right halves of the crosshair ring.
  Icon(img, 0xBD, {Arc(16, 16, 9.5f, 12, 120, 240)});
  Icon(img, 0xBE, {Arc(16, 16, 9.5f, 12, -60, 60)});
}

// ---- the logo -------------------------------------------------------------------------------
Image Logo() {
  const int w = 512, h = 128;
  Image img(w, h, Rgba{0, 0, 0, 0});
  const char* text = "Selkhar";
  const float unit = 10.5f, advance = 5.7f;  // screen pixels per font unit
  // Must equal the number of letters in text, since it sets both the centring and the loop over
  // the letters.
  const int n = 7;
  // Six advances and one letter of 4 units make 38.2 units, or 401 screen pixels, which leaves a
  // margin of about 39 on each side.
  float width = (n - 1) * advance + 4;
  float ox = (480 - width * unit) * 0.5f, base = 66;
  // Drawn at 480 x 80 on screen: work in screen pixels.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      Rgba acc{0, 0, 0, 0};
      for (int k = 0; k < 4; k++) {
        // The texture is stretched to 480 x 80 on screen by unequal amounts, so distances are
        // taken in screen pixels to keep the strokes evenly thick there.
        float sx = (x + (k % 2 + 0.5f) / 2) * 480.0f / w, sy = (y + (k / 2 + 0.5f) / 2) * 80.0f / h;
        float d = 1e9f;
        for (int i = 0; i < n; i++) {
          Vec2 u{(sx - ox) / unit - i * advance, (base - sy) / unit};
          // Letters more than 2 units (21 pixels) to the side are skipped; the dark rim reaches
          // only 8.7 pixels from a stroke.
          if (u.x < -2 || u.x > 6) continue;
          d = std::min(d, GlyphDistance(GlyphStrokes(text[i]), u) * unit);
        }
        const float r = 5.2f;
        Rgba q{0, 0, 0, 0};
        if (d < r + 3.5f) q = Rgba{0.02f, 0.03f, 0.05f, Saturate(r + 3.5f - d) * 0.85f};  // dark rim
        if (d < r + 0.5f) {
          // Brushed steel, bright at the top, with a cold highlight band.
          float t = Saturate((sy - (base - 6 * unit)) / (6 * unit));
          Rgba top{0.93f, 0.95f, 1.0f, 1}, mid{0.55f, 0.62f, 0.7f, 1}, bot{0.32f, 0.36f, 0.42f, 1};
          Rgba c = t < 0.5f ? LerpRgba(top, mid, t * 2) : LerpRgba(mid, bot, (t - 0.5f) * 2);
          // A narrow bell curve centred a little above the middle of the letter; at t = 0.46 it
          // mixes in 60 percent white.
          float band = std::exp(-std::pow((t - 0.46f) / 0.05f, 2.0f));
          c = LerpRgba(c, Rgba{1, 1, 1, 1}, band * 0.6f);
          float inner = Saturate((r - d) / 2.5f);
          c = c * (0.75f + 0.25f * inner);
          // Alpha is set after the mixing and shading, so that it holds stroke coverage alone. The
          // enclosing test keeps it above zero, which the division by a below relies on.
          c.a = Saturate(r + 0.5f - d);
          float a = c.a + q.a * (1 - c.a);
          q = Rgba{(c.r * c.a + q.r * q.a * (1 - c.a)) / a, (c.g * c.a + q.g * q.a * (1 - c.a)) / a,
                   (c.b * c.a + q.b * q.a * (1 - c.a)) / a, a};
        }
        // A red bar under the word.
        if (sy > base + 6 && sy < base + 9 && sx > ox && sx < ox + width * unit) {
          float fade = Saturate(1 - std::fabs(sx - (ox + width * unit * 0.5f)) / (width * unit * 0.5f));
          // Strongest in the middle and gone at the ends; the square root keeps it fuller between
          // them, so halfway out alpha is 0.9 * 0.71 = 0.64.
          Rgba bar{0.85f, 0.12f, 0.08f, 0.9f * std::sqrt(fade)};
          float a = bar.a + q.a * (1 - bar.a);
          if (a > 0)
            q = Rgba{(bar.r * bar.a + q.r * q.a * (1 - bar.a)) / a, (bar.g * bar.a + q.g * q.a * (1 - bar.a)) / a,
                     (bar.b * bar.a + q.b * q.a * (1 - bar.a)) / a, a};
        }
        acc.r += q.r * q.a;
        acc.g += q.g * q.a;
        acc.b += q.b * q.a;
        acc.a += q.a;
      }
      img.at(x, y) = acc.a > 0 ? Rgba{acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / 4} : Rgba{0, 0, 0, 0};
    }
  return img;
}

// Draws atlas text as the game does: each byte's cell stretched over w x h.
void DrawAtlasText(Image& dst, const Image& atlas, const char* text, float x, float y, float w, float h, Rgba col) {
  for (int i = 0; text[i]; i++) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would pick
    // cells outside the atlas.
    int c = (unsigned char)text[i];
    for (int py = 0; py < int(h); py++)
      for (int px = 0; px < int(w); px++) {
        // Takes the middle of each screen pixel back into the cell, so any w and h stretch the
        // same 32 x 32 source.
        float u = ((c % 16) + (px + 0.5f) / w) * kCell, v = ((c / 16) + (py + 0.5f) / h) * kCell;
        Rgba t = atlas.SampleClamp(u, v);
        BlendPixel(dst, int(x + i * w) + px, int(y) + py, Rgba{t.r * col.r, t.g * col.g, t.b * col.b, 1}, t.a * col.a);
      }
  }
}

void Preview(const Image& atlas, const Image& logo, const std::string& dir) {
  // An opaque grey ground makes both the white strokes and their dark rims visible.
  Image sheet(atlas.w, atlas.h, Rgba{0.35f, 0.4f, 0.45f, 1});
  Blit(sheet, atlas, 0, 0);
  WritePng(dir + "/atlas.png", sheet);
  Image hud(640, 480, Rgba{0, 0, 0, 1});
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) hud.at(x, y) = Rgba{0.3f + 0.2f * x / 640, 0.35f, 0.3f + 0.1f * y / 480, 1};
  Rgba frame{1, 1, 1, 150 / 255.0f};
  const char* rows[] = {"\xB3\xB4\xB4\xB4\xB4\xB4\xB4\xB5", "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5",
                        "\xB3\xB4\xB4\xB6\xB7\xB7\xB7\xB8\xB9", "\xC3\xC4\xC4\xC6\xC7\xC7\xC7\xC8\xC9",
                        "\xB0\xB1\xB1\xB1\xB1\xB1\xB1\xB2", "\xC0\xC1\xC1\xC1\xC1\xC1\xC1\xC2",
                        "\xD0\xD1\xD1\xD1\xD1\xD1\xD1\xD2"};
  const float ys[] = {375, 407, 425, 457, 382, 414, 446};
  // The first four rows are the ammunition and status boxes at the left, the last three the weapon
  // box at the right; rows of one box are 32 pixels apart, the height of a cell.
  for (int i = 0; i < 7; i++) DrawAtlasText(hud, atlas, rows[i], i < 4 ? 15 : 385, ys[i], 32, 32, frame);
  // The literal is split because a hex escape takes in every hex digit that follows it; "\xBB30"
  // would be read as a single character.
  DrawAtlasText(hud, atlas, "\xBB" "30 \xBA" "60", 23, 385, 24, 24, Rgba{1, 1, 1, 1});
  DrawAtlasText(hud, atlas, "STATE", 23, 435, 18, 24, Rgba{0, 1, 0, 1});
  DrawAtlasText(hud, atlas, "FINE", 159, 435, 18, 24, Rgba{0, 1, 0, 1});
  DrawAtlasText(hud, atlas, "MP5         ", 394, 386, 16, 20, Rgba{1, 1, 1, 1});
  DrawAtlasText(hud, atlas, "\xBD", 305, 225, 32, 32, Rgba{1, 1, 1, 80 / 255.0f});
  DrawAtlasText(hud, atlas, "\xBE", 304, 225, 32, 32, Rgba{1, 1, 1, 80 / 255.0f});
  DrawAtlasText(hud, atlas, "RELOADING", 176, 300, 32, 32, Rgba{1, 1, 1, 1});
  DrawAtlasText(hud, atlas, "mission successful", 95, 150, 25, 30, Rgba{10 / 255.0f, 1, 20 / 255.0f, 1});
  DrawAtlasText(hud, atlas, "Accuracy rate  42.5%", 120, 200, 20, 30, Rgba{1, 1, 1, 1});
  DrawAtlasText(hud, atlas, "PROCESSING SPEED 58%", 355, 5, 14, 18, Rgba{1, 0, 1, 200 / 255.0f});
  DrawAtlasText(hud, atlas, "BRIEFING", 80, 30, 60, 40, Rgba{240 / 255.0f, 220 / 255.0f, 20 / 255.0f, 1});
  DrawAtlasText(hud, atlas, "0123456789 !?#$%&()*+,-./:;<=>@[]^_{|}~", 10, 250, 14, 18, Rgba{1, 1, 1, 1});
  DrawAtlasText(hud, atlas, "the quick brown fox jumps over the lazy dog", 10, 270, 14, 18, Rgba{1, 1, 1, 1});
  for (int y = 0; y < 80; y++)
    for (int x = 0; x < 480; x++) {
      // Squeezes the 512 x 128 texture back to 480 x 80, which undoes the stretch that Logo drew
      // for.
      Rgba t = logo.SampleClamp((x + 0.5f) * logo.w / 480, (y + 0.5f) * logo.h / 80);
      BlendPixel(hud, 20 + x, 100 + y, Rgba{t.r, t.g, t.b, 1}, t.a);
    }
  WritePng(dir + "/hud.png", hud);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_font <data dir> [--preview <dir>]\n");
    return 2;
  }
  std::string dir = argv[1];
  Image atlas(16 * kCell, 16 * kCell, Rgba{0, 0, 0, 0});
  // Covers codes 33 to 126. The space has no drawing, so its cell stays clear and text only moves
  // on by one width.
  for (int c = 33; c < 127; c++) DrawGlyph(atlas, c);
  HudFrames(atlas);
  Icons(atlas);
  Image logo = Logo();
  bool ok = WriteDds32(dir + "/char.dds", atlas);
  // The logo is written even if the atlas failed, and either failure gives exit code 1. Preview
  // images do not affect the result.
  ok &= WriteDds32(dir + "/title.dds", logo);
  if (argc >= 4 && std::string(argv[2]) == "--preview") Preview(atlas, logo, argv[3]);
  return ok ? 0 : 1;
}
