#include "world/mission_hooks.h"

#include "ai/noise.h"
#include "combat/effects.h"
#include "combat/pickups.h"

void ClearOtherMissionTables() {
  ClearEffects();
  ClearPickups();
  ClearNoiseEvents();
}

void ClearPlayerStatistics() {}

void ReleaseAddonModel() {}

void LoadAddonModel(const char*) {}
