// Destructible articles (cans, computers, chairs, boxes, cones and an
// add-on mission's own object) and the table of their kinds.
#pragma once
#include <cstdint>

constexpr int MaxArticles = 40;
constexpr int ArticleKindCount = 13;
constexpr int AddonArticleKind = 12;  // filled by an add-on mission's object file

struct ArticleKindSpec {
  int8_t model;       // mesh slot
  int8_t texture;     // texture slot
  int8_t size;        // height above the ground when dropped, 0.01 units; also the hit radius
  int8_t durability;  // starting durability
  int8_t hitSound;    // sound number
  int8_t lift;        // added to the upward debris speed
};

// Rows 0..11 are fixed; row 12 is rewritten by an add-on's custom object.
extern ArticleKindSpec ArticleKind[ArticleKindCount];

struct Article {
  float x, y, z;
  float tilt;  // roll, radians
  float yaw;
  int8_t vx, vy, vz;         // debris movement per frame, 0.01 units
  int8_t tiltRate, yawRate;  // debris spin per frame, degrees
  int8_t durability;         // 0 free, > 0 standing, < 0 debris countdown
  int8_t kind;               // ArticleKind row
};

extern Article Articles[MaxArticles];

inline bool ValidArticleKind(int kind) { return kind >= 0 && kind < ArticleKindCount; }

// Places an article in the first free slot: at (x, y, z), or with drop set on
// the first surface within 100 units below.  Returns the slot or -1 (no free
// slot, or a kind outside the table).
int PlaceArticle(float x, float y, float z, float yaw, int kind, int drop);
// Frees every slot (mission load).
void ClearArticles();
