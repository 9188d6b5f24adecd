// Things lying or flying in the world: bullets, weapons on the ground,
// grenades and articles.
#include "combat/human.h"
#include "combat/pickups.h"
#include "render/meshes.h"
#include "render/scene3d.h"
#include "world/articles.h"

namespace {

constexpr float OnItsSide = 1.5707964f;
constexpr float ArticleScale = 0.5f;

}  // namespace

void DrawBullets() {}

void DrawGrenades() {}

void DrawPickups() {
  for (const Pickup& p : Pickups) {
    if (p.weapon == 0) continue;
    const WeaponSpec& w = WeaponTable[ValidWeapon(p.weapon)];
    DrawMesh(p.x, p.y, p.z, 0, p.yaw, OnItsSide, w.modelScale * 0.01f, w.texture, w.model);
  }
}

void DrawArticles() {
  for (const Article& a : Articles) {
    if (a.durability == 0 || !ValidArticleKind(a.kind)) continue;
    const ArticleKindSpec& k = ArticleKind[a.kind];
    DrawMesh(a.x, a.y, a.z, a.tilt, a.yaw, 0, ArticleScale, k.texture, k.model);
  }
}
