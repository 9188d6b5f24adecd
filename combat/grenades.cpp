// Grenade flight (gravity and drag until a surface or the fuse) and the
// explosion: fire and smoke, damage and push to every character in sight,
// articles broken, the player's kills.
#include "combat/grenades.h"

#include <cmath>

#include "ai/noise.h"
#include "combat/effects.h"
#include "combat/human.h"
#include "combat/stats.h"
#include "core/angles.h"
#include "core/config.h"
#include "core/random.h"
#include "world/articles.h"
#include "world/collision.h"

Grenade Grenades[MaxGrenades];

namespace {

constexpr int SoundExplosion = 7;

// n must be above 0, since a remainder by zero is undefined.
int R(int n) { return Random() % n; }

// A smoke puff drawn about a point: each half-range h takes R(2h + 1) - h
// hundredths (size: tenths about 3).  Within a row the draws go from the
// last argument to the first.
struct PuffSpread {
  int speed, rise, size, offset, offsetY;
};

// Both callers pass equal opacity and life. Opacity drops by 1 a frame, so the fade and the
// lifetime run out in the same update.
void SmokePuff(Vec3 p, const PuffSpread& h, float spin, float grow, uint8_t opacity,
               uint8_t life) {
  auto spread = [](int half) { return R(2 * half + 1) - half; };
  // Each draw is a statement of its own to fix the order; swapping two lines would hand the fields
  // different random numbers.
  const float vz = 0.01f * static_cast<float>(spread(h.speed));
  // The extra 1 makes smoke tend upward: with a rise of 2, vy runs from -0.01 to 0.03.
  const float vy = 0.01f * static_cast<float>(spread(h.rise) + 1);
  const float vx = 0.01f * static_cast<float>(spread(h.speed));
  const float size = 3.0f + 0.1f * static_cast<float>(spread(h.size));
  const float rotation = RandomAngle();
  const float oz = 0.01f * static_cast<float>(spread(h.offset));
  const float oy = 0.01f * static_cast<float>(spread(h.offsetY));
  const float ox = 0.01f * static_cast<float>(spread(h.offset));
  SpawnEffect({.x = p.x + ox, .y = p.y + oy, .z = p.z + oz, .rotation = rotation, .size = size,
               .darkness = 0, .opacity = opacity, .vx = vx, .vy = vy, .vz = vz, .fall = 0,
               .spin = spin, .growth = grow, .darknessChange = 0, .opacityChange = -1, .life = life,
               .texture = EffectSmokeTexture});
}

// The rolling smoke of rows 4 and 5: the same draws, opposite spin.
void RollingSmoke(Vec3 p, float spin) { SmokePuff(p, {3, 2, 10, 6, 5}, spin, 0.01f, 100, 100); }

void FireAndSmoke(Vec3 p) {
  SpawnEffect({.x = p.x, .y = p.y, .z = p.z, .rotation = RandomAngle(), .size = 2.0f, .darkness = 0,
               .opacity = 160, .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0, .growth = 0,
               .darknessChange = 0, .opacityChange = 0, .life = 2, .texture = EffectFlashTexture});
  SpawnEffect({.x = p.x, .y = p.y, .z = p.z, .rotation = RandomAngle(), .size = 1.8f,
               .darkness = 220, .opacity = 150, .vx = 0, .vy = 0.01f, .vz = 0, .fall = 0, .spin = 0,
               .growth = 0.01f, .darknessChange = 0, .opacityChange = -3, .life = 50,
               .texture = EffectSmokeTexture});
  SmokePuff(p, {2, 1, 5, 3, 2}, 0, 0.015f, 120, 120);
  RollingSmoke(p, 0.017453f);
  RollingSmoke(p, -0.017453f);
  // Grows fast while it fades: after five updates opacity is 10 and size 5.5, and the sixth update
  // ends it.
  SpawnEffect({.x = p.x, .y = p.y, .z = p.z, .rotation = RandomAngle(), .size = 3.0f, .darkness = 0,
               .opacity = 60, .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0, .growth = 0.5f,
               .darknessChange = 0, .opacityChange = -10, .life = 255,
               .texture = EffectSmokeTexture});
}


// Tests a low and a high point of the body separately, each with its own distance and line of
// sight. A low wall can therefore shield the legs while the upper point is still hurt, and damage
// and push add up when both are reached.
void HurtCharacter(int j, Vec3 p, bool byPlayer) {
  Human& c = Humans[j];
  const int before = c.hp;
  for (const BlastPart& part : BlastParts) {
    const Vec3 t{c.x, c.y + part.height, c.z};
    const float d = Length(p - t);
    if (!(d < BlastReach) || SegmentBlocked(p, t) != 0) continue;
    // At 2.5 units, 5 units inside the reach, the low point costs 56 hp (56.67 with the fraction
    // cut off) and the high point 70.
    c.hp = static_cast<int16_t>(c.hp + static_cast<int>((BlastReach - d) * -part.damage));
    if (ConfigData.ParticleEffects != 0) {
      SpawnEffect({.x = t.x, .y = t.y, .z = t.z, .rotation = RandomAngle(), .size = 0.2f,
                   .darkness = 0, .opacity = 240, .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0,
                   .growth = 0.08f, .darknessChange = 0, .opacityChange = -20, .life = 255,
                   .texture = EffectBloodTexture});
    } else {
      SpawnEffect({.x = t.x, .y = t.y, .z = t.z, .rotation = RandomAngle(), .size = 0.4f,
                   .darkness = 0, .opacity = 120, .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0,
                   .growth = 0.03f, .darknessChange = 0, .opacityChange = -10, .life = 255,
                   .texture = EffectSmokeTexture});
    }
    // Thrown away from the blast; the body moves by it in its next update.
    Vec3 n = p - t;
    NormalizeVec3(n);
    const float k = (BlastReach - d) * part.push;
    // n points toward the blast, hence the minus. The push is added to the present velocity, so
    // neither part overwrites the other's.
    c.vx -= k * n.x;
    c.vy -= k * n.y;
    c.vz -= k * n.z;
    // Bearing from the character's axis to the blast, the same for both parts. x comes before z
    // because yaw 0 faces +z.
    c.hitFrom = HitFromDirection(SafeAtan2(p.x - c.x, p.z - c.z));
  }
  // Compared once, after both parts, with the hp from before the blast: one victim counts at most
  // once, and one already at 0 or below not at all.
  if (byPlayer && before > 0 && c.hp <= 0) Kills++;
}

void BreakArticle(Article& a, Vec3 p) {
  const Vec3 at{a.x, a.y, a.z};
  const float d = Length(p - at);
  if (!(d < BlastReach) || SegmentBlocked(p, at) != 0) return;
  SpawnEffect({.x = at.x, .y = at.y, .z = at.z, .rotation = RandomAngle(), .size = 0.25f,
               .darkness = 10, .opacity = 180, .vx = 0, .vy = 0.01f, .vz = 0, .fall = 0, .spin = 0,
               .growth = 0.04f, .darknessChange = 0, .opacityChange = -12, .life = 255,
               .texture = EffectSmokeTexture});
  // The kind indexes a table, so it is checked first; an article that fails the check still takes
  // damage, only silently.
  if (ValidArticleKind(a.kind)) PlaySoundAt(at.x, at.y, at.z, ArticleKind[a.kind].hitSound, 92);
  // At 5.5 units the loss is 2 * 13.33, cut to 26: durability 30 leaves 4, while 20 falls below 0
  // and becomes -25, which gives UpdateArticleDebris 25 frames of flight.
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
    // 0 is a free slot and a negative value is debris already flying, whose countdown must not
    // start again.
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
    // The cosine of the pitch shortens the horizontal part so that the total stays at speed: at 30
    // degrees and speed 1, vy is 0.5 and the horizontal part 0.866.
    g.vx = std::sin(yaw) * speed * std::cos(pitch);
    g.vy = std::sin(pitch) * speed;
    g.vz = std::cos(yaw) * speed * std::cos(pitch);
    g.heading = yaw + 3.141592f;
    g.fuse = static_cast<uint8_t>(fuse);
    g.active = static_cast<uint8_t>(active);
    // Slots are reused, so this is reset here; for the kills to count, it has to be set on the
    // returned slot after the launch.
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
    // Checks the whole path of the step, not just its end, so a fast grenade cannot skip through a
    // thin wall. -1 means nothing was touched.
    if (RayFirstFace(from, Vec3{g.x, g.y, g.z}, nullptr) == -1) {
      g.vy -= 0.017f;
      g.vx *= 0.98f;
      g.vy *= 0.98f;
      g.vz *= 0.98f;
      // Counted down before the test: a fuse of 1 goes off after one free step. It must start
      // above 0, because 0 would wrap to 255.
      g.fuse = static_cast<uint8_t>(g.fuse - 1);
      if (g.fuse != 0) continue;
    } else {
      // It touched a surface: no bounce, it goes off where the step began.
      g.x = from.x;
      g.y = from.y;
      g.z = from.z;
    }
    // Reached by a touched surface or a spent fuse. After a touch the position is back on the near
    // side, so the line-of-sight tests of the blast start in front of the surface instead of
    // behind it.
    Explode(g);
  }
}

void ClearGrenades() {
  for (Grenade& g : Grenades) g.active = 0;
}
