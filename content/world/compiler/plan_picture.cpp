// Overhead plans for the briefing page: the blocks seen from above, cut at a
// height like an architect's plan, with the start, the objectives and
// (when asked) the enemies marked.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/world/compiler/mission_source.h"

namespace {

struct Colour {
  double r, g, b;
};

// Clamping to 0..255 before adding 0.5 rounds to the nearest step and keeps the result in one
// byte: 255.0 becomes 255.5 and truncates to 255. Alpha is fixed at opaque.
uint32_t Argb(Colour c) {
  auto ch = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5) & 255u; };
  return 0xFF000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Whether (x, z) lies in the block's footprint (its top corners 0..3).
bool InFootprint(const MapBlock& b, double x, double z) {
  // The cross product of each edge with the vector to the point tells the side it lies on. All
  // non-zero signs must agree, so the corners may run either way round, but the footprint has to
  // be convex. A point on an edge gives zero and is skipped, so blocks that share an edge leave no
  // gap.
  int sign = 0;
  for (int i = 0; i < 4; i++) {
    int j = (i + 1) % 4;
    double c = (b.x[j] - b.x[i]) * (z - b.z[i]) - (b.z[j] - b.z[i]) * (x - b.x[i]);
    int s = c > 1e-9 ? 1 : (c < -1e-9 ? -1 : 0);
    if (s == 0) continue;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

// The height of the block's top over (x, z), from the plane of its top face.
double TopAt(const MapBlock& b, double x, double z) {
  // Corners 0, 1 and 3 span the plane; corner 2 is not looked at. With corners (0,0,0), (4,0,0)
  // and (0,2,4) the normal is (0,-16,8), and at z = 2 the height is 0 - 16 / -16 = 1.
  double ux = b.x[1] - b.x[0], uy = b.y[1] - b.y[0], uz = b.z[1] - b.z[0];
  double vx = b.x[3] - b.x[0], vy = b.y[3] - b.y[0], vz = b.z[3] - b.z[0];
  double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  // A face that is upright or has no area seen from above would divide by zero below; its highest
  // corner stands in.
  if (std::fabs(ny) < 1e-9) return std::max({b.y[0], b.y[1], b.y[2], b.y[3]});
  return b.y[0] - (nx * (x - b.x[0]) + nz * (z - b.z[0])) / ny;
}

struct Canvas {
  std::vector<uint32_t> px;
  int W, H;
  // Drops what falls outside the picture, so the shapes below may hang over its edge without
  // checks of their own.
  void Put(int x, int y, Colour c) {
    if (x >= 0 && y >= 0 && x < W && y < H) px[y * W + x] = Argb(c);
  }
  void Disc(double cx, double cy, double r, Colour c) {
    // The box is a pixel wider than the radius on each side because the casts truncate; the test
    // on pixel centres decides what is painted.
    for (int y = static_cast<int>(cy - r - 1); y <= cy + r + 1; y++)
      for (int x = static_cast<int>(cx - r - 1); x <= cx + r + 1; x++) {
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if (dx * dx + dy * dy <= r * r) Put(x, y, c);
      }
  }
  // r is the outer radius and w the thickness measured inwards from it.
  void Ring(double cx, double cy, double r, double w, Colour c) {
    for (int y = static_cast<int>(cy - r - 1); y <= cy + r + 1; y++)
      for (int x = static_cast<int>(cx - r - 1); x <= cx + r + 1; x++) {
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
        if (d <= r && d >= r - w) Put(x, y, c);
      }
  }
  void Cross(double cx, double cy, double r, Colour c) {
    // Each diagonal is drawn twice, one pixel apart, to make the strokes two pixels wide.
    for (int k = static_cast<int>(-r); k <= r; k++) {
      Put(static_cast<int>(cx + k), static_cast<int>(cy + k), c);
      Put(static_cast<int>(cx + k), static_cast<int>(cy - k), c);
      Put(static_cast<int>(cx + k + 1), static_cast<int>(cy + k), c);
      Put(static_cast<int>(cx + k + 1), static_cast<int>(cy - k), c);
    }
  }
};

}  // namespace

std::vector<uint32_t> DrawPlan(const MapSource& map, const PlanPicture& picture,
                               const std::vector<PlanMark>& marks, const std::vector<double>& levels,
                               int W, int H) {
  const double k = W / 160.0;  // marks grow with the picture
  const double cut = picture.cut;
  std::vector<const MapBlock*> shown;
  double x0 = 1e9, z0 = 1e9, x1 = -1e9, z1 = -1e9, low = 1e9, high = -1e9;
  for (const MapBlock& b : map.blocks) {
    // Corners 4..7 are the block's underside. A block that begins at or above the cut is left out;
    // one that reaches through it stays and is sliced further down.
    double bottom = std::min({b.y[4], b.y[5], b.y[6], b.y[7]});
    if (!b.onPlan || bottom >= cut) continue;
    shown.push_back(&b);
    for (int i = 0; i < 4; i++) {
      x0 = std::min(x0, b.x[i]), x1 = std::max(x1, b.x[i]);
      z0 = std::min(z0, b.z[i]), z1 = std::max(z1, b.z[i]);
      // Heights are capped at the cut, so the shading range covers only what can be seen and a
      // tall wall does not flatten the contrast of the floors.
      low = std::min(low, std::min(b.y[i], cut)), high = std::max(high, std::min(b.y[i], cut));
    }
  }
  // Only the frame changes here. The height range still comes from all shown blocks, in the area
  // or not.
  if (picture.area) x0 = picture.x0, z0 = picture.z0, x1 = picture.x1, z1 = picture.z1;
  // With no blocks the extents are still reversed at 1e9 and -1e9. This fixed frame keeps the
  // scale positive, and it also replaces a given area.
  if (shown.empty()) x0 = z0 = -10, x1 = z1 = 10, low = 0, high = 1;
  double margin = 0.04 * std::max(x1 - x0, z1 - z0);
  x0 -= margin, x1 += margin, z0 -= margin, z1 += margin;
  // One scale serves both axes so nothing is stretched, with two pixels kept free on each side. A
  // 100 x 50 map grows to 108 x 58 with its margin; at 160 x 150 the scale is min(156/108,
  // 146/58), about 1.44.
  double scale = std::min((W - 4) / (x1 - x0), (H - 4) / (z1 - z0));
  double cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
  // World z grows up the picture while rows count down, hence the minus in toY. The pixel loop
  // below uses the inverse of these two, so they must change together.
  auto toX = [&](double x) { return W / 2.0 + (x - cx) * scale; };
  auto toY = [&](double z) { return H / 2.0 - (z - cz) * scale; };

  std::vector<double> height(W * H, -1e9);
  std::vector<Colour> colour(W * H, Colour{22, 26, 32});
  for (int py = 0; py < H; py++)
    for (int px = 0; px < W; px++) {
      double x = cx + (px + 0.5 - W / 2.0) / scale;
      double z = cz - (py + 0.5 - H / 2.0) / scale;
      double best = -1e9;
      const MapBlock* top = nullptr;
      bool sliced = false;
      for (const MapBlock* b : shown) {
        if (!InFootprint(*b, x, z)) continue;
        double h = TopAt(*b, x, z);
        bool s = h > cut;
        h = std::min(h, cut);
        // On equal heights the earlier block in the map wins. That includes sliced blocks, whose
        // heights all end at the cut.
        if (h > best + 1e-6) best = h, top = b, sliced = s;
      }
      // Bare pixels keep the background colour and a height of -1e9, so the next pass draws a foot
      // line where they meet a block.
      if (!top) continue;
      const TextureAlias& t = map.textures[top->texture[0]];
      Colour base{static_cast<double>(t.r), static_cast<double>(t.g), static_cast<double>(t.b)};
      // The lowest height gets 55% of the texture's colour and the highest all of it; a plan with
      // a single height uses the middle, 77.5%.
      double lift = high > low ? (best - low) / (high - low) : 0.5;
      Colour c = Mix(Mix(base, Colour{0, 0, 0}, 0.45), base, std::clamp(lift, 0.0, 1.0));
      if (sliced) c = Mix(c, Colour{12, 12, 16}, 0.78);  // cut through: walls read dark
      height[py * W + px] = best;
      colour[py * W + px] = c;
    }
  // The foot lines need a second pass, since a pixel's right and lower neighbours have no height
  // yet while the first is running.
  Canvas canvas{std::vector<uint32_t>(W * H), W, H};
  for (int py = 0; py < H; py++)
    for (int px = 0; px < W; px++) {
      double h = height[py * W + px];
      Colour c = colour[py * W + px];
      // A dark line at the foot of anything higher: walls, steps, crates.
      bool foot = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
        int qx = px + dx, qy = py + dy;
        if (qx < 0 || qy < 0 || qx >= W || qy >= H) continue;
        // The lower pixel takes the line, not the higher one: floor at 0 beside a crate at 1
        // darkens the floor. Rises of 0.35 or less draw nothing.
        if (height[qy * W + qx] > h + 0.35) foot = true;
      }
      if (foot) c = Mix(c, Colour{0, 0, 0}, 0.6);
      canvas.Put(px, py, c);
    }
  // Marks, the least important first.
  const Colour red{235, 40, 30}, yellow{255, 215, 40}, green{60, 230, 90}, blue{60, 140, 255},
      white{255, 255, 255}, black{0, 0, 0};
  // Later kinds paint over earlier ones, so the start stays visible where marks overlap.
  static const MarkKind order[] = {MarkEnemy, MarkFriend, MarkItem,  MarkGoal,
                                   MarkProtect, MarkTarget, MarkStart};
  for (MarkKind kind : order)
    for (size_t i = 0; i < marks.size(); i++) {
      const PlanMark& m = marks[i];
      // levels must run parallel to marks. Marks at or above the cut are hidden like the blocks
      // there, and the 0.01 keeps a mark standing exactly on the chosen floor.
      if (m.kind != kind || levels[i] >= cut || levels[i] < picture.level - 0.01) continue;
      if (kind == MarkEnemy && !picture.enemies) continue;
      double x = toX(m.x), y = toY(m.z);
      switch (kind) {
        case MarkEnemy:
          // In each mark the larger black shape goes first and shows as a rim around the coloured
          // one.
          canvas.Disc(x, y, 2.4 * k, black);
          canvas.Disc(x, y, 1.7 * k, red);
          break;
        case MarkFriend:
          canvas.Disc(x, y, 2.4 * k, black);
          canvas.Disc(x, y, 1.7 * k, green);
          break;
        case MarkItem:
          canvas.Disc(x, y, 3.6 * k, black);
          canvas.Disc(x, y, 2.6 * k, yellow);
          break;
        case MarkGoal:
          // Black covers radii 4.3 to 7.5 and yellow 4.8 to 7, which leaves a thin outline on both
          // sides.
          canvas.Ring(x, y, 7.5 * k, 3.2 * k, black);
          canvas.Ring(x, y, 7 * k, 2.2 * k, yellow);
          canvas.Disc(x, y, 1.6 * k, yellow);
          break;
        case MarkProtect:
          canvas.Ring(x, y, 6.5 * k, 3.2 * k, black);
          canvas.Ring(x, y, 6 * k, 2.2 * k, green);
          break;
        case MarkTarget:
          canvas.Ring(x, y, 6.5 * k, 3.2 * k, black);
          canvas.Ring(x, y, 6 * k, 2.2 * k, red);
          canvas.Cross(x, y, 3 * k, red);
          break;
        case MarkStart:
          canvas.Disc(x, y, 4.6 * k, white);
          canvas.Disc(x, y, 3.4 * k, blue);
          break;
      }
    }
  // The frame comes last so that no mark covers it.
  for (int x = 0; x < W; x++) canvas.Put(x, 0, white), canvas.Put(x, H - 1, white);
  for (int y = 0; y < H; y++) canvas.Put(0, y, white), canvas.Put(W - 1, y, white);
  return canvas.px;
}

// Expects width * height pixels, top row first; the alpha byte is dropped.
std::vector<uint8_t> BmpBytes(int width, int height, const std::vector<uint32_t>& argb) {
  // BMP rows are padded to a multiple of four bytes: 160 pixels take 480, while 5 pixels take 15
  // and are padded to 16.
  int row = (width * 3 + 3) & ~3;
  uint32_t pixels = static_cast<uint32_t>(row * height), size = 54 + pixels;
  // Zero filling supplies the row padding and the header fields not set below, among them "no
  // compression".
  std::vector<uint8_t> out(size, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, size);
  // Pixel data starts after the 14-byte file header and the 40-byte info header.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  out[26] = 1;
  out[28] = 24;
  put32(34, pixels);
  put32(38, 2835);
  put32(42, 2835);
  for (int y = 0; y < height; y++) {
    // A positive height in the header means the bottom row is stored first, so the rows are
    // flipped.
    uint8_t* dst = &out[54 + static_cast<size_t>(height - 1 - y) * row];
    for (int x = 0; x < width; x++) {
      uint32_t c = argb[static_cast<size_t>(y) * width + x];
      // The file wants blue, green, red, which is the ARGB value from its low byte up.
      dst[3 * x] = static_cast<uint8_t>(c);
      dst[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      dst[3 * x + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return out;
}
