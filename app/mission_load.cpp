#include "app/mission_load.h"

#include "ai/ai.h"
#include "ai/noise.h"
#include "combat/bullets.h"
#include "combat/effects.h"
#include "combat/grenades.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "combat/stats.h"
#include "core/config.h"
#include "core/game.h"
#include "core/input_state.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "combat/decals.h"
#include "render/device.h"
#include "render/map_buffers.h"
#include "render/skins.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/mission.h"
#include "world/objectives.h"
#include "world/points.h"
#include "world/population.h"

void ClearOtherMissionTables() {
  ClearEffects();
  ClearDecals();
  ClearPickups();
  ClearNoiseEvents();
  ClearBullets();
  ClearGrenades();
}

void LoadMission(int source) {
  GameState = Mission;
  StateCounter = 0;

  MissionResult = 0;
  MissionFrames = 0;
  ClearPlayerStatistics();

  MouseGain = static_cast<float>(ConfigData.MouseSensitivity * 0.01);
  Camera = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  FirstPersonView = 1;
  ScopeOn = 0;
  OsSetCursorPos(320, 240);

  UpdateAi(0);
  EvaluateMission(1);

  ClearOtherMissionTables();
  for (Human& h : Humans) h.state = HumanFree;
  ClearArticles();
  // The player's record has just been freed: only the new point file can
  // name a player, so a file without one leaves no stale player behind.
  PlayerIndex = -1;

  ReleaseBlockMap();
  MissionFiles files;
  const bool found = MissionFilesFor(source, &files);
  ForgetSkinsOfOtherPoints(found ? files.pointDirectory : "", found ? files.pointName : "");
  ReleaseTextureSlot(SkyTextureSlot);
  // The driver frees a released texture only once it is done with the frames
  // that drew with it; letting go of them here lets the new map, sky and
  // skins reuse the old ones' memory instead of adding to it.
  GfxLetGoOfReleased();
  if (found) {
    LoadBlockMap(files.blockDirectory, files.blockName);
    LoadMissionPoints(files.pointDirectory, files.pointName);
  }

  if (SkyIndex != 0) {
    char sky[64];
    SkyPicturePath(SkyIndex, sky, sizeof sky);
    LoadTextureSlot(SkyTextureSlot, sky, 0);
  }

  PopulateMission();
  LoadSkinTextures();
}
