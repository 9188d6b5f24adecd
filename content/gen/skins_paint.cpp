// Paints one texel of a skin: what the body region there wears, its pattern,
// wear and dirt, and the light baked in.
#include <cmath>

#include "gen/body.h"
#include "gen/skins.h"
#include "kit/noise.h"
#include "kit/shade.h"

using namespace kit;

namespace {

float Luma(Rgba c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Dark kit melts into a night's fog at 25-40 units.  The parts that catch
// the light (helmet, cap, collar, gloves, webbing) are lifted towards a pale
// grey, the darker they are the more, so a figure keeps its outline; light
// colours are left as they are.
Rgba Accent(Rgba c, float amount) {
  // The lift falls linearly to zero at a luma of 0.4. With amount 0.55, a luma of 0.1 gives 0.55 *
  // 0.75 = 0.41, while a luma of 0.4 or more gives 0 and the colour passes through unchanged.
  float t = amount * Saturate((0.4f - Luma(c)) / 0.4f);
  return Shift(c, -t);
}

// Cloth: fine weave, soft folds.
Rgba Fabric(Rgba c, Vec3 p, uint32_t seed, float folds = 1) {
  // The weave is one random value per cell of 1/900 unit, at most 2.5 percent up or down. Rounding
  // to an integer before the cast matters: a negative integer wraps to a defined unsigned value, a
  // negative float would not.
  float weave = (HashFloat(uint32_t(std::lround(p.x * 900)), uint32_t(std::lround(p.y * 900)),
                           uint32_t(std::lround(p.z * 900)), seed) - 0.5f) * 0.05f;
  float grain = Fbm3(p.x * 60, p.y * 60, p.z * 60, seed + 1, 2) * 0.05f;
  // Folds vary faster along y (26) than along x and z (9), so they lie across the body. The
  // pattern depends on position and seed alone, so two regions that pass the same seed and fold
  // amount join without a visible break.
  float fold = Fbm3(p.x * 9, p.y * 26, p.z * 9, seed + 2, 3) * 0.09f * folds;
  return c * (1 + weave + grain + fold);
}

// Only the base colour comes from the caller. The other colours are top1 to top3 even for trousers
// and helmets, and the seed is the same for all of them, so the blotches run on from one garment
// to the next. Patterns without a case return the base untouched; Garment adds the stripes and
// Trousers the denim.
Rgba Camo(const SkinDef& d, int pattern, Vec3 p, Rgba base) {
  Rgba c1 = Hex(d.top1), c2 = Hex(d.top2), c3 = Hex(d.top3);
  uint32_t s = d.seed * 7;
  switch (pattern) {
    case P_WOODLAND:
    case P_DESERT: {
      float f1 = Fbm3(p.x * 7, p.y * 7, p.z * 7, s, 3), f2 = Fbm3(p.x * 8 + 9, p.y * 8, p.z * 8, s + 1, 3);
      float f3 = Fbm3(p.x * 13, p.y * 13 + 5, p.z * 13, s + 2, 2);
      Rgba c = base;
      // Each layer paints over the one before, so the order of these tests decides which colour
      // wins where blotches overlap. The third colour belongs to woodland alone; desert stays at
      // three colours with its base.
      if (f1 > 0.12f) c = c1;
      if (f2 > 0.18f) c = c2;
      if (pattern == P_WOODLAND && f3 > 0.3f) c = c3;
      return c;
    }
    case P_SNOW: {
      float f1 = Fbm3(p.x * 9, p.y * 9, p.z * 9, s, 3), f2 = Fbm3(p.x * 14, p.y * 14, p.z * 14, s + 1, 2);
      Rgba c = base;
      if (f1 > 0.3f) c = c1;
      if (f2 > 0.42f) c = c2;
      return c;
    }
    case P_URBAN: {
      // Splinter shapes: noise sampled on a slanted coarse grid.
      float q = 0.035f;
      // Snapping to steps of 0.035 makes all texels of a cell read the same noise, which gives
      // hard edges. Mixing y into x and z into y before the snap slants those edges.
      float x = std::floor((p.x + p.y * 0.6f) / q) * q, y = std::floor((p.y - p.z * 0.5f) / q) * q;
      float z = std::floor(p.z / q) * q;
      float f1 = Fbm3(x * 6, y * 6, z * 6, s, 2), f2 = Fbm3(x * 7 + 3, y * 7, z * 7, s + 1, 2);
      Rgba c = base;
      if (f1 > 0.15f) c = c1;
      if (f2 > 0.25f) c = c2;
      if (f1 < -0.35f) c = c3;
      return c;
    }
    case P_DIGITAL: {
      float q = 0.016f;
      float x = std::floor(p.x / q) * q, y = std::floor(p.y / q) * q, z = std::floor(p.z / q) * q;
      // One field picks among all four colours here. The 0.016 grid turns x = 0.05 into 0.048, and
      // the hash adds up to 0.125 either way so that blotch borders break up into single blocks.
      // The 5000 keeps x and z from going negative before the unsigned cast; y has no such offset
      // and counts on heights from zero up.
      float f1 = Fbm3(x * 8, y * 8, z * 8, s, 3) + (HashFloat(uint32_t(x * 1000 + 5000), uint32_t(y * 1000), uint32_t(z * 1000 + 5000), s) - 0.5f) * 0.25f;
      Rgba c = base;
      if (f1 > 0.1f) c = c1;
      if (f1 < -0.2f) c = c2;
      // This must come after the 0.1 test, which is also true here: a value of 0.45 first takes
      // top1 and then top3.
      if (f1 > 0.38f) c = c3;
      return c;
    }
    default:
      return base;
  }
}

Rgba Garment(const SkinDef& d, Vec3 p, Vec2 local, int tag) {
  Rgba base = Hex(d.top0);
  Rgba c = Camo(d, d.topPattern, p, base);
  if (d.topPattern == P_STRIPES) {
    // Stripes repeat every 1/38 unit and fill 22 percent of that. At local.x = 0.08, u is 3.04,
    // its fraction 0.04 is below 0.22, and the texel is striped. Floor, unlike fmod, keeps the
    // fraction in 0..1 for negative positions too. Arms measure along x + z instead of the chart's
    // own coordinate.
    float u = (tag == R_TORSO ? local.x : p.z + p.x) * 38;
    if (u - std::floor(u) < 0.22f) c = Hex(d.top1);
  }
  return Fabric(c, p, d.seed);
}

Rgba Trousers(const SkinDef& d, Vec3 p) {
  Rgba base = Hex(d.trousers);
  Rgba c = Camo(d, d.legPattern, p, base);
  if (d.legPattern == P_DENIM) {
    float twill = std::sin((p.y * 260 + p.x * 260 + p.z * 260)) * 0.04f;
    float fade = Fbm3(p.x * 10, p.y * 5, p.z * 10, d.seed + 40, 3) * 0.12f;
    // A worn patch on the front of the knee, centred at height 0.58: 0.12 there, and about 0.044
    // at a distance of 0.1. The negative Shift below lightens the cloth, as it does in Accent.
    float knee = std::exp(-std::pow((p.y - 0.58f) / 0.1f, 2.0f)) * (p.z < 0 ? 0.12f : 0.0f);
    c = Shift(c, -(fade + knee + 0.05f));
    c = c * (1 + twill);
  }
  return Fabric(c, p, d.seed + 9);
}

Rgba SkinTone(const SkinDef& d, Vec3 p) {
  Rgba c = Hex(d.skin);
  float mottle = Fbm3(p.x * 40, p.y * 40, p.z * 40, d.seed + 3, 3) * 0.05f;
  c = c * (1 + mottle);
  // Noise between -0.35 and 0.2 leaves the tone alone, so only patches turn green or red. Torn
  // clothes in PaintSkin show this same skin, so the patches run on beneath the cloth.
  if (d.zombie) {
    float rot = Fbm3(p.x * 14, p.y * 14, p.z * 14, d.seed + 4, 3);
    if (rot > 0.2f) c = LerpRgba(c, Hex(0x5A6A44), 0.5f);
    if (rot < -0.35f) c = LerpRgba(c, Hex(0x6A2A22), 0.4f);
  }
  return c;
}

// The figure faces -z. The small margin leaves texels near the side line out of the front, so
// features painted on the front stop short of the sides.
bool Front(Vec3 p) { return p.z < -0.02f; }

// The face and the hair painted on the head.
Rgba Head(const SkinDef& d, Vec3 p, float* spec) {
  Rgba skin = SkinTone(d, p);
  Rgba hair = Hex(d.hair);
  float ax = std::fabs(p.x), y = p.y;
  bool front = Front(p);
  // Hair line: high at the forehead, lower at the sides and the back.
  float back = Saturate((p.z + 0.02f) / 0.1f);
  // In the middle of the forehead the line is at 2.19, at the sides of the front 2.12. Behind,
  // where back reaches 1 at z = 0.08, both drop by 0.14, to 2.05 and 1.98.
  float hairline = Mix(2.19f, 2.12f, Saturate(ax / 0.1f)) - 0.14f * back;
  Rgba c = skin;
  // A metal head returns before hair, face, beard and blood, so none of those fields affect it
  // apart from the colours read here.
  if (d.hairStyle == H_METAL) {
    c = Fabric(Hex(d.top0), p, d.seed, 0) * (1 + 0.1f * Fbm3(p.x * 20, p.y * 20, p.z * 20, 5, 2));
    float seam = std::fabs(p.x) < 0.004f || std::fabs(y - 2.2f) < 0.003f ? 0.6f : 1.0f;
    c = c * seam;
    *spec = 0.18f * Highlight(Vec3{0, 1, 0}, 1);
    if (front && y > 2.095f && y < 2.14f) {
      float glow = 1 - std::fabs(y - 2.118f) / 0.022f;
      c = LerpRgba(Hex(0x200808), Hex(d.inner), Saturate(glow * 1.6f));
      *spec = 0.25f * glow;
    }
    return c;
  }
  bool hairHere = false;
  // Fringe is a band round the sides and back that leaves the crown bare. Bald, mask and wrap
  // paint no hair here; the last two are covered further down.
  switch (d.hairStyle) {
    case H_CROP:
      hairHere = y > hairline + 0.01f;
      break;
    case H_FULL:
      hairHere = y > hairline - 0.005f;
      break;
    case H_FRINGE:
      hairHere = y > 2.08f && y < 2.17f && (ax > 0.07f || back > 0.5f);
      break;
    default:
      break;
  }
  if (hairHere) {
    float strands = Fbm3(p.x * 90, p.y * 20, p.z * 90, d.seed + 6, 3);
    Rgba h = hair * (1 + 0.18f * strands);
    if (d.hairStyle == H_CROP) h = LerpRgba(skin, h, 0.75f);
    float edge = Saturate((y - hairline) / 0.012f);
    // Full hair starts 0.005 below the line at 40 percent and is solid 0.012 above it, which
    // softens the edge. The fringe has its own fixed band, unrelated to the hair line, so it takes
    // full strength.
    c = LerpRgba(c, h, d.hairStyle == H_FRINGE ? 1.0f : 0.4f + 0.6f * edge);
  }
  if (d.hairStyle == H_BALD || d.hairStyle == H_FRINGE) {
    // A shine on the scalp.
    if (y > 2.17f) *spec = 0.12f * std::pow(Saturate((y - 2.17f) / 0.1f), 2.0f);
  }
  // Face.
  if (front) {
    float fx = p.x, fy = y;
    // Eyes.
    for (int s = -1; s <= 1; s += 2) {
      float ex = fx - s * 0.04f, ey = fy - 2.118f;
      // An ellipse test: e is 1 on the rim of the eye, which is 0.021 wide and 0.0105 high from
      // its centre. Between 1 and 1.6 only the socket shade shows; below 1 the eye colours replace
      // it.
      float e = (ex * ex) / (0.021f * 0.021f) + (ey * ey) / (0.0105f * 0.0105f);
      if (e < 1.6f) c = c * (1 - 0.18f * (1.6f - e) / 1.6f);  // socket shade
      if (e < 1) {
        Rgba white = d.zombie ? Hex(0xC8C08A) : Hex(0xEEEAE4);
        float ir = std::hypot(ex, ey);
        Rgba iris = d.zombie ? Hex(0x8A1A10) : Hex(0x3A2A1E);
        c = ir < 0.0085f ? (ir < 0.0042f ? Hex(0x0A0808) : iris) : white;
        if (ey > 0.006f) c = c * 0.5f;  // upper lid line
      }
      // Brows.
      float bx = ex * s, by = fy - (2.142f + 0.006f * (1 - std::fabs(bx) / 0.03f));
      if (std::fabs(by) < 0.0055f && bx > -0.024f && bx < 0.028f && d.hairStyle != H_MASK)
        c = LerpRgba(c, hair * 0.8f, 0.8f);
    }
    // Mouth.
    float my = fy - 2.035f;
    if (std::fabs(fx) < 0.03f && std::fabs(my) < 0.008f) {
      float lip = 1 - std::fabs(my) / 0.008f;
      Rgba lipC = d.zombie ? Hex(0x3A1A14) : MulRgb(Shift(Hex(d.skin), 0.28f), Rgba{1.05f, 0.85f, 0.85f, 1});
      // The first letter of the skin's name switches this lip colour, and the stockings in LegWear
      // as well, so renaming a skin can change how it is painted. It also overrides the zombie lip
      // colour chosen just above.
      if (d.name[0] == 'w') lipC = Hex(0xA02838);
      c = LerpRgba(c, lipC, 0.5f + 0.5f * lip);
      if (std::fabs(my) < 0.0018f) c = c * 0.55f;
      if (d.zombie && std::fabs(my) < 0.005f && std::fmod(std::fabs(fx) * 300, 2.0f) < 1.2f) c = Hex(0xC8BC90);
    }
    // Cheeks and nose shadow.
    float cheek = std::exp(-(std::pow((ax - 0.055f) / 0.02f, 2.0f) + std::pow((fy - 2.075f) / 0.02f, 2.0f)));
    if (!d.zombie) c = LerpRgba(c, Hex(0xD07060), 0.12f * cheek);
    // Beard.
    if (d.beard && fy < 2.065f && !(std::fabs(fx) < 0.032f && std::fabs(my) < 0.009f)) {
      // Beard 1 is a thin stubble at 35 percent, other non-zero values cover 90 percent. It fades
      // in over 0.01 below 2.065: at height 2.06, a value of 2 gives 0.9 * 0.5 = 45 percent. The
      // mouth box is left out so the lips stay visible, and only beard 2 goes on round the sides.
      float amount = d.beard == 1 ? 0.35f : 0.9f;
      float strands = Fbm3(p.x * 120, p.y * 60, p.z * 120, d.seed + 8, 2);
      c = LerpRgba(c, hair * (1 + 0.2f * strands), amount * Saturate((2.065f - fy) / 0.01f));
    }
  } else if (d.beard == 2 && y < 2.06f && ax > 0.07f) {
    c = LerpRgba(c, hair, 0.8f);
  }
  // Masks and wraps over everything else.
  if (d.hairStyle == H_MASK) {
    // A wide opening: the band of skin round the eyes is what shows of a
    // masked face across a dark yard.
    bool eyes = front && y > 2.088f && y < 2.15f && ax < 0.085f;
    if (!eyes) c = Fabric(Accent(Hex(d.hair), 0.12f), p, d.seed + 12, 0.5f);
  }
  if (d.hairStyle == H_WRAP) {
    bool face = front && y < 2.165f && y > 1.99f && ax < 0.085f;
    if (!face) {
      float fold = std::sin((p.y * 90 + std::atan2(p.x, p.z) * 3)) * 0.07f;
      c = Fabric(Hex(d.cap), p, d.seed + 13, 0.6f) * (1 + fold);
    }
  }
  if (d.zombie) {
    // Blood comes after masks and wraps so that it stains them too. Below the mouth at the front
    // the limit drops from 0.45 to 0.25, which makes stains more frequent there.
    float blood = Fbm3(p.x * 25, p.y * 25, p.z * 25, d.seed + 14, 3);
    if (blood > 0.45f || (front && y < 2.03f && blood > 0.25f)) c = LerpRgba(c, Hex(0x5A0C08), 0.7f);
  }
  return c;
}

// The top at height y (torso only): collars, openings, buttons, pockets.
Rgba Torso(const SkinDef& d, Vec3 p, Vec2 local, float* spec, float* ao) {
  float y = p.y, ax = std::fabs(p.x);
  bool front = Front(p);
  Rgba skin = SkinTone(d, p);
  Rgba g = Garment(d, p, local, R_TORSO);
  // The neck returns early, so the styles below never reach above 1.86. Head coverings are tested
  // before the coat's scarf and bare skin, and they use the same seed offsets as Head (12 and 13),
  // so the cloth continues across the join.
  if (y > 1.86f) {  // the neck
    *ao = Mix(0.75f, 1.0f, Saturate((y - 1.86f) / 0.07f));
    if (d.hairStyle == H_MASK) return Fabric(Hex(d.hair), p, d.seed + 12, 0.5f);
    if (d.hairStyle == H_METAL) return Hex(0x4A4E54) * (std::fmod(y * 200, 2.0f) < 1 ? 0.8f : 1.0f);
    if (d.hairStyle == H_WRAP) return Fabric(Hex(d.cap), p, d.seed + 13, 0.6f);
    if (d.top == T_COAT) return Fabric(Hex(d.inner), p, d.seed, 0.3f);
    return skin;
  }
  Rgba c = g;
  switch (d.top) {
    case T_TSHIRT: {
      // A round neckline: 1.815 at the centre of the front, 1.83 at 0.05 to either side, and level
      // at 1.845 behind.
      float neck = front ? 1.815f + 0.6f * ax * ax * 10 : 1.845f;
      if (y > neck) c = skin;
      else if (y > neck - 0.012f) c = g * 0.85f;
      if (d.top2 && front && std::hypot(p.x + 0.0f, y - 1.6f) < 0.045f) c = Hex(d.top2) * 0.95f;
      break;
    }
    case T_SHIRT:
    case T_UNIFORM: {
      if (front && y > 1.79f - 0.9f * std::max(0.0f, 0.04f - ax)) {
        if (ax < 0.035f && y > 1.8f - (0.035f - ax) * 1.2f) c = d.tie ? Hex(d.tie) : skin;
      }
      if (y > 1.82f) c = Accent(g * 1.06f, 0.5f);  // collar
      if (front && ax < 0.004f && y < 1.8f) c = g * 0.8f;  // placket
      if (front && ax < 0.01f && std::fmod(y, 0.07f) < 0.012f && y < 1.78f) c = Hex(0xE8E4DC) * 0.9f;
      // The tie comes after collar, placket and buttons because it hangs over them. Its half width
      // grows from 0.014 at 1.84 to about 0.024 at 1.5.
      if (d.tie && front && y < 1.84f && y > 1.5f && ax < 0.014f + (1.84f - y) * 0.03f) {
        c = Fabric(Hex(d.tie), p, d.seed + 20, 0.2f);
      }
      if (d.top == T_UNIFORM && front) {
        for (int s = -1; s <= 1; s += 2) {
          float px = p.x - s * 0.095f;
          if (std::fabs(px) < 0.045f && y > 1.53f && y < 1.66f) {
            c = c * 0.94f;
            if (y > 1.63f) c = c * 0.9f;  // flap
            if (std::fabs(px) > 0.042f || std::fabs(y - 1.63f) < 0.003f) c = c * 0.7f;
          }
        }
        // Badge on the left chest (the character's left is +x).
        float bx = p.x - 0.095f, by = y - 1.7f;
        if (std::fabs(bx) + std::fabs(by) * 0.8f < 0.025f) {
          c = Hex(d.top2);
          *spec = 0.15f;
        }
        if (y > 1.74f && ax > 0.12f) c = Hex(d.top1);  // epaulettes
      }
      break;
    }
    case T_SUIT:
    case T_COAT: {
      // Half the width of the V between the lapels, growing with height: 0.10 at 1.8 and nothing
      // at 1.48. Below that it is negative, so ax, which is never negative, cannot fall inside and
      // the front stays closed.
      float open = (y - 1.48f) * 0.32f;
      if (front && ax < open) {
        c = Fabric(Hex(d.inner), p, d.seed + 21, 0.2f);
        if (d.tie && ax < 0.014f + (1.84f - y) * 0.025f) c = Fabric(Hex(d.tie), p, d.seed + 22, 0.2f);
        if (d.tie && std::fmod((y + p.x) * 40, 1.0f) < 0.2f && ax < 0.02f) c = c * 0.8f;
      } else if (front && ax < open + 0.012f) {
        c = Accent(g * 0.7f, 0.35f);  // lapel edge, catching the light
      }
      if (front && ax < 0.006f && y < 1.48f) c = g * 0.7f;
      // A coat gets two columns of buttons, 0.06 to each side; a suit gets one on the centre line.
      if (front && std::fabs(ax - (d.top == T_COAT ? 0.06f : 0.0f)) < 0.008f &&
          (std::fabs(y - 1.42f) < 0.008f || std::fabs(y - 1.32f) < 0.008f))
        c = Hex(0x1A1814);
      if (d.top == T_COAT && y < 1.2f && y > 1.15f) c = Fabric(Hex(d.top2), p, d.seed + 23, 0.2f);
      if (front && p.x > 0.08f && p.x < 0.16f && std::fabs(y - 1.68f) < 0.003f) c = g * 0.75f;  // pocket
      break;
    }
    case T_FATIGUES: {
      if (y > 1.8f) c = Accent(g, 0.55f);  // collar
      if (front && ax < 0.005f) c = g * 0.7f;
      if (front) {
        for (int s = -1; s <= 1; s += 2) {
          float px = p.x - s * 0.1f;
          if (std::fabs(px) < 0.05f && y > 1.5f && y < 1.65f) {
            if (std::fabs(px) > 0.046f || std::fabs(y - 1.6f) < 0.003f || y < 1.504f) c = c * 0.72f;
          }
        }
        if (p.x < -0.06f && p.x > -0.15f && y > 1.67f && y < 1.7f) c = Hex(d.top3) * 1.1f;  // name tape
      }
      break;
    }
    case T_TUNIC: {
      if (front && ax > 0.06f) c = Fabric(Hex(d.inner), p, d.seed + 24, 0.4f);
      if (!front) c = Fabric(Hex(d.inner), p, d.seed + 24, 0.4f);
      if (y > 1.78f) c = Fabric(Hex(d.cap), p, d.seed + 13, 0.6f);  // the scarf
      break;
    }
    case T_TANK: {
      // Three cuts are joined: the arm holes, a front neckline that dips to 1.742 in the middle,
      // and a straight one behind at 1.79. The ribbing two lines down is kept off the bare parts.
      bool bare = (y > 1.6f && ax > 0.095f) || (front && y > 1.76f - 0.3f * std::max(0.0f, 0.06f - ax)) ||
                  (!front && y > 1.79f);
      if (bare) c = skin;
      c = bare ? c : c * (1 + 0.04f * std::sin(p.x * 700));
      break;
    }
    case T_ROBOT: {
      Rgba m = Hex(d.top0);
      // The fixed seed 9 is shared with the robot's arms and legs, so the metal's mottling does
      // not depend on the skin's own seed.
      m = m * (1 + 0.08f * Fbm3(p.x * 30, p.y * 30, p.z * 30, 9, 3));
      bool seam = std::fabs(std::fmod(y + 1.0f, 0.1f)) < 0.004f || std::fabs(ax - 0.09f) < 0.003f;
      c = seam ? m * 0.5f : m;
      if (std::fmod(ax + 0.01f, 0.09f) < 0.012f && std::fmod(y + 0.02f, 0.1f) < 0.012f) c = Hex(d.top2);
      if (front && std::hypot(p.x, y - 1.6f) < 0.035f) {
        float r = std::hypot(p.x, y - 1.6f) / 0.035f;
        c = LerpRgba(Hex(d.inner), Hex(0x401010), r * r);
        *spec = 0.3f * (1 - r);
      } else {
        *spec = 0.12f;
      }
      break;
    }
    case T_BLOUSE: {
      float neck = front ? 1.78f + 1.2f * std::max(0.0f, ax - 0.02f) : 1.84f;
      if (y > neck) c = skin;
      if (front && ax < 0.004f && y < neck) c = g * 0.85f;
      break;
    }
    case T_HOODIE: {
      if (!front && y > 1.76f) c = g * (0.8f + 0.1f * std::sin(p.x * 80));
      if (front && y > 1.82f - ax) c = skin;
      if (front && std::fabs(ax - 0.03f) < 0.004f && y > 1.66f && y < 1.8f) c = Hex(d.top2);
      if (front && ax < 0.11f && y > 1.2f && y < 1.36f) {
        c = c * 0.93f;
        if (std::fabs(ax - 0.11f) < 0.004f || std::fabs(y - 1.36f) < 0.004f) c = c * 0.75f;
      }
      break;
    }
    case T_JACKET: {
      if (front && ax < 0.04f) c = Fabric(Hex(d.inner), p, d.seed + 25, 0.2f);
      // The zip straddles the edge of the opening at 0.04, so it has to be painted after the inner
      // cloth. The max at the end gives the whole jacket a slight shine without lowering the zip's
      // 0.12.
      if (front && std::fabs(ax - 0.042f) < 0.004f) {
        c = Hex(0x9A9A9A);
        *spec = 0.12f;
      }
      if (y > 1.8f) c = g * 0.85f;
      if (front && std::fabs(y - 1.3f) < 0.003f && ax > 0.07f && ax < 0.16f) c = g * 0.6f;
      *spec = std::max(*spec, 0.05f);
      break;
    }
    case T_GOWN: {
      // A dot appears where both fractions are below 0.15, on a grid of 1/30 unit. The 100 keeps
      // the first value positive: fmod keeps the sign of its input, and any negative result would
      // pass the test.
      if (std::fmod(local.x * 30 + 100, 1.0f) < 0.15f && std::fmod(y * 30, 1.0f) < 0.15f) c = c * 0.85f;
      if (y > 1.8f) c = skin;
      break;
    }
    default:
      break;
  }
  if (y < 1.16f) *ao = 0.85f;
  return c;
}

Rgba Vest(const SkinDef& d, Vec3 p) {
  Rgba c = Fabric(Hex(d.vest), p, d.seed + 30, 0.4f);
  float y = p.y, ax = std::fabs(p.x);
  // Webbing rows.
  if (std::fmod(y + 1, 0.038f) < 0.006f) c = Accent(c * 0.9f, 0.3f);
  if (Front(p) && y > 1.27f && y < 1.44f && ax < 0.16f) {  // magazine pouches
    // The front limit of 0.16 makes this sum run from 0 to 0.32, which is four pouches of 0.08. At
    // x = 0.003 the sum is 0.163, the remainder 0.003, and the texel is part of a dark gap.
    float cell = std::fmod(p.x + 0.16f, 0.08f);
    c = c * 1.08f;
    if (cell < 0.006f || y < 1.275f || std::fabs(y - 1.41f) < 0.004f) c = c * 0.6f;
  }
  if (Front(p) && p.x > 0.05f && p.x < 0.14f && y > 1.58f && y < 1.64f) c = Hex(0x6A6A5A);  // patch
  if (y > 1.8f) c = Accent(c, 0.35f);  // the collar of the vest
  return c;
}

Rgba Arm(const SkinDef& d, Vec3 p, Vec2 local, float* spec) {
  float v = local.y;  // from the shoulder down, about 0.75 in all
  // A sleeve of 0.5 ends at 0.36 and a full one at 0.72. That is past the glove's start at 0.66,
  // so the glove is painted later and covers the cuff.
  float sleeveEnd = d.sleeve * 0.72f;
  Rgba c;
  if (d.top == T_ROBOT) {
    c = Hex(d.top0) * (1 + 0.08f * Fbm3(p.x * 30, p.y * 30, p.z * 30, 9, 3));
    if (std::fabs(v - 0.37f) < 0.03f) c = Hex(0x3A3E44) * (std::fmod(v * 300, 2.0f) < 1 ? 0.8f : 1.0f);
    *spec = 0.12f;
    return c;
  }
  if (v < sleeveEnd) {
    c = Garment(d, p, local, R_ARM);
    // Tunic and gown sleeves drop the pattern that Garment gives and use the plain main colour.
    if (d.top == T_TUNIC || d.top == T_GOWN) c = Fabric(Hex(d.top0), p, d.seed);
    if (sleeveEnd - v < 0.02f) {
      c = c * 0.82f;
      // Only sleeves longer than about 0.83 of the arm let the shirt show at the wrist; shorter
      // ones keep the darkened hem.
      if ((d.top == T_SUIT || d.top == T_COAT) && sleeveEnd > 0.6f) c = Hex(d.inner);
    }
    if (d.top == T_FATIGUES && std::fabs(v - 0.14f) < 0.035f && p.x * (p.x < 0 ? -1 : 1) > 0.25f)
      c = c * 0.9f;  // shoulder pocket
  } else {
    c = SkinTone(d, p);
  }
  if (d.glove && v > 0.66f) c = Fabric(Accent(Hex(d.glove), 0.25f), p, d.seed + 31, 0.2f);
  if (v < 0.05f) c = c * 0.93f;
  return c;
}

Rgba LegWear(const SkinDef& d, Vec3 p, float* spec, float* ao) {
  float y = p.y, ax = std::fabs(p.x);
  if (ax < 0.05f) *ao = 0.85f;
  if (d.top == T_ROBOT) {
    Rgba c = Hex(d.trousers) * (1 + 0.08f * Fbm3(p.x * 30, p.y * 30, p.z * 30, 9, 3));
    if (std::fabs(y - 0.56f) < 0.04f) c = Hex(0x3A3E44) * (std::fmod(y * 300, 2.0f) < 1 ? 0.8f : 1.0f);
    *spec = 0.12f;
    return c;
  }
  // Long tops reach down the legs.
  float topEnd = d.top == T_COAT ? 0.55f : (d.top == T_TUNIC ? 0.78f : (d.top == T_GOWN ? 0.7f : 9.0f));
  if (y > topEnd) return Fabric(Hex(d.top0), p, d.seed);
  if (d.skirtY > 0 && y > d.skirtY) return Fabric(Hex(d.trousers), p, d.seed + 9);
  // Below a skirt or gown the leg returns here, so the boot shaft and trousers further down are
  // never painted on it, even when boots is set.
  if (d.skirtY > 0 || d.top == T_GOWN) {
    Rgba s = SkinTone(d, p);
    if (d.name[0] == 'w') s = LerpRgba(s, Hex(0x2A2026), 0.35f);  // stockings
    *spec = 0.04f;
    if (d.boots == 0 && y < 0.1f) return Hex(d.boot);
    return s;
  }
  if (d.boots && y < 0.27f) {
    Rgba b = Hex(d.boot) * (1 + 0.05f * Fbm3(p.x * 50, p.y * 50, p.z * 50, 3, 2));
    if (Front(p) && ax - 0.113f < 0.02f && std::fmod(y, 0.03f) < 0.006f && y > 0.1f) b = Hex(0x2A2A2A);
    if (std::fabs(y - 0.265f) < 0.008f) b = b * 0.7f;
    *spec = 0.05f;
    return b;
  }
  Rgba c = Trousers(d, p);
  if (!d.boots && y < 0.13f) c = c * 0.85f;  // hem
  if (d.top == T_FATIGUES && ax > 0.15f && y > 0.64f && y < 0.8f) {
    c = c * 0.95f;
    if (std::fabs(y - 0.77f) < 0.004f || y < 0.644f) c = c * 0.7f;
  }
  if (std::fabs(p.z) < 0.004f && ax > 0.14f) c = c * 0.8f;  // side seam
  return c;
}

Rgba Pelvis(const SkinDef& d, Vec3 p, float* spec, float* ao) {
  float y = p.y;
  if (y < 1.0f) *ao = 0.7f;
  // These calls use the same colours and seeds as LegWear, so a long top or skirt crosses from
  // hips to legs without a seam. Because they return before the belt, only trousers show one.
  if (d.top == T_TUNIC || d.top == T_COAT || d.top == T_GOWN) return Fabric(Hex(d.top0), p, d.seed);
  if (d.top == T_ROBOT) {
    *spec = 0.12f;
    return Hex(d.trousers) * 0.9f;
  }
  if (d.skirtY > 0) return Fabric(Hex(d.trousers), p, d.seed + 9);
  if (y > 1.13f && y < 1.19f) {
    bool soldier = d.top == T_FATIGUES;
    Rgba belt = soldier ? Hex(0x3A3A30) : Hex(0x241C16);
    if (Front(p) && std::fabs(p.x) < 0.022f) {
      *spec = 0.25f;
      return Hex(soldier ? 0x2A2A2A : 0xB8A070);
    }
    *spec = 0.04f;
    return belt * (1 + 0.04f * std::sin(p.x * 400));
  }
  return Trousers(d, p);
}

}  // namespace

Rgba PaintSkin(const Texel& t, const void* ctx) {
  const SkinDef& d = *static_cast<const SkinDef*>(ctx);
  Vec3 p = t.p;
  // The region painters write these only where they differ from no shine and full light, and the
  // jacket in Torso reads spec before writing it, so both need their starting values.
  float spec = 0, ao = 1;
  Rgba c;
  switch (t.chart->tag) {
    case R_HEAD:
      c = Head(d, p, &spec);
      if (p.y < 2.0f && t.n.y < -0.3f) ao = 0.85f;
      break;
    case R_NOSE:
      c = d.hairStyle == H_METAL ? Hex(d.top2) : SkinTone(d, p) * 0.97f;
      if (d.hairStyle == H_MASK) c = Fabric(Hex(d.hair), p, d.seed + 12, 0.5f);
      break;
    case R_EAR:
      c = d.hairStyle == H_METAL ? Hex(d.top1) : SkinTone(d, p) * 0.95f;
      if (d.hairStyle == H_MASK || d.hairStyle == H_WRAP) c = Fabric(Hex(d.hairStyle == H_MASK ? d.hair : d.cap), p, d.seed + 12, 0.5f);
      break;
    case R_TORSO:
      c = Torso(d, p, t.local, &spec, &ao);
      break;
    case R_HAIR:
    case R_LONGHAIR: {
      // Noise that varies fast in x and z but slowly in y draws out into upright strands.
      float strands = Fbm3(p.x * 100, p.y * 14, p.z * 100, d.seed + 6, 3);
      c = Hex(d.hairStyle == H_METAL ? d.top1 : d.hair) * (1 + 0.22f * strands);
      if (d.zombie) c = c * (0.8f + 0.3f * Fbm3(p.x * 20, p.y * 20, p.z * 20, 3, 2));
      spec = 0.06f * Highlight(t.n, 6);
      if (t.chart->tag == R_LONGHAIR && p.y < 1.8f) ao = 0.8f;
      break;
    }
    case R_CAP: {
      c = Fabric(Accent(Hex(d.cap), 0.25f), p, d.seed + 40, 0.2f);
      if (p.y < 2.19f) c = c * 0.55f;  // band
      if (Front(p) && std::hypot(p.x, p.y - 2.215f) < 0.022f) {
        c = Hex(0xD8C070);
        spec = 0.2f;
      }
      if (t.n.y > 0.9f) c = c * 1.05f;
      break;
    }
    case R_BRIM:
      c = Hex(0x101216);
      spec = 0.25f * Highlight(t.n, 8);
      break;
    case R_HELMET: {
      Rgba base = Hex(d.helmet);
      // Camo takes its other colours and its seed from the top, so a patterned helmet matches the
      // clothes.
      c = d.helmetPattern != P_PLAIN ? Camo(d, d.helmetPattern, p, base) : base;
      c = Accent(c, 0.55f);
      c = c * (1 + 0.06f * Fbm3(p.x * 50, p.y * 50, p.z * 50, d.seed + 41, 3));
      // Faces that point almost straight down are the inside of the shell. They replace the
      // colours above, and the rim test leaves them out.
      if (t.n.y < -0.9f) c = Hex(0x141414);  // the inside
      if (p.y < 2.14f && t.n.y > -0.9f) c = c * 0.8f;  // rim
      spec = 0.14f * Highlight(t.n, 4);
      break;
    }
    case R_VISOR: {
      bool strap = std::fabs(p.x) > 0.075f;
      c = strap ? Hex(0x181818) : Hex(0x10161C);
      if (!strap && t.n.z < -0.5f) {
        // A narrow bright line at height 2.128 over a constant shine of 0.1; it has faded to about
        // a third at 0.006 above or below.
        spec = 0.5f * std::exp(-std::pow((p.y - 2.128f) / 0.006f, 2.0f)) + 0.1f;
        c = LerpRgba(Hex(0x0A1018), Hex(0x2A4A6A), Saturate((p.y - 2.1f) / 0.04f));
      }
      break;
    }
    case R_PACK: {
      c = Fabric(Hex(d.pack), p, d.seed + 42, 0.4f);
      if (std::fabs(std::fabs(p.x) - 0.07f) < 0.012f) c = c * 0.75f;  // straps
      if (p.y < 1.42f && p.y > 1.33f && p.z > 0.2f) c = c * 0.85f;
      break;
    }
    case R_VEST:
      c = Vest(d, p);
      if (p.y < 1.25f) ao = 0.85f;
      break;
    case R_ARM:
      c = Arm(d, p, t.local, &spec);
      break;
    case R_HAND:
    case R_THUMB:
      // The same glove colour, seed and folds as in Arm, so that the glove has no seam at the
      // wrist.
      c = d.glove ? Fabric(Accent(Hex(d.glove), 0.25f), p, d.seed + 31, 0.2f) : SkinTone(d, p);
      if (d.top == T_ROBOT) {
        c = Hex(d.top1);
        spec = 0.1f;
      }
      break;
    case R_PELVIS:
      c = Pelvis(d, p, &spec, &ao);
      break;
    case R_LEG:
      c = LegWear(d, p, &spec, &ao);
      break;
    case R_BOOT: {
      if (d.skirtY > 0 || d.top == T_GOWN) {
        c = Hex(d.boot);
        spec = 0.12f;
      } else {
        c = Hex(d.boot) * (1 + 0.05f * Fbm3(p.x * 50, p.y * 50, p.z * 50, 3, 2));
        spec = d.boots ? 0.04f : 0.14f * Highlight(t.n, 6);
      }
      if (p.y < 0.022f) c = Hex(0x141210);
      if (d.boots && t.n.y > 0.5f && std::fabs(p.x) - 0.11f < 0.02f && std::fmod(p.z + 1, 0.025f) < 0.006f &&
          p.z > -0.1f)
        c = Hex(0x2A2A2A);
      break;
    }
    default:
      // A region tag without a case comes out magenta, which stands out on any figure.
      c = Hex(0xFF00FF);
  }
  // The walking dead: rags, dirt and blood on whatever they wear.
  if (d.zombie && t.chart->tag != R_HEAD) {
    // The head is left out of this pass because Head has already put rot and blood on it.
    float tear = CellNoise2(p.x * 18 + p.z * 11, p.y * 18, d.seed + 50).d1;
    bool cloth = t.chart->tag == R_TORSO || t.chart->tag == R_ARM || t.chart->tag == R_LEG || t.chart->tag == R_PELVIS;
    if (cloth && tear < 0.14f && p.y < 1.84f) c = SkinTone(d, p) * 0.75f;
    float dirt = Fbm3(p.x * 8, p.y * 8, p.z * 8, d.seed + 51, 3);
    c = LerpRgba(c, Hex(0x4A3A28), Saturate(dirt * 0.8f + 0.2f) * 0.5f);
    float blood = Fbm3(p.x * 12, p.y * 12, p.z * 12, d.seed + 52, 3);
    // The further gone, the lower the limit and the more blood: 0.44 at stage 1, 0.32 at stage 3.
    // It goes on last, over tears and dirt.
    if (blood > 0.5f - 0.06f * d.zombie) c = LerpRgba(c, Hex(0x4A0806), 0.75f);
  }
  // Nothing quite black: the darkest cloth is a deep charcoal that the fog
  // does not swallow.
  c = Accent(c, 0.12f);
  // Dark cloth gets a cool light from above as well, so shoulders, arms and
  // heads keep an edge against the fog.
  float dark = Saturate((0.25f - Luma(c)) / 0.25f);
  // At a luma of 0.05, dark is 0.8. An upward face in full light then gets 0.8, and a sideways one
  // a quarter of it, 0.2. From a luma of 0.25 up nothing is added.
  float top = dark * (0.25f + 0.75f * std::max(0.0f, t.n.y)) * ao;
  // The cool light is added after Lit, since multiplying it by a nearly black colour would leave
  // almost nothing of it. Blue gets the largest share.
  return Lit(c, BakedLight(t.n, ao), spec) + Rgba{top * 0.14f, top * 0.155f, top * 0.18f, 0};
}
