/*
 * Advances two fixed tables by one frame: sprites that drift, grow and fade, and broken articles
 * tumbling as debris. A sprite is live while its life is not 0. An article is debris while its
 * durability is negative, and that value doubles as its countdown.
 */
#include "combat/effects.h"

#include "core/angles.h"
#include "world/articles.h"

Effect Effects[MaxEffects];

void SpawnEffect(const Effect& effect) {
  for (Effect& e : Effects) {
    if (e.life != 0) continue;
    e = effect;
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
    // Changed after the move, so fall first shows in the next frame's position.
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
    a.tilt += a.tiltRate * OneDegree;
    a.yaw += a.yawRate * OneDegree;
    a.vy = static_cast<int8_t>(a.vy - 1);
    a.durability++;
  }
}
