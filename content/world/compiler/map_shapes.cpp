// The shapes of a map source and the blocks they make.
#include <algorithm>
#include <cmath>

#include "content/world/compiler/map_build.h"
#include "world/blockmap.h"

namespace {

// Turns the box, ramp, stairs and wall lines of a map source into eight-cornered blocks with a
// texture on each face. Each shape reads and checks its numbers, then resolves its surface, and
// only then builds, so a check that ends the shape leaves no partial geometry behind. Corners pass
// through Prism, by way of FlatBox for boxes and steps, to MapBuilder::AddBlock, which adds the
// builder's offset, puts the corners in order, textures the faces and appends to map.blocks.
// Problems go to the builder's diagnostics under the source line they came from.
constexpr double Pi = 3.14159265358979323846;
// AddBlock indexes this with a FaceLook value, so the order has to follow that enum. The error
// text also uses these words as option names, as in north=.
const char* const LookNames[LookCount] = {"top", "bottom", "north", "south", "east", "west"};

struct D3 {
  double x, y, z;
};
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 Cross(D3 u, D3 w) { return {u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x}; }
double Len(D3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// The outward normal of face f by the game's rule: corners c3, c2, c1, or
// c2, c1, c0 when the first three lie on a line.
D3 FaceNormalOf(const double* x, const double* y, const double* z, int f) {
  const signed char* row = FaceCorners[f];
  auto corner = [&](int i) { return D3{x[row[i]], y[row[i]], z[row[i]]}; };
  D3 a = corner(3), b = corner(2), c = corner(1);
  D3 n = Cross(Sub(b, a), Sub(c, b));
  // Corners that coincide or lie on one line give a cross product of zero; the remaining corner
  // then takes the place of c3. The limit is compared with twice the area of the triangle, since n
  // is not yet scaled.
  if (Len(n) < 1e-9) {
    a = corner(2), b = corner(1), c = corner(0);
    n = Cross(Sub(b, a), Sub(c, b));
  }
  double l = Len(n);
  // A face without area yields the zero vector instead of a division by zero. LookOf then files it
  // as south, because n.z > 0 fails.
  return l > 0 ? D3{n.x / l, n.y / l, n.z / l} : D3{0, 0, 0};
}

FaceLook LookOf(D3 n) {
  // n.y is the cosine of the slope. At 45 degrees it is 0.707, so such a ramp still counts as a
  // top; at 50 degrees it is 0.643 and the face counts as a side.
  if (n.y >= 0.7) return LookTop;
  if (n.y <= -0.7) return LookBottom;
  // On an exact diagonal the strict comparison picks north or south.
  if (std::fabs(n.x) > std::fabs(n.z)) return n.x > 0 ? LookEast : LookWest;
  return n.z > 0 ? LookNorth : LookSouth;
}

// Heading-style turn of an offset: a growing angle turns +z toward +x.
void Turn(double& dx, double& dz, double degrees) {
  double a = degrees * Pi / 180.0, c = std::cos(a), s = std::sin(a);
  // Both results are worked out before either is stored, since each formula needs both old values.
  // At 90 degrees the offset (0, 1) becomes (1, 0).
  double nx = dx * c + dz * s, nz = -dx * s + dz * c;
  dx = nx;
  dz = nz;
}

// A block over a four-cornered footprint (counter-clockwise from above),
// with a top and bottom height at each corner.
void Prism(MapBuilder& b, const double fx[4], const double fz[4], const double top[4],
           const double bottom[4], const Surface& s, const SourceLine& at) {
  double x[8], y[8], z[8];
  for (int i = 0; i < 4; i++) {
    // Corner i + 4 lies straight below corner i, so the sides are vertical and only the heights
    // can differ between corners.
    x[i] = x[i + 4] = fx[i];
    z[i] = z[i + 4] = fz[i];
    y[i] = top[i];
    y[i + 4] = bottom[i];
  }
  b.AddBlock(x, y, z, s, at);
}

void FlatBox(MapBuilder& b, double x0, double y0, double z0, double x1, double y1, double z1,
             double yaw, const Surface& s, const SourceLine& at) {
  // Goes round from the lowest x and z, first along +x, as Prism asks. A turn keeps that order, so
  // yaw needs no reordering.
  double fx[4] = {x0, x1, x1, x0}, fz[4] = {z0, z0, z1, z1};
  if (yaw != 0) {
    // The box turns about the middle of its own footprint, so its centre stays where the numbers
    // put it.
    double cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
    for (int i = 0; i < 4; i++) {
      double dx = fx[i] - cx, dz = fz[i] - cz;
      Turn(dx, dz, yaw);
      fx[i] = cx + dx;
      fz[i] = cz + dz;
    }
  }
  double top[4] = {y1, y1, y1, y1}, bottom[4] = {y0, y0, y0, y0};
  Prism(b, fx, fz, top, bottom, s, at);
}

// The axis a direction word names: +x, -x, +z, -z (or east, west, north, south).
bool Direction(const std::string& word, int& axis, int& sign) {
  // axis is 0 for x and 2 for z. An unknown word leaves both outputs unset, so the result must be
  // tested before they are used.
  if (word == "+x" || word == "east") axis = 0, sign = 1;
  else if (word == "-x" || word == "west") axis = 0, sign = -1;
  else if (word == "+z" || word == "north") axis = 2, sign = 1;
  else if (word == "-z" || word == "south") axis = 2, sign = -1;
  else return false;
  return true;
}

// A missing option counts as success and leaves out alone, so callers store the default there
// beforehand. False means the error has been reported and the shape should stop.
bool OptionNumber(MapBuilder& b, const SourceLine& at, const Words& w, const char* key, double& out) {
  const std::string* v = w.Option(key);
  if (!v) return true;
  if (!ParseNumber(*v, out)) {
    b.d.Error(at, "%s=%s is not a number", key, v->c_str());
    return false;
  }
  return true;
}

}  // namespace

// Too few arguments is an error here, but extra ones are left to the caller, which may need them,
// as a ramp needs its direction. On false, out may be partly filled.
bool ReadNumbers(MapBuilder& b, const SourceLine& at, const Words& w, size_t first, size_t count,
                 double* out, const char* usage) {
  if (w.args.size() < first + count) {
    b.d.Error(at, "expected %s", usage);
    return false;
  }
  for (size_t i = 0; i < count; i++) {
    if (!ParseNumber(w.args[first + i], out[i])) {
      b.d.Error(at, "'%s' is not a number (expected %s)", w.args[first + i].c_str(), usage);
      return false;
    }
  }
  return true;
}

// The block is put together in a local and appended at the very end, so a face without a usable
// texture drops the whole block and leaves no half-made one in the map.
void MapBuilder::AddBlock(const double x0[8], const double y0[8], const double z0[8],
                          const Surface& s, const SourceLine& at) {
  MapBlock blk;
  for (int i = 0; i < 8; i++) {
    blk.x[i] = x0[i] + offset[0];
    blk.y[i] = y0[i] + offset[1];
    blk.z[i] = z0[i] + offset[2];
  }
  // A footprint given the other way round would turn every face inward.
  if (FaceNormalOf(blk.x, blk.y, blk.z, 0).y < 0) {
    for (double* c : {blk.x, blk.y, blk.z}) {
      // Corners 0 and 2 stay while 1 and 3 trade places, which reverses the round. 5 and 7 follow
      // so that each bottom corner remains under its top one.
      std::swap(c[1], c[3]);
      std::swap(c[5], c[7]);
    }
  }
  blk.line = at.number;
  blk.onPlan = s.onPlan;
  for (int f = 0; f < 6; f++) {
    D3 n = FaceNormalOf(blk.x, blk.y, blk.z, f);
    // The look comes from the finished normal, not from the face index, so a box turned by yaw
    // gets the texture of the side it really faces.
    FaceLook look = LookOf(n);
    if (s.texture[look].empty()) {
      d.Error(at, "no texture for the %s faces (give tex=, side= or %s=)", LookNames[look],
              LookNames[look]);
      return;
    }
    int t = TextureNumber(s.texture[look], at);
    if (t < 0) return;
    blk.texture[f] = t;
    // A surface scale of zero or less counts as not given, and the texture's own repeat size
    // applies.
    double scale = s.scale[look] > 0 ? s.scale[look] : map.textures[t].scale;
    blk.scale[f] = scale;
    // Texture coordinate j belongs to corner row[3 - j].  World-aligned, so
    // neighbouring blocks tile without seams.
    double hx = -n.z, hz = n.x, hl = std::sqrt(hx * hx + hz * hz);
    // (hx, hz) runs level along a side face, at right angles to its normal. A flat top or bottom
    // has no such direction, hence the test before dividing.
    if (hl > 0) hx /= hl, hz /= hl;
    for (int j = 0; j < 4; j++) {
      int c = FaceCorners[f][3 - j];
      double u, v;
      // Tops and bottoms are mapped from x and z alone, so on a ramp the texture stretches along
      // the slope.
      if (look == LookTop || look == LookBottom) {
        u = blk.x[c] / scale;
        v = -blk.z[c] / scale;
      } else {
        // An east face has the normal (1, 0, 0) and so the direction (0, 1). With a scale of 2,
        // its corner at z 5 and y 3 gets u 2.5 and v -1.5.
        u = (blk.x[c] * hx + blk.z[c] * hz) / scale;
        v = -blk.y[c] / scale;
      }
      blk.u[4 * f + j] = static_cast<float>(u);
      blk.v[4 * f + j] = static_cast<float>(v);
    }
  }
  map.blocks.push_back(blk);
}

// box X0 Y0 Z0 X1 Y1 Z1 [yaw=DEG]
void ShapeBox(MapBuilder& b, const SourceLine& at, const Words& w) {
  double c[6];
  if (!ReadNumbers(b, at, w, 0, 6, c, "box X0 Y0 Z0 X1 Y1 Z1")) return;
  // Reported without leaving, so other mistakes on the same line show up too.
  if (w.args.size() > 6) b.d.Error(at, "box takes six numbers; '%s' is extra", w.args[6].c_str());
  double yaw = 0;
  if (!OptionNumber(b, at, w, "yaw", yaw)) return;
  // The two corners may be given in either order; FlatBox gets the low one first.
  double x0 = std::min(c[0], c[3]), x1 = std::max(c[0], c[3]);
  double y0 = std::min(c[1], c[4]), y1 = std::max(c[1], c[4]);
  double z0 = std::min(c[2], c[5]), z1 = std::max(c[2], c[5]);
  if (x1 - x0 < 0.01 || y1 - y0 < 0.01 || z1 - z0 < 0.01) {
    b.d.Error(at, "the box is flat (each side must be at least 0.01)");
    return;
  }
  Surface s;
  if (!b.ResolveSurface(w, at, s)) return;
  FlatBox(b, x0, y0, z0, x1, y1, z1, yaw, s, at);
}

// ramp X0 Z0 X1 Z1 YLOW YHIGH DIR [base=Y] [steep]: rises toward DIR.
void ShapeRamp(MapBuilder& b, const SourceLine& at, const Words& w) {
  double c[6];
  const char* usage = "ramp X0 Z0 X1 Z1 YLOW YHIGH DIRECTION";
  if (!ReadNumbers(b, at, w, 0, 6, c, usage)) return;
  int axis, sign;
  if (w.args.size() < 7 || !Direction(w.args[6], axis, sign)) {
    b.d.Error(at, "expected %s (the direction it rises: +x, -x, +z or -z)", usage);
    return;
  }
  double x0 = std::min(c[0], c[2]), x1 = std::max(c[0], c[2]);
  double z0 = std::min(c[1], c[3]), z1 = std::max(c[1], c[3]);
  // Without base= the low end is an edge 0.1 high, so the face there has an area and a normal.
  double low = c[4], high = c[5], base = low - 0.1;
  if (!OptionNumber(b, at, w, "base", base)) return;
  double run = axis == 0 ? x1 - x0 : z1 - z0;
  if (run < 0.05 || x1 - x0 < 0.01 || z1 - z0 < 0.01 || high <= low) {
    b.d.Error(at, "the ramp must have a length, a width and rise (YHIGH above YLOW)");
    return;
  }
  if (base > low - 0.01) {
    b.d.Error(at, "base=%g must lie below the low end (%g)", base, low);
    return;
  }
  // A rise of 3 over a run of 3 is 45 degrees and passes; over a run of 2.5 it is 50.2 and needs
  // 'steep'.
  double slope = std::atan2(high - low, run) * 180.0 / Pi;
  if (slope >= MaxWalkSlope && !w.Has("steep") &&
      std::find(w.args.begin(), w.args.end(), "steep") == w.args.end()) {
    b.d.Error(at, "the ramp is %.1f degrees steep: characters slide down from %g degrees "
                  "(write 'steep' if that is meant)", slope, MaxWalkSlope);
    return;
  }
  Surface s;
  if (!b.ResolveSurface(w, at, s)) return;
  double fx[4] = {x0, x1, x1, x0}, fz[4] = {z0, z0, z1, z1}, top[4], bottom[4];
  for (int i = 0; i < 4; i++) {
    // Each corner is at one end of the run, so along is 0 or 1 but for rounding, and the test
    // against 0.5 picks the exact height. Rising toward -x from x 4 to 0, the corner at 4 has 1,
    // flipped to 0, and gets low.
    double along = axis == 0 ? (fx[i] - x0) / run : (fz[i] - z0) / run;
    if (sign < 0) along = 1 - along;
    top[i] = along > 0.5 ? high : low;
    bottom[i] = base;
  }
  Prism(b, fx, fz, top, bottom, s, at);
}

// stairs X0 Z0 X1 Z1 YLOW YHIGH DIR [steps=N] [base=Y]: one block per step,
// rising toward DIR; the last step is level with YHIGH.
void ShapeStairs(MapBuilder& b, const SourceLine& at, const Words& w) {
  double c[6];
  const char* usage = "stairs X0 Z0 X1 Z1 YLOW YHIGH DIRECTION";
  if (!ReadNumbers(b, at, w, 0, 6, c, usage)) return;
  int axis, sign;
  if (w.args.size() < 7 || !Direction(w.args[6], axis, sign)) {
    b.d.Error(at, "expected %s (the direction it rises: +x, -x, +z or -z)", usage);
    return;
  }
  double x0 = std::min(c[0], c[2]), x1 = std::max(c[0], c[2]);
  double z0 = std::min(c[1], c[3]), z1 = std::max(c[1], c[3]);
  // The base may equal low here, unlike on a ramp, because even the first step ends one rise above
  // it.
  double low = c[4], high = c[5], base = low;
  if (!OptionNumber(b, at, w, "base", base)) return;
  if (high <= low || x1 - x0 < 0.05 || z1 - z0 < 0.05) {
    b.d.Error(at, "the stairs must have a length, a width and rise (YHIGH above YLOW)");
    return;
  }
  // The default is a step for every 0.25 of height, rounded up: 1.1 gives 5 steps of 0.22. The
  // 1e-9 keeps a rounding error on an exact multiple from adding a step.
  int steps = static_cast<int>(std::ceil((high - low) / 0.25 - 1e-9));
  if (const std::string* n = w.Option("steps")) {
    if (!ParseInteger(*n, steps) || steps < 1 || steps > 40) {
      b.d.Error(at, "steps=%s: give a whole number from 1 to 40", n->c_str());
      return;
    }
  }
  double rise = (high - low) / steps;
  // Mostly a guard on steps=: a height of 2 in 6 steps rises 0.333 each and is refused.
  if (rise > MaxStepRise + 1e-9) {
    b.d.Error(at, "each step rises %.3f; characters climb at most %.2f (give more steps)", rise,
              MaxStepRise);
    return;
  }
  if (base > low + 1e-9) {
    b.d.Error(at, "base=%g must not lie above the foot of the stairs (%g)", base, low);
    return;
  }
  Surface s;
  if (!b.ResolveSurface(w, at, s)) return;
  double run = axis == 0 ? x1 - x0 : z1 - z0;
  for (int k = 0; k < steps; k++) {
    // The far edge of one step and the near edge of the next come from the same expression, so no
    // gap opens between them.
    double a = run * k / steps, e = run * (k + 1) / steps;
    double sx0 = x0, sx1 = x1, sz0 = z0, sz1 = z1;
    if (axis == 0) {
      // Toward the minus side the steps are laid from the high coordinate back, so the lowest one,
      // k = 0, starts at x1 or z1.
      if (sign > 0) sx0 = x0 + a, sx1 = x0 + e;
      else sx0 = x1 - e, sx1 = x1 - a;
    } else {
      if (sign > 0) sz0 = z0 + a, sz1 = z0 + e;
      else sz0 = z1 - e, sz1 = z1 - a;
    }
    // Each step is a full column from base up to its tread, not a slab resting on the one below.
    FlatBox(b, sx0, base, sz0, sx1, low + rise * (k + 1), sz1, 0, s, at);
  }
}

// wall X0 Z0 X1 Z1 Y0 Y1 THICK [door=AT:WIDTH:HEIGHT]... [window=AT:WIDTH:SILL:TOP]...
// A wall along the line, THICK across it, with openings AT units from its start.
void ShapeWall(MapBuilder& b, const SourceLine& at, const Words& w) {
  double c[7];
  if (!ReadNumbers(b, at, w, 0, 7, c, "wall X0 Z0 X1 Z1 Y0 Y1 THICKNESS")) return;
  double dx = c[2] - c[0], dz = c[3] - c[1], length = std::sqrt(dx * dx + dz * dz);
  double y0 = std::min(c[4], c[5]), y1 = std::max(c[4], c[5]), thick = c[6];
  if (length < 0.05 || y1 - y0 < 0.05 || thick < 0.02) {
    b.d.Error(at, "the wall must have a length, a height and a thickness");
    return;
  }
  // from and to are distances along the wall; bottom and top are heights on the same scale as y0
  // and y1.
  struct Opening {
    double from, to, bottom, top;
  };
  std::vector<Opening> openings;
  // Walks the whole option list, because door= and window= may each appear several times.
  for (const auto& o : w.options) {
    bool door = o.first == "door";
    if (!door && o.first != "window") continue;
    std::vector<double> v;
    size_t start = 0;
    bool ok = true;
    // The <= makes a trailing colon open one more, empty field, so door=4:1:2.2: has four fields
    // and is refused.
    while (start <= o.second.size()) {
      size_t colon = o.second.find(':', start);
      if (colon == std::string::npos) colon = o.second.size();
      double n;
      if (!ParseNumber(o.second.substr(start, colon - start), n)) ok = false;
      v.push_back(n);
      start = colon + 1;
    }
    if (!ok || v.size() != (door ? 3u : 4u)) {
      b.d.Error(at, door ? "door=AT:WIDTH:HEIGHT expected, not door=%s"
                         : "window=AT:WIDTH:SILL:TOP expected, not window=%s",
                o.second.c_str());
      return;
    }
    // Heights count from the foot of the wall. With y0 at 3, window=2:1:1:2 covers 2 to 3 along
    // the wall and 4 to 5 in height.
    Opening op = door ? Opening{v[0], v[0] + v[1], y0, y0 + v[2]}
                      : Opening{v[0], v[0] + v[1], y0 + v[2], y0 + v[3]};
    if (op.from < 0 || op.to > length + 1e-9 || op.to - op.from < 0.1 || op.top <= op.bottom ||
        op.bottom < y0 - 1e-9 || op.top > y1 + 1e-9) {
      b.d.Error(at, "the %s at %g does not fit in the wall (length %.2f, height %.2f)",
                o.first.c_str(), v[0], length, y1 - y0);
      return;
    }
    if (door && v[2] < 2.1) {
      b.d.Error(at, "the door is %.2f high: a character needs 2.1", v[2]);
      return;
    }
    openings.push_back(op);
  }
  // Once sorted by start, only neighbours need comparing, and the build loop can walk the wall
  // once from end to end.
  std::sort(openings.begin(), openings.end(),
            [](const Opening& p, const Opening& q) { return p.from < q.from; });
  for (size_t i = 1; i < openings.size(); i++)
    if (openings[i].from < openings[i - 1].to - 1e-9) {
      b.d.Error(at, "two openings overlap at %g", openings[i].from);
      return;
    }
  Surface s;
  if (!b.ResolveSurface(w, at, s)) return;
  // (ux, uz) is the unit vector along the wall and (nx, nz) the one across it; the length check
  // above rules out dividing by zero.
  double ux = dx / length, uz = dz / length, nx = -uz, nz = ux;
  auto piece = [&](double from, double to, double bottom, double top) {
    // Drops pieces without size, such as the strip below a door or the gap between two openings
    // that touch.
    if (to - from < 1e-6 || top - bottom < 1e-6) return;
    double h = thick / 2;
    double lu[4] = {from, to, to, from}, lw[4] = {-h, -h, h, h};
    double fx[4], fz[4], tops[4], bottoms[4];
    for (int i = 0; i < 4; i++) {
      fx[i] = c[0] + lu[i] * ux + lw[i] * nx;
      fz[i] = c[1] + lu[i] * uz + lw[i] * nz;
      tops[i] = top;
      bottoms[i] = bottom;
    }
    Prism(b, fx, fz, tops, bottoms, s, at);
  };
  // done is how far the wall is built. A wall 10 long and 3 high with door=4:1:2.2 becomes 0 to 4
  // at full height, a lintel over 4 to 5 from 2.2 to 3, and 5 to 10 at full height.
  double done = 0;
  for (const Opening& op : openings) {
    piece(done, op.from, y0, y1);
    piece(op.from, op.to, y0, op.bottom);
    piece(op.from, op.to, op.top, y1);
    done = op.to;
  }
  piece(done, length, y0, y1);
}
