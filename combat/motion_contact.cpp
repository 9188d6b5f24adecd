// What characters do to each other in motion: pushing apart and the
// zombie's blow.
#include <cmath>

#include "ai/noise.h"
#include "combat/control_word.h"
#include "combat/effects.h"
#include "combat/motion.h"
#include "core/angles.h"
#include "core/config.h"
#include "core/random.h"
#include "world/vecmath.h"

namespace {

constexpr float HalfTurn = 3.1415927f;
constexpr int BlowSound = 5;

// Takes part in the world: can be pushed and struck.
bool Present(const Human& h) {
  return h.state != HumanFree && h.state != HumanDead && h.state != HumanDying;
}

void SprayBlood(Vec3 e) {
  for (int k = 0; k < 3; k++) {
    // Draws in the order the arguments are listed.
    const float rotation = static_cast<float>(Random() % 360) * OneDegree;
    const float size = 0.12f + 0.03f * static_cast<float>(Random() % 5 - 2);
    const float vx = 0.005f * static_cast<float>(Random() % 21 - 10);
    const float vy = 0.025f + 0.005f * static_cast<float>(Random() % 21 - 10);
    const float vz = 0.005f * static_cast<float>(Random() % 21 - 10);
    const uint8_t life = static_cast<uint8_t>(15 + Random() % 11);
    SpawnEffect({.x = e.x, .y = e.y, .z = e.z, .rotation = rotation, .size = size, .darkness = 0,
                 .opacity = 255, .vx = vx, .vy = vy, .vz = vz, .fall = -0.009f, .spin = 0.0f,
                 .growth = 0.01f, .darknessChange = 0, .opacityChange = -8, .life = life,
                 .texture = EffectBloodTexture});
  }
}

// The characters present when the motion pass began, in table order, or a
// count of -1 outside the pass.  Nobody joins the world during the pass (they
// only leave it, by dying), so skipping the rest skips no one to push.
int8_t PresentList[MaxHumans];
int PresentCount = -1;

}  // namespace

void BeginContactPass() {
  PresentCount = 0;
  for (int j = 0; j < MaxHumans; j++)
    if (Present(Humans[j])) PresentList[PresentCount++] = static_cast<int8_t>(j);
}

void EndContactPass() { PresentCount = -1; }

namespace {

// The tests are pure, so their order is free: the one that turns most pairs
// away comes first.
inline void PushPair(Human& a, Human& b) {
  Vec3 d{a.x - b.x, 0.0f, a.z - b.z};
  // One coordinate half a unit apart already puts the pair out of reach.
  if (std::fabs(d.x) >= 0.5f || std::fabs(d.z) >= 0.5f) return;
  if (!Present(b)) return;
  if (std::fabs(a.y - b.y) >= 1.95f) return;
  const float dist = Length(d);
  if (dist >= 0.5f) return;
  const float p = 0.5f - dist;
  NormalizeVec3(d);  // two characters on the same spot stay where they are
  a.vx += 0.45f * p * d.x;
  a.vz += 0.45f * p * d.z;
  b.vx -= 0.45f * p * d.x;
  b.vz -= 0.45f * p * d.z;
}

}  // namespace

void PushApart(int i) {
  Human& a = Humans[i];
  if (PresentCount < 0) {
    for (int j = 0; j < MaxHumans; j++)
      if (j != i) PushPair(a, Humans[j]);
    return;
  }
  for (int k = 0; k < PresentCount; k++)
    if (PresentList[k] != i) PushPair(a, Humans[PresentList[k]]);
}

void StrikeBlow(int i) {
  Human& a = Humans[i];
  if (HumanKindOf(a) != KindZombie || !(a.control & ControlFire)) return;
  const Vec3 s{a.x + 0.2f * std::sin(a.yaw), a.y + 1.85f, a.z + 0.2f * std::cos(a.yaw)};
  // Every enemy in reach, every frame the bit is set: the blow has no delay.
  for (int j = 0; j < MaxHumans; j++) {
    Human& b = Humans[j];
    if (!Present(b) || b.team == a.team) continue;
    if (Length(Vec3{s.x - b.x, 0.0f, s.z - b.z}) >= 0.33f) continue;
    if (!(b.y < s.y && s.y < b.y + 2.0f)) continue;
    b.hp = static_cast<int16_t>(b.hp - (15 + Random() % 5));
    const Vec3 e{(a.x + b.x) / 2.0f, a.y + 1.85f, (a.z + b.z) / 2.0f};
    if (ConfigData.ParticleEffects != 0) SprayBlood(e);
    PlaySoundAt(e.x, e.y, e.z, BlowSound, 65);
    MakeNoise(e.x, e.y, e.z, 4.0f, NoiseEveryone);
    b.hitFrom = HitFromDirection(a.yaw + HalfTurn);
  }
}
