// Baked lighting.  The game draws its models unlit, so the light lives in
// the textures: a sky-and-ground ambient, a key light from above and in
// front, and a painted highlight for shiny surfaces.
#pragma once
#include "kit/image.h"
#include "kit/vec.h"

namespace kit {

// 0.4 .. 1.15 for a normal; `ao` darkens creases.
float BakedLight(Vec3 n, float ao = 1);
// A highlight for a fixed eye in front and above; 0..1.
float Highlight(Vec3 n, float sharpness);
// Albedo lit by `light`, plus `spec` of white.
Rgba Lit(Rgba albedo, float light, float spec = 0);
// sRGB-ish hex colour 0xRRGGBB.
Rgba Hex(unsigned rgb);
// Darkens (amount > 0) or lightens (amount < 0) towards black or white.
Rgba Shift(Rgba c, float amount);

}  // namespace kit
