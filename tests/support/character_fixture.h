// Characters placed straight into the table, as the combat suites need them.
#pragma once
#include <cstdint>

#include "combat/human.h"

// An ordinary character (type 2, 110 hit points) with an MP5 in slot 1.
inline Human& PlaceCharacter(int i, float x, float y, float z, float yaw = 0.0f, int type = 2,
                             int team = 1) {
  Human& h = Humans[i];
  h = Human{};
  h.x = x;
  h.y = y;
  h.z = z;
  h.yaw = h.legYaw = yaw;
  h.type = static_cast<int8_t>(type);
  h.team = static_cast<uint8_t>(team);
  h.hp = HumanTypeTable[type].hitPoints;
  h.state = HumanActive;
  h.slot = 1;
  h.weapon[1] = 1;
  h.magazine[1] = 30;
  h.spare[1] = 60;
  h.hitFrom = NoHitFrom;
  return h;
}
