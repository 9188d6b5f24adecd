// Grenade flight (gravity and drag until a surface or the fuse) and the
// explosion: fire and smoke, damage and push to every character in sight,
// articles broken, the player's kills.
#include "combat/grenades.h"

#include <cmath>

#include "ai/noise.h"
#include "core/config.h"
#include "core/random.h"
#include "combat/effects.h"
#include "combat/human.h"
#include "combat/stats.h"
#include "world/articles.h"
#include "world/collision.h"

Grenade Grenades[MaxGrenades];

namespace {

constexpr float OneDegree = 0.017453289f;
constexpr float BlastReach = 7.5f;
constexpr int SoundExplosion = 7;

int R(int n) { return Random() % n; }
float RandomAngle() { return static_cast<float>(R(360)) * OneDegree; }

// A smoke puff drawn about a point: each half-range h takes R(2h + 1) - h
// hundredths (size: tenths about 3).  Within a row the draws go from the
// last argument to the first.
struct PuffSpread {
  int speed, rise, size, offset, offsetY;
};

void SmokePuff(Vec3 p, const PuffSpread& h, float spin, float grow, uint8_t opacity,
               uint8_t life) {
  auto spread = [](int half) { return R(2 * half + 1) - half; };
  const float vz = 0.01f * static_cast<float>(spread(h.speed));
  const float vy = 0.01f * static_cast<float>(spread(h.rise) + 1);
  const float vx = 0.01f * static_cast<float>(spread(h.speed));
  const float size = 3.0f + 0.1f * static_cast<float>(spread(h.size));
  const float rotation = RandomAngle();
  const float oz = 0.01f * static_cast<float>(spread(h.offset));
  const float oy = 0.01f * static_cast<float>(spread(h.offsetY));
  const float ox = 0.01f * static_cast<float>(spread(h.offset));
  SpawnEffect(p.x + ox, p.y + oy, p.z + oz, rotation, size, 0, opacity, vx, vy, vz, spin, 0, grow, 0,
              -1, life, EffectSmokeTexture);
}

// The rolling smoke of rows 4 and 5: the same draws, opposite spin.
void RollingSmoke(Vec3 p, float spin) { SmokePuff(p, {3, 2, 10, 6, 5}, spin, 0.01f, 100, 100); }

void FireAndSmoke(Vec3 p) {
  SpawnEffect(p.x, p.y, p.z, RandomAngle(), 2.0f, 0, 160, 0, 0, 0, 0, 0, 0, 0, 0, 2,
              EffectFlashTexture);
  SpawnEffect(p.x, p.y, p.z, RandomAngle(), 1.8f, 220, 150, 0, 0.01f, 0, 0, 0, 0.01f, 0, -3, 50,
              EffectSmokeTexture);
  SmokePuff(p, {2, 1, 5, 3, 2}, 0, 0.015f, 120, 120);
  RollingSmoke(p, 0.017453f);
  RollingSmoke(p, -0.017453f);
  SpawnEffect(p.x, p.y, p.z, RandomAngle(), 3.0f, 0, 60, 0, 0, 0, 0, 0, 0.5f, 0, -10, 255,
              EffectSmokeTexture);
}

struct BlastPart {
  float height;  // above the feet
  float damage;  // per unit of distance inside the reach
  float push;
};
constexpr BlastPart BlastParts[2] = {{0.2f, 11.333334f, 0.021333333f},
                                     {1.8f, 14.000001f, 0.016f}};

void HurtCharacter(int j, Vec3 p, bool byPlayer) {
  Human& c = Humans[j];
  const int before = c.hp;
  for (const BlastPart& part : BlastParts) {
    const Vec3 t{c.x, c.y + part.height, c.z};
    const float d = Length(p - t);
    if (!(d < BlastReach) || SegmentBlocked(p, t) != 0) continue;
    c.hp = static_cast<int16_t>(c.hp + static_cast<int>((BlastReach - d) * -part.damage));
    if (ConfigData.ParticleEffects != 0) {
      SpawnEffect(t.x, t.y, t.z, RandomAngle(), 0.2f, 0, 240, 0, 0, 0, 0, 0, 0.08f, 0, -20, 255,
                  EffectBloodTexture);
    } else {
      SpawnEffect(t.x, t.y, t.z, RandomAngle(), 0.4f, 0, 120, 0, 0, 0, 0, 0, 0.03f, 0, -10, 255,
                  EffectSmokeTexture);
    }
    // Thrown away from the blast; the body moves by it in its next update.
    Vec3 n = p - t;
    NormalizeVec3(n);
    const float k = (BlastReach - d) * part.push;
    c.vx -= k * n.x;
    c.vy -= k * n.y;
    c.vz -= k * n.z;
    int from = static_cast<int>(WrapAngle(SafeAtan2(p.x - c.x, p.z - c.z)) * 57.29579f);
    if (from <= -180) from = 180;  // -180 would read as no hit at all
    c.hitFrom = static_cast<int16_t>(from);
  }
  if (byPlayer && before > 0 && c.hp <= 0) Kills++;
}

void BreakArticle(Article& a, Vec3 p) {
  const Vec3 at{a.x, a.y, a.z};
  const float d = Length(p - at);
  if (!(d < BlastReach) || SegmentBlocked(p, at) != 0) return;
  SpawnEffect(at.x, at.y, at.z, RandomAngle(), 0.25f, 10, 180, 0, 0.01f, 0, 0, 0, 0.04f, 0, -12,
              255, EffectSmokeTexture);
  if (ValidArticleKind(a.kind)) PlaySoundAt(at.x, at.y, at.z, ArticleKind[a.kind].hitSound, 92);
  const int left = a.durability + static_cast<int>((BlastReach - d) * -13.333334f);
  a.durability = left <= 0 ? static_cast<int8_t>(-25) : static_cast<int8_t>(left);
}

void Explode(Grenade& g) {
  const Vec3 p{g.x, g.y, g.z};
  FireAndSmoke(p);
  // The thrower and the dying are hurt like anybody else; the dead lie still.
  for (int j = 0; j < MaxHumans; j++) {
    const uint8_t state = Humans[j].state;
    if (state != HumanFree && state != HumanDead) HurtCharacter(j, p, g.byPlayer == 1);
  }
  for (Article& a : Articles) {
    if (a.durability > 0) BreakArticle(a, p);
  }
  PlaySoundAt(p.x, p.y, p.z, SoundExplosion, 100);
  MakeNoise(p.x, p.y, p.z, 8.0f, NoiseEveryone);
  g.active = 0;
}

}  // namespace

int LaunchGrenade(float x, float y, float z, float yaw, float pitch, float speed, int fuse,
                  int active) {
  for (int i = 0; i < MaxGrenades; i++) {
    Grenade& g = Grenades[i];
    if (g.active != 0) continue;
    g.x = x;
    g.y = y;
    g.z = z;
    g.vx = std::sin(yaw) * speed * std::cos(pitch);
    g.vy = std::sin(pitch) * speed;
    g.vz = std::cos(yaw) * speed * std::cos(pitch);
    g.heading = yaw + 3.141592f;
    g.fuse = static_cast<uint8_t>(fuse);
    g.active = static_cast<uint8_t>(active);
    g.byPlayer = 0;
    return i;
  }
  return -1;
}

void UpdateGrenades() {
  for (Grenade& g : Grenades) {
    if (g.active == 0) continue;
    const Vec3 from{g.x, g.y, g.z};
    g.x += g.vx;
    g.y += g.vy;
    g.z += g.vz;
    if (RayFirstFace(from, Vec3{g.x, g.y, g.z}, nullptr) == -1) {
      g.vy -= 0.017f;
      g.vx *= 0.98f;
      g.vy *= 0.98f;
      g.vz *= 0.98f;
      g.fuse = static_cast<uint8_t>(g.fuse - 1);
      if (g.fuse != 0) continue;
    } else {
      // It touched a surface: no bounce, it goes off where the step began.
      g.x = from.x;
      g.y = from.y;
      g.z = from.z;
    }
    Explode(g);
  }
}

void ClearGrenades() {
  for (Grenade& g : Grenades) g.active = 0;
}
