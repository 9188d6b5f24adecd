/*
 * Computes light and highlight from the normal alone, with fixed key and eye directions, so the
 * results can be painted into textures and combined by Lit.
 */
#include "kit/shade.h"

#include <cmath>

namespace kit {

static const Vec3 kKey = Normalize(Vec3{-0.35f, 0.85f, -0.45f});
static const Vec3 kEye = Normalize(Vec3{-0.2f, 0.45f, -1.0f});

float BakedLight(Vec3 n, float ao) {
  float hemi = 0.5f + 0.22f * n.y;  // sky above, ground bounce below
  float key = std::max(0.0f, Dot(n, kKey));
  // Reaches past the key light's edge: at a dot product of 0 it still gives 0.29, fading out at
  // -0.4.
  float wrap = std::max(0.0f, (Dot(n, kKey) + 0.4f) / 1.4f);
  return (hemi + 0.45f * key + 0.12f * wrap) * ao;
}

float Highlight(Vec3 n, float sharpness) {
  Vec3 h = Normalize(kKey + kEye);
  return std::pow(std::max(0.0f, Dot(n, h)), sharpness);
}

// The highlight is added after the multiplication, so dark albedo doesn't dim it.
Rgba Lit(Rgba a, float light, float spec) {
  return Rgba{a.r * light + spec, a.g * light + spec, a.b * light + spec, a.a};
}

Rgba Hex(unsigned rgb) { return RGB8(int((rgb >> 16) & 255), int((rgb >> 8) & 255), int(rgb & 255)); }

Rgba Shift(Rgba c, float amount) {
  if (amount >= 0) return Rgba{c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a};
  float t = -amount;
  return Rgba{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

}  // namespace kit
