/*
 * Keeps surface marks in a fixed table where a life of 0 means a free slot. Spawning fills the
 * first such slot and derives two in-plane axes from the normal. The update then moves, grows and
 * fades each entry, and clearing only zeroes the lives.
 */
#include "combat/decals.h"

Decal Decals[MaxDecals];

void SpawnDecal(Vec3 position, const Vec3* velocity, Vec3 normal, float angle, float size,
                float growth, uint8_t opacity, int8_t opacityChange, uint8_t texture, int16_t life,
                int16_t delay) {
  for (Decal& d : Decals) {
    if (d.life != 0) continue;
    d.position = position;
    d.velocity = velocity ? *velocity : Vec3{0, 0, 0};
    // Any line in the surface: across the normal's horizontal part, or along
    // z for a floor or ceiling.
    Vec3 a = {normal.z, 0, -normal.x};
    // A normal of (0, 1, 0) makes the line above a zero vector, which has no direction to
    // normalize.
    if (normal.x == 0 && normal.z == 0) a = {0, 0, -normal.y};
    NormalizeVec3(a);
    RotateAboutAxis(a, normal, angle);
    Vec3 b = a;
    RotateAboutAxis(b, normal, 1.5707964f);
    d.axis1 = a;
    d.axis2 = b;
    d.size = size;
    d.growth = growth;
    d.opacity = opacity;
    d.opacityChange = opacityChange;
    d.texture = texture;
    d.life = life;
    d.delay = delay;
    return;
  }
}

void UpdateDecals() {
  for (Decal& d : Decals) {
    if (d.life == 0) continue;
    if (d.life != -1) d.life--;
    d.position = d.position + d.velocity;
    if (d.delay > 0) {
      d.delay--;
      continue;
    }
    d.size += d.growth;
    // The sum is an int: opacity 3 with change -5 gives -2 and frees the slot instead of wrapping
    // to 254.
    if (d.opacity + d.opacityChange > 0)
      d.opacity = static_cast<uint8_t>(d.opacity + d.opacityChange);
    else
      d.life = 0;
  }
}

void ClearDecals() {
  for (Decal& d : Decals) d.life = 0;
}
