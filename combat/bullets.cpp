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

// The sub-step positions are sums of steps, not start + j * step; this much
// slack covers their rounding on any map.
constexpr float PathSlack = 0.01f;

// Squared distance from point q to the segment a..b.
float SegmentDistance2(Vec3 a, Vec3 b, Vec3 q) {
  const Vec3 d = b - a, w = q - a;
  const float len2 = Dot(d, d);
  float t = len2 > 0.0f ? Dot(w, d) / len2 : 0.0f;
  t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
  const Vec3 r = w - d * t;
  return Dot(r, r);
}

// What the bullet may reach in this frame, in table order: the characters
// whose hit cylinders (0.26 wide, 2.04 tall) and the articles whose spheres
// come near its whole path.  Nothing on the path moves while bullets fly, so
// testing only these at every sub-step finds exactly the hits a test of every
// slot would.
struct NearPath {
  int8_t humans[MaxHumans];
  int8_t articles[MaxArticles];
  int humanCount, articleCount;
};

void FindNearPath(const Bullet& b, Vec3 start, Vec3 end, NearPath* near) {
  near->humanCount = near->articleCount = 0;
  const Vec3 flatStart{start.x, 0.0f, start.z}, flatEnd{end.x, 0.0f, end.z};
  const float low = (start.y < end.y ? start.y : end.y) - 2.04f - PathSlack;
  const float high = (start.y > end.y ? start.y : end.y) + PathSlack;
  constexpr float reach = 0.26f + PathSlack;
  const float west = (start.x < end.x ? start.x : end.x) - reach;
  const float east = (start.x > end.x ? start.x : end.x) + reach;
  const float south = (start.z < end.z ? start.z : end.z) - reach;
  const float north = (start.z > end.z ? start.z : end.z) + reach;
  for (int c = 0; c < MaxHumans; c++) {
    const Human& h = Humans[c];
    if (h.state == HumanFree || h.state == HumanDead || h.state == HumanDying) continue;
    if (static_cast<int8_t>(h.team) == b.team || h.y < low || h.y > high) continue;
    // Outside the path's box is out of reach; inside it, the distance decides.
    if (h.x < west || h.x > east || h.z < south || h.z > north) continue;
    if (SegmentDistance2(flatStart, flatEnd, Vec3{h.x, 0.0f, h.z}) >= reach * reach) continue;
    near->humans[near->humanCount++] = static_cast<int8_t>(c);
  }
  for (int a = 0; a < MaxArticles; a++) {
    const Article& t = Articles[a];
    if (t.durability <= 0 || !ValidArticleKind(t.kind)) continue;
    const float r = static_cast<float>(ArticleKind[t.kind].size) * 0.013f + PathSlack;
    if (SegmentDistance2(start, end, Vec3{t.x, t.y, t.z}) > r * r) continue;
    near->articles[near->articleCount++] = static_cast<int8_t>(a);
  }
}

// Whether the bullet may pass within the near-miss distance of the listener.
bool MayWhizz(const Bullet& b, Vec3 start, Vec3 end) {
  if (PlayerIndex >= 0 && PlayerIndex < MaxHumans &&
      static_cast<int8_t>(Humans[PlayerIndex].team) == b.team) {
    return false;
  }
  constexpr float reach = 1.2f + PathSlack;
  return SegmentDistance2(start, end, Vec3{Camera.x, Camera.y, Camera.z}) < reach * reach;
}

// One frame of bullet b.
void Fly(Bullet& b) {
  b.life--;
  if (Random() % 2 == 1) MakeNoise(b.x, b.y, b.z, 2.0f, NoiseEveryone);
  const Vec3 s = BulletStep(b);
  const Vec3 start{b.x, b.y, b.z};
  const Vec3 end = start + s * static_cast<float>(b.steps);
  const int pathMayHit = SegmentBlocked(start, end);
  int wallHit = 0;
  NearPath near;
  FindNearPath(b, start, end, &near);
  const bool mayWhizz = MayWhizz(b, start, end);
  for (int j = 0; j < b.steps; j++) {
    b.x += s.x;
    b.y += s.y;
    b.z += s.z;
    bool stopped = false;
    for (int k = 0; k < near.humanCount; k++) {
      if (BulletHitsCharacter(b, near.humans[k], s)) {
        stopped = true;
        break;
      }
    }
    if (stopped) break;
    for (int k = 0; k < near.articleCount; k++) BulletHitsArticle(b, near.articles[k], s);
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
    if (mayWhizz && WhizzesPast(b)) PlaySoundAt(p.x, p.y, p.z, SoundWhiz, 80);
  }
  if (pathMayHit != 1 || wallHit != 0) return;
  // A block thinner than a sub-step that no sub-step ended inside.
  const Vec3 at{b.x, b.y, b.z};
  Vec3 hit{};
  if (RayFirstFace(at - s * static_cast<float>(b.steps), at, &hit) == -1) return;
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
