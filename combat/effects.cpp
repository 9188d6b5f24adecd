#include "combat/effects.h"

#include "world/articles.h"

Effect Effects[MaxEffects];

void SpawnEffect(float x, float y, float z, float rotation, float size, uint8_t darkness,
                 uint8_t opacity, float vx, float vy, float vz, float spin, float fall,
                 float growth, int8_t darknessChange, int8_t opacityChange, uint8_t life,
                 uint8_t texture) {
  for (Effect& e : Effects) {
    if (e.life != 0) continue;
    e.x = x;
    e.y = y;
    e.z = z;
    e.rotation = rotation;
    e.size = size;
    e.darkness = darkness;
    e.opacity = opacity;
    e.vx = vx;
    e.vy = vy;
    e.vz = vz;
    e.spin = spin;
    e.fall = fall;
    e.growth = growth;
    e.darknessChange = darknessChange;
    e.opacityChange = opacityChange;
    e.life = life;
    e.texture = texture;
    return;
  }
}

void UpdateEffects() {
  for (Effect& e : Effects) {
    if (e.life == 0) continue;
    // Fading out ends the effect in this very update, whatever life it had.
    if (e.opacityChange + e.opacity <= 0) e.life = 1;
    e.x += e.vx;
    e.y += e.vy;
    e.z += e.vz;
    e.rotation += e.spin;
    e.vy += e.fall;
    e.size += e.growth;
    e.darkness = static_cast<uint8_t>(e.darkness + e.darknessChange);
    e.opacity = static_cast<uint8_t>(e.opacity + e.opacityChange);
    if (e.life != EffectLivesUntilFaded) e.life--;
  }
}

void ClearEffects() {
  for (Effect& e : Effects) e.life = 0;
}

void UpdateArticleDebris() {
  for (Article& a : Articles) {
    if (a.durability >= 0) continue;
    a.x += a.vx * 0.01f;
    a.y += a.vy * 0.01f;
    a.z += a.vz * 0.01f;
    a.tilt += a.tiltRate * 0.017453289f;
    a.yaw += a.yawRate * 0.017453289f;
    a.vy = static_cast<int8_t>(a.vy - 1);
    a.durability++;
  }
}
