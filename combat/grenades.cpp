#include "combat/grenades.h"

Grenade Grenades[MaxGrenades];

int LaunchGrenade(float, float, float, float, float, float, int, int) { return -1; }

void UpdateGrenades() {}

void ClearGrenades() {
  for (Grenade& g : Grenades) g.active = 0;
}
