#include "world/mission_hooks.h"

#include "ai/noise.h"
#include "combat/pickups.h"

void ClearOtherMissionTables() {
  ClearPickups();
  ClearNoiseEvents();
}

void ClearPlayerStatistics() {}

void ReleaseAddonModel() {}

void LoadAddonModel(const char*) {}
