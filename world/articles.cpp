/*
 * Keeps destructible articles in one fixed table, where a durability of 0 marks a free slot.
 * Placing takes the lowest free slot, optionally drops the article onto the blocks, then sets its
 * durability and random debris motion. A drop needs the block map prepared first.
 */
#include "world/articles.h"

#include "core/random.h"
#include "world/collision.h"

// model, texture, size, durability, hit sound, lift.
ArticleKindSpec ArticleKind[ArticleKindCount] = {
    {37, 41, 10, 6, 10, 10},  // can
    {39, 46, 29, 60, 10, 5},  // pc
    {40, 46, 29, 60, 10, 5},  // pc2
    {41, 46, 29, 60, 10, 5},  // pc3
    {42, 46, 29, 60, 10, 5},  // pc_w
    {43, 46, 29, 60, 10, 5},  // pc2_w
    {44, 46, 29, 60, 10, 5},  // pc3_w
    {45, 47, 56, 50, 12, 6},  // isu (chair)
    {46, 49, 28, 35, 12, 8},  // dan (box)
    {39, 52, 29, 60, 10, 5},  // pc with pc_sw
    {39, 53, 29, 60, 10, 5},  // pc with pc_d
    {61, 57, 35, 30, 12, 7},  // cone
    {62, 58, 0, 0, 14, 0},    // the add-on mission's object
};

Article Articles[MaxArticles];

int PlaceArticle(float x, float y, float z, float yaw, int kind, int drop) {
  if (!ValidArticleKind(kind)) return -1;
  int slot = -1;
  for (int i = 0; i < MaxArticles; i++)
    if (Articles[i].durability == 0) {
      slot = i;
      break;
    }
  if (slot < 0) return -1;
  const ArticleKindSpec& k = ArticleKind[kind];
  Article& a = Articles[slot];
  a.x = x;
  a.y = y;
  a.z = z;
  if (drop != 0) {
    Vec3 hit;
    // With no face hit, the given position stands.
    if (RayFirstFace({x, y, z}, {x, y - 100.0f, z}, &hit) != -1) {
      a.x = hit.x;
      // Size is in hundredths: a chair (56) ends 0.56 above the face.
      a.y = hit.y + k.size * 0.01f;
      a.z = hit.z;
    }
  }
  a.tilt = 0.0f;
  a.yaw = yaw;
  a.kind = static_cast<int8_t>(kind);
  // A kind with durability 0, as row 12 starts, leaves the slot free.
  a.durability = k.durability;
  a.tiltRate = static_cast<int8_t>(Random() % 41 - 20);
  a.yawRate = static_cast<int8_t>(Random() % 21 - 10);
  a.vx = static_cast<int8_t>(Random() % 7 - 3);
  a.vy = static_cast<int8_t>(Random() % 3 + k.lift);
  a.vz = static_cast<int8_t>(Random() % 7 - 3);
  return slot;
}

void ClearArticles() {
  // The other fields go stale; PlaceArticle overwrites them all.
  for (Article& a : Articles) a.durability = 0;
}
