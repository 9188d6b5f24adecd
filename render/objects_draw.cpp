// Things lying or flying in the world: bullets, weapons on the ground,
// grenades and articles.
#include "combat/bullets.h"
#include "combat/grenades.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "render/device.h"
#include "render/meshes.h"
#include "render/scene3d.h"
#include "world/articles.h"

namespace {

// A quarter turn in radians, passed as DrawMesh's roll for grenades and pick-ups.
constexpr float OnItsSide = 1.5707964f;
constexpr float HalfTurn = 3.141592f;
constexpr float ArticleScale = 0.5f;
constexpr float BulletScale = 0.1f;
constexpr int BulletTexture = 18;

}  // namespace

// The bullets share one texture, so it is bound once before the loop and DrawMeshUntextured keeps
// it; nothing in the loop may bind another.
void DrawBullets() {
  GfxSetTexture(0, TextureSlots[BulletTexture]);
  for (const Bullet& b : Bullets) {
    if (b.life == 0) continue;
    DrawMeshUntextured(b.x, b.y, b.z, b.pitch, b.yaw + HalfTurn, 0, BulletScale, BulletMesh);
  }
}

void DrawGrenades() {
  // The launcher's row gives the grenade its model, texture and size.
  const WeaponSpec& w = WeaponTable[WeaponLauncher];
  for (const Grenade& g : Grenades) {
    if (g.active == 0) continue;
    // modelScale is in hundredths, so 150 draws the model at 1.5 times its size.
    DrawMesh(g.x, g.y, g.z, 0, g.heading, OnItsSide, w.modelScale * 0.01f, w.texture, w.model);
  }
}

void DrawPickups() {
  for (const Pickup& p : Pickups) {
    // Weapon 0 marks an empty entry, so that number can never show as a pick-up.
    if (p.weapon == 0) continue;
    const WeaponSpec& w = WeaponTable[ValidWeapon(p.weapon)];
    DrawMesh(p.x, p.y, p.z, 0, p.yaw, OnItsSide, w.modelScale * 0.01f, w.texture, w.model);
  }
}

void DrawArticles() {
  for (const Article& a : Articles) {
    // The kind indexes ArticleKind below, so it has to be checked before the row is taken.
    if (a.durability == 0 || !ValidArticleKind(a.kind)) continue;
    const ArticleKindSpec& k = ArticleKind[a.kind];
    DrawMesh(a.x, a.y, a.z, a.tilt, a.yaw, 0, ArticleScale, k.texture, k.model);
  }
}
