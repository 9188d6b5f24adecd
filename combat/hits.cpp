// What a bullet does to a character it reaches (three hit zones, blood,
// damage, push, penetration, the player's statistics) and to an article.
#include <cmath>

#include "ai/noise.h"
#include "combat/bullets.h"
#include "combat/decals.h"
#include "combat/effects.h"
#include "combat/human.h"
#include "combat/stats.h"
#include "core/angles.h"
#include "core/config.h"
#include "core/random.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/collision.h"

namespace {

constexpr int SoundFlesh = 5;

// One row of settings per body zone. ShowHit takes the looks from it and BulletHitsCharacter the
// push, sound, noise and remaining power; the damage formulas are not here but in
// BulletHitsCharacter.
struct HitZone {
  float radius;        // horizontal, from the character's axis
  float low, high;     // height above the feet, low included
  int8_t spread;       // the victim's aim is thrown off this far
  float push;          // of the bullet's step, set as the victim's velocity
  int8_t gain;
  float noise;
  float dropsPerPower;
  int reach, reachPiercing;  // splash search, in sub-steps
  float splashSize;
  int splashOpacity;
  int16_t splashDelay;
  float kept;          // power left after passing through
  float entryGrowth;
};

// Legs, body, head: the heights do not overlap, so one zone per sub-step.
constexpr HitZone Zones[3] = {
    {0.26f, 0.0f, 1.05f, 8, 0.7f, 65, 4.0f, 0.049f, 6, 8, 0.2f, 135, 150, 0.7f, 0.03f},
    {0.24f, 1.05f, 1.75f, 10, 0.8f, 70, 5.0f, 0.07f, 7, 10, 0.25f, 140, 160, 0.6f, 0.03f},
    {0.15f, 1.75f, 2.04f, 15, 0.6f, 75, 6.0f, 0.14f, 8, 12, 0.3f, 145, 170, 0.5f, 0.05f},
};
// Must stay the index of the head's row in Zones, because ZoneOf returns row indexes and the head
// shot counts compare against this.
constexpr int HeadZone = 2;

// The looks of a hit: blood, drops and a splash on the wall behind, or a
// grey puff when particle effects are off.
void ShowHit(const Bullet& b, const HitZone& zone, Vec3 p, Vec3 s, bool robot) {
  if (ConfigData.ParticleEffects == 0) {
    SpawnEffect({.x = p.x, .y = p.y, .z = p.z, .rotation = RandomAngle(), .size = 0.3f,
                 .darkness = 20, .opacity = 120, .vx = -0.12f * s.x, .vy = -0.12f * s.y + 0.01f,
                 .vz = -0.12f * s.z, .fall = 0.0f, .spin = 0.0f, .growth = 0.03f,
                 .darknessChange = 0, .opacityChange = -5, .life = 24,
                 .texture = EffectSmokeTexture});
    return;
  }
  SpawnEffect({.x = p.x, .y = p.y, .z = p.z, .rotation = RandomAngle(), .size = 0.15f,
               .darkness = 0, .opacity = 240, .vx = -0.1f * s.x, .vy = -0.1f * s.y,
               .vz = -0.1f * s.z, .fall = 0.0f, .spin = 0.0f, .growth = zone.entryGrowth,
               .darknessChange = 0, .opacityChange = -12, .life = 20,
               .texture = EffectBloodTexture});
  // A robot gets the entry sprite but neither flying drops nor a splash on the wall.
  if (robot) return;
  // The fraction is cut off: power 45 gives 3 drops from the body (3.15) and 6 from the head
  // (6.3).
  const int drops = static_cast<int>(static_cast<float>(b.power) * zone.dropsPerPower);
  for (int k = 0; k < drops; k++) {
    // The draws go from the last argument to the first.
    const uint8_t life = static_cast<uint8_t>(17 + Random() % 11);
    const float vz = static_cast<float>(Random() % 13 - 6) * 0.01f;
    // The added 0.03 throws drops mostly upward, from -0.03 to 0.09, before their fall of 0.01 a
    // frame bends them down.
    const float vy = static_cast<float>(Random() % 13 - 6) * 0.01f + 0.03f;
    const float vx = static_cast<float>(Random() % 13 - 6) * 0.01f;
    const float size = 0.16f + 0.04f * static_cast<float>(Random() % 5 - 2);
    SpawnEffect({.x = p.x, .y = p.y, .z = p.z, .rotation = RandomAngle(), .size = size,
                 .darkness = 0, .opacity = 255, .vx = vx, .vy = vy, .vz = vz, .fall = -0.01f,
                 .spin = 0.0f, .growth = 0.01f, .darknessChange = 0, .opacityChange = -5,
                 .life = life, .texture = EffectBloodTexture});
  }
  // Above 32 a wall is looked for every time, otherwise in about half the hits. The short circuit
  // draws no random number in the first case, so the order of the two tests matters to later
  // draws.
  if (b.power > 32 || Random() % 2 == 0) {
    // With sub-steps of 0.25 units, a body hit searches 1.75 units behind the victim, or 2.5 when
    // the bullet can pass on.
    const int reach = b.pierce >= 1 ? zone.reachPiercing : zone.reach;
    Vec3 hit{};
    const int face = RayFirstFace(p, p + s * static_cast<float>(reach), &hit);
    if (face != -1) {
      const float angle = RandomAngle();
      // A body hit of power 45 gives opacity 140 + 22 = 162 and half-width 0.25 + 0.27 = 0.52. The
      // splash waits 160 frames, then loses 1 a frame until it is gone.
      const int opacity = (zone.splashOpacity + b.power / 2) % 256;
      // Pulled back by 0.01 units against the flight, so the splash lies just in front of the wall
      // and not in its plane.
      SpawnDecal(hit - s * 0.04f, nullptr, FaceNormal(face), angle,
                 zone.splashSize + 0.006f * static_cast<float>(b.power), 0.0f,
                 static_cast<uint8_t>(opacity), -1, EffectBloodTexture, -1, zone.splashDelay);
    }
  }
}

// Treats the body as three stacked upright cylinders and returns the row in Zones, or -1 for a
// miss. A point 1.8 high and 0.2 off the axis misses, as the head's radius is only 0.15.
int ZoneOf(const Human& c, Vec3 p) {
  const float dx = p.x - c.x, dz = p.z - c.z;
  const float hd = std::sqrt(dx * dx + dz * dz);
  const float dy = p.y - c.y;
  for (int z = 0; z < 3; z++) {
    if (hd < Zones[z].radius && dy >= Zones[z].low && dy < Zones[z].high) return z;
  }
  return -1;
}

}  // namespace

int BulletHitsCharacter(Bullet& b, int ci, Vec3 s) {
  Human& c = Humans[ci];
  if (c.state == HumanFree || c.state == HumanDead || c.state == HumanDying) return 0;
  // Without lastHit a piercing bullet would hurt the same body again at its next sub-step, since
  // the zones are wider than one step. NoLastHit matches no index.
  if (static_cast<int8_t>(c.team) == b.team || ci == b.lastHit) return 0;
  const Vec3 p{b.x, b.y, b.z};
  const int z = ZoneOf(c, p);
  if (z < 0) return 0;
  const HitZone& zone = Zones[z];
  const bool robot = HumanTypeTable[c.type].kind == KindRobot;

  // Must come before power and pierce are reduced below, because the drops and the splash depend
  // on both.
  ShowHit(b, zone, p, s, robot);

  const int power = b.power;
  int damage;
  // Power 45 costs 31 to 36 hp in the legs, 45 to 52 in the body and 90 to 105 in the head.
  if (z == 0) {
    damage = Random() % 6 + static_cast<int>(static_cast<float>(power) * 0.7f);
  } else if (z == 1) {
    damage = power + Random() % 8;
  } else {
    damage = 2 * power + Random() % 16;
  }
  const int hpBefore = c.hp;
  c.hp = static_cast<int16_t>(c.hp - damage);
  c.spread = zone.spread;
  // Set, not added, so several hits in one frame push no harder than the last of them. A grenade's
  // push does add up.
  c.vx = zone.push * s.x;
  c.vz = zone.push * s.z;
  PlaySoundAt(p.x, p.y, p.z, SoundFlesh, zone.gain);
  MakeNoise(p.x, p.y, p.z, zone.noise, NoiseEveryone);
  // The bullet flies along yaw, so its shooter lies half a turn round from there.
  c.hitFrom = HitFromDirection(b.yaw + 3.141592f);

  if (b.tally == TallyBullet) {
    BulletHits++;
    if (z == HeadZone) HeadShots++;
  } else if (b.tally == TallyPellet) {
    PelletHits++;
    if (z == HeadZone) PelletHeadShots++;
  }
  // Several pellets can strike a body before its own update starts it dying; only the one that
  // takes hp from above 0 to 0 or below counts.
  if (b.tally != TallyNone && hpBefore > 0 && c.hp <= 0) Kills++;

  // A robot stops even a piercing bullet. Life 0 frees the slot, and the 1 tells the flight loop
  // to leave it.
  if (b.pierce < 1 || robot) {
    b.life = 0;
    return 1;
  }
  // Power 45 goes on as 31 after the legs, 27 after the body or 22 after the head. tally is kept,
  // so the next victim counts as a hit too.
  b.power = static_cast<uint8_t>(static_cast<int>(static_cast<float>(b.power) * zone.kept));
  b.pierce = static_cast<int8_t>(b.pierce - 1);
  b.lastHit = static_cast<int8_t>(ci);
  if (ConfigData.ParticleEffects != 0) {
    // This spray flies on with the bullet, while the entry sprite drifts back toward the shooter.
    SpawnEffect({.x = p.x, .y = p.y, .z = p.z, .rotation = RandomAngle(), .size = 0.08f,
                 .darkness = 0, .opacity = 240, .vx = 0.6f * s.x, .vy = 0.6f * s.y,
                 .vz = 0.6f * s.z, .fall = 0.0f, .spin = 0.0f, .growth = 0.06f, .darknessChange = 0,
                 .opacityChange = -24, .life = 10, .texture = EffectBloodTexture});
  }
  return 0;
}

void BulletHitsArticle(Bullet& b, int ai, Vec3 s) {
  Article& a = Articles[ai];
  if (a.durability <= 0 || !ValidArticleKind(a.kind)) return;
  const ArticleKindSpec& kind = ArticleKind[a.kind];
  const Vec3 p{b.x, b.y, b.z};
  // The article is a sphere about its own point: a size of 100 gives a radius of 1.3 units.
  if (Length(p - Vec3{a.x, a.y, a.z}) > static_cast<float>(kind.size) * 0.013f) return;
  SpawnEffect({.x = p.x, .y = p.y, .z = p.z, .rotation = RandomAngle(), .size = 0.1f,
               .darkness = 10, .opacity = 160, .vx = -0.12f * s.x, .vy = -0.12f * s.y + 0.01f,
               .vz = -0.12f * s.z, .fall = 0.0f, .spin = 0.0f, .growth = 0.01f, .darknessChange = 0,
               .opacityChange = -12, .life = EffectLivesUntilFaded, .texture = EffectSmokeTexture});
  // The same puff sent forward, to mark the far side as the bullet goes on.
  SpawnEffect({.x = p.x, .y = p.y, .z = p.z, .rotation = RandomAngle(), .size = 0.1f,
               .darkness = 10, .opacity = 160, .vx = 0.12f * s.x, .vy = 0.12f * s.y + 0.01f,
               .vz = 0.12f * s.z, .fall = 0.0f, .spin = 0.0f, .growth = 0.01f, .darknessChange = 0,
               .opacityChange = -12, .life = EffectLivesUntilFaded, .texture = EffectSmokeTexture});
  // Power 45 takes 11 (11.25 cut off); a power below 4 takes nothing.
  const int durability = a.durability + static_cast<int>(static_cast<float>(b.power) * -0.25f);
  if (durability <= 0) {
    a.durability = -25;  // the debris countdown
    PlaySoundAt(a.x, a.y, a.z, kind.hitSound, 95);
  } else {
    a.durability = static_cast<int8_t>(durability);
    PlaySoundAt(a.x, a.y, a.z, kind.hitSound, 90);
  }
  // No article is remembered as lastHit is for characters, so a later sub-step still inside the
  // radius strikes again, with less power: 45, 31, 21.
  b.power = static_cast<uint8_t>(static_cast<int>(static_cast<float>(b.power) * 0.7f));
}
