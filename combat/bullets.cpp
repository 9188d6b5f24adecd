// The bullet table and its flight: sub-steps through characters, articles
// and walls, and the graze test that catches blocks thinner than a sub-step.
#include "combat/bullets.h"

#include <cmath>

#include "ai/noise.h"
#include "combat/effects.h"
#include "combat/human.h"
#include "core/angles.h"
#include "core/game.h"
#include "core/random.h"
#include "world/articles.h"
#include "world/collision.h"

Bullet Bullets[BulletSlotCount];

namespace {

constexpr int SoundHit1 = 4;
constexpr int SoundHit3 = 6;
constexpr int SoundWhiz = 8;

// Smoke thrown back from the surface (and, for an exit, onward).
void WallPuff(Vec3 p, Vec3 v, uint8_t opacity, int8_t fade, uint8_t life, float size) {
  SpawnEffect({.x = p.x, .y = p.y, .z = p.z, .rotation = RandomAngle(), .size = size,
               .darkness = 20, .opacity = opacity, .vx = v.x, .vy = v.y + 0.01f, .vz = v.z,
               .fall = 0.0f, .spin = 0.0f, .growth = 0.01f, .darknessChange = 0,
               .opacityChange = fade, .life = life, .texture = EffectSmokeTexture});
}

int ImpactSound() { return Random() % 3 == 1 ? SoundHit3 : SoundHit1; }

// Whether the listener should hear this bullet go by: every bullet of
// another team than the player's; with no player (demo missions) every
// bullet, as the camera then belongs to nobody.
bool WhizzesPast(const Bullet& b) {
  if (PlayerIndex >= 0 && PlayerIndex < MaxHumans &&
      static_cast<int8_t>(Humans[PlayerIndex].team) == b.team) {
    return false;
  }
  const Vec3 d = Vec3{b.x, b.y, b.z} - Vec3{Camera.x, Camera.y, Camera.z};
  return Length(d) < 1.2f;
}

// One frame of bullet b.
void Fly(Bullet& b) {
  b.life--;
  if (Random() % 2 == 1) MakeNoise(b.x, b.y, b.z, 2.0f, NoiseEveryone);
  const Vec3 s = BulletStep(b);
  const Vec3 start{b.x, b.y, b.z};
  const int pathMayHit = SegmentBlocked(start, start + s * static_cast<float>(b.steps));
  int wallHit = 0;
  for (int j = 0; j < b.steps; j++) {
    b.x += s.x;
    b.y += s.y;
    b.z += s.z;
    bool stopped = false;
    for (int c = 0; c < MaxHumans; c++) {
      if (BulletHitsCharacter(b, c, s)) {
        stopped = true;
        break;
      }
    }
    if (stopped) break;
    for (int a = 0; a < MaxArticles; a++) BulletHitsArticle(b, a, s);
    const Vec3 p{b.x, b.y, b.z};
    if (pathMayHit == 1 && PointInBlocks(p.x, p.y, p.z) == 1) {
      WallPuff(p, s * -0.12f, 160, -8, 20, 0.15f);
      PlaySoundAt(p.x, p.y, p.z, ImpactSound(), 80);
      MakeNoise(p.x, p.y, p.z, 3.0f, NoiseEveryone);
      wallHit = 1;
      if (b.pierce < 1) {
        b.life = 0;
        return;
      }
      b.power = static_cast<uint8_t>(static_cast<int>(static_cast<float>(b.power) * 0.6f));
      b.pierce = static_cast<int8_t>(b.pierce - 1);
      WallPuff(p, s * 0.25f, 160, -8, 20, 0.15f);
    }
    if (WhizzesPast(b)) PlaySoundAt(p.x, p.y, p.z, SoundWhiz, 80);
  }
  if (pathMayHit != 1 || wallHit != 0) return;
  // A block thinner than a sub-step that no sub-step ended inside.
  const Vec3 end{b.x, b.y, b.z};
  Vec3 hit{};
  if (RayFirstFace(end - s * static_cast<float>(b.steps), end, &hit) == -1) return;
  SpawnEffect({.x = hit.x, .y = hit.y, .z = hit.z, .rotation = RandomAngle(), .size = 0.12f,
               .darkness = 20, .opacity = 150, .vx = -0.1f * s.x, .vy = -0.1f * s.y + 0.01f,
               .vz = -0.1f * s.z, .fall = 0.0f, .spin = 0.0f, .growth = 0.01f, .darknessChange = 0,
               .opacityChange = -9, .life = EffectLivesUntilFaded, .texture = EffectSmokeTexture});
  SpawnEffect({.x = hit.x, .y = hit.y, .z = hit.z, .rotation = RandomAngle(), .size = 0.12f,
               .darkness = 20, .opacity = 150, .vx = 0.2f * s.x, .vy = 0.2f * s.y + 0.01f,
               .vz = 0.2f * s.z, .fall = 0.0f, .spin = 0.0f, .growth = 0.01f, .darknessChange = 0,
               .opacityChange = -9, .life = EffectLivesUntilFaded, .texture = EffectSmokeTexture});
  PlaySoundAt(hit.x, hit.y, hit.z, ImpactSound(), 75);
  const float kept = b.pierce >= 1 ? 0.75f : 0.55f;
  b.power = static_cast<uint8_t>(static_cast<int>(static_cast<float>(b.power) * kept));
}

}  // namespace

int SpawnBullet(float x, float y, float z, float yaw, float pitch, int steps, int life, int power,
                int pierce, int team) {
  for (int i = 0; i < BulletSlotCount; i++) {
    Bullet& b = Bullets[i];
    if (b.life != 0) continue;
    b.x = x;
    b.y = y;
    b.z = z;
    b.yaw = yaw;
    b.pitch = pitch;
    b.steps = static_cast<int8_t>(steps);
    b.life = static_cast<uint8_t>(life);
    b.power = static_cast<uint8_t>(power);
    b.pierce = static_cast<int8_t>(pierce);
    b.lastHit = NoLastHit;
    b.team = static_cast<int8_t>(team);
    b.tally = TallyNone;
    return i;
  }
  return -1;
}

Vec3 BulletStep(const Bullet& b) {
  const float c = std::cos(b.pitch);
  return {c * std::sin(b.yaw) * BulletSubStep, std::sin(b.pitch) * BulletSubStep,
          c * std::cos(b.yaw) * BulletSubStep};
}

void UpdateBullets() {
  for (Bullet& b : Bullets) {
    if (b.life != 0) Fly(b);
  }
}

void ClearBullets() {
  for (Bullet& b : Bullets) b.life = 0;
}
