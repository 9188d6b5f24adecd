/*
 * Resets or loads data that other subsystems own, and keeps no state of its own. Mission tables
 * and player counters are cleared by separate calls. Both model calls work on the one slot,
 * AddonArticleMeshSlot.
 */
#include "world/mission_hooks.h"

#include "ai/noise.h"
#include "combat/bullets.h"
#include "combat/effects.h"
#include "combat/grenades.h"
#include "combat/pickups.h"
#include "combat/stats.h"
#include "platform/gfx.h"
#include "render/decals.h"
#include "render/meshes.h"
#include "world/briefing.h"

void ClearOtherMissionTables() {
  ClearEffects();
  ClearDecals();
  ClearPickups();
  ClearNoiseEvents();
  ClearBullets();
  ClearGrenades();
}

void ClearPlayerStatistics() {
  RoundsFired = 0;
  BulletHits = 0;
  PelletHits = 0;
  HeadShots = 0;
  PelletHeadShots = 0;
  Kills = 0;
}

void ReleaseAddonModel() { ReleaseMeshSlot(AddonArticleMeshSlot); }

void LoadAddonModel(const char* path) { LoadMeshSlot(path, AddonArticleMeshSlot, GFX_VERTEX_MESH); }
