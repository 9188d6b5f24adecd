/*
 * Turns the loaded point table into live characters, pick-ups and articles. PopulateMission walks
 * the table once and hands each point to a helper by its type; character points go through
 * TrySpawnCharacter, which fills a free entry of Humans. Results are written back into p4 of
 * character and article points, so the table changes as it is read. Slots and random draws are
 * both taken in table order, so reordering the work changes the outcome.
 */
#include "world/population.h"

#include <cstdio>

#include "core/game.h"
#include "core/random.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "world/articles.h"
#include "world/points.h"

namespace {

int MagazineOf(int weapon) { return WeaponTable[ValidWeapon(weapon)].magazineSize; }

void PopulateCharacter(MapPoint& p) {
  // The definition point holds the type (p2) and the team (p3).
  const bool valid = PointValid(p.p2) && ValidHumanType(MapPoints[p.p2].p2);
  // PointValid is tested first, so a bad p2 never indexes MapPoints. Leaving here also uses up no
  // random draws.
  if (!valid) {
    p.p4 = -1;  // no character
    return;
  }
  const MapPoint& d = MapPoints[p.p2];
  // Three draws in a fixed order: angle, z, x. A draw of 160 gives 80, a turn of about 0.014
  // radian; the offsets in x and z reach 0.01.
  float ja = static_cast<float>(Random() % 161 - 80) * 0.00017453289f;
  float jz = static_cast<float>(Random() % 201 - 100) * 0.0001f;
  float jx = static_cast<float>(Random() % 201 - 100) * 0.0001f;
  int n = TrySpawnCharacter(p.x + jx, p.y + 0.01f, p.z + jz, p.angle + ja,
                            static_cast<int8_t>(d.p2), static_cast<int8_t>(d.p3), -1, -1, p.p3);
  if (n < 0) {
    p.p4 = -1;
    return;
  }
  // p4 still holds the value from the table here, and 0 marks the player. The test must come
  // before the next line replaces it with the slot.
  if (p.p4 == 0) PlayerIndex = n;
  p.p4 = static_cast<int16_t>(n);
  // Has to follow the spawn, which gives both weapon places the type's own weapons.
  if (p.type == PointCharacterOneGun) {
    Humans[n].weapon[1] = 0;
    Humans[n].magazine[1] = 0;
    Humans[n].spare[1] = 0;
  }
}

void PopulateWeapon(const MapPoint& p) {
  int slot = SpawnPickup(p.x, p.y, p.z, p.angle, ValidWeapon(p.p2), 0, static_cast<uint8_t>(p.p3),
                         0, 0, 0);
  if (slot < 0) return;
  int m = MagazineOf(p.p2);
  int rounds = static_cast<uint8_t>(p.p3);
  // p3 is the total number of rounds: with a magazine of 30, 100 splits into 30 and 70, while 20
  // gives 20 and no spare.
  if (rounds >= m) {
    Pickups[slot].magazine = static_cast<uint8_t>(m);
    Pickups[slot].spare = static_cast<uint8_t>(rounds - m);
  } else {
    Pickups[slot].magazine = static_cast<uint8_t>(rounds);
    Pickups[slot].spare = 0;
  }
}

void PopulateWeaponChoice(const MapPoint& p) {
  int w = Random() % 2 == 0 ? p.p2 : p.p3;
  int m = MagazineOf(w);
  SpawnPickup(p.x, p.y, p.z, p.angle, ValidWeapon(w), m, 2 * m, 0, 0, 0);
}

}  // namespace

int TrySpawnCharacter(float x, float y, float z, float yaw, int8_t type, int8_t team,
                      int8_t weapon0, int8_t weapon1, int16_t pathPoint) {
  if (!ValidHumanType(type)) return -1;
  const HumanType& t = HumanTypeTable[type];
  int w0 = ValidWeapon(weapon0 == -1 ? t.weapon0 : weapon0);
  int w1 = ValidWeapon(weapon1 == -1 ? t.weapon1 : weapon1);
  int n = -1;
  // The lowest free slot wins; setting HumanActive below is what takes it.
  for (int i = 0; i < MaxHumans; i++)
    if (Humans[i].state == HumanFree) {
      n = i;
      break;
    }
  if (n < 0) return -1;
  Human& h = Humans[n];
  h.x = x;
  h.y = y;
  h.z = z;
  h.yaw = yaw;
  h.tilt = 0.0f;
  h.pitch = -0.5235987f;
  h.legYaw = yaw;
  h.vy = h.vx = h.vz = 0.0f;
  h.yawRate = h.pitchRate = 0.0f;
  h.animFrame = 0;
  h.animCounter = 0;
  h.motion = 0;
  h.state = HumanActive;
  h.stateTimer = 0;
  h.type = type;
  h.team = static_cast<uint8_t>(team);
  h.hp = t.hitPoints;
  h.slot = 1;
  h.fireDelay = 0;
  h.spread = 0;
  h.moveSpread = 0;
  h.weapon[0] = static_cast<int8_t>(w0);
  h.magazine[0] = static_cast<uint8_t>(WeaponTable[w0].magazineSize);
  h.spare[0] = static_cast<uint8_t>(WeaponTable[w0].magazineSize * 2);
  h.weapon[1] = static_cast<int8_t>(w1);
  h.magazine[1] = static_cast<uint8_t>(WeaponTable[w1].magazineSize);
  h.spare[1] = static_cast<uint8_t>(WeaponTable[w1].magazineSize * 2);
  h.control = 0;
  h.skill = static_cast<uint8_t>(t.skill);
  h.pathPoint = pathPoint;
  h.hitFrom = NoHitFrom;
  // kick keeps what the slot last held: it halves every frame.
  return n;
}

int SpawnCharacter(float x, float y, float z, float yaw, int8_t type, int8_t team, int8_t weapon0,
                   int8_t weapon1, int16_t pathPoint) {
  int n = TrySpawnCharacter(x, y, z, yaw, type, team, weapon0, weapon1, pathPoint);
  // A result of 0 can therefore mean slot 0 or a failure, an unknown type included.
  return n < 0 ? 0 : n;
}

void PopulateMission() {
  for (int i = 0; i < MapPointCount; i++) {
    MapPoint& p = MapPoints[i];
    switch (p.type) {
      case PointCharacter:
      case PointCharacterOneGun:
        PopulateCharacter(p);
        break;
      case PointWeapon:
        PopulateWeapon(p);
        break;
      case PointWeaponChoice:
        PopulateWeaponChoice(p);
        break;
      case PointArticle:
        p.p4 = static_cast<int16_t>(PlaceArticle(p.x, p.y, p.z, p.angle, p.p2, p.p3));
        break;
      default:
        break;
    }
  }
}
