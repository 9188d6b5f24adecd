#include "world/mission_hooks.h"

#include "ai/noise.h"
#include "combat/effects.h"
#include "combat/pickups.h"
#include "platform/gfx.h"
#include "render/decals.h"
#include "render/meshes.h"
#include "world/briefing.h"

void ClearOtherMissionTables() {
  ClearEffects();
  ClearDecals();
  ClearPickups();
  ClearNoiseEvents();
}

void ClearPlayerStatistics() {}

void ReleaseAddonModel() { ReleaseMeshSlot(AddonArticleMeshSlot); }

void LoadAddonModel(const char* path) { LoadMeshSlot(path, AddonArticleMeshSlot, GFX_VERTEX_MESH); }
