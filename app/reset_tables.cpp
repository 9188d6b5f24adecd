/*
 * Puts the run's global tables and flags back to their starting values. ResetGameTables covers the
 * whole set and begins with ClearCharacterRecords, which also runs alone, through
 * ClearMissionLeftovers, before a recorded or replayed mission is loaded. What is cleared there is
 * therefore part of the state a replay starts from.
 */
#include "app/reset_tables.h"

#include <cstring>

#include "ai/ai_tables.h"
#include "ai/noise.h"
#include "app/mission_load.h"
#include "combat/bullets.h"
#include "combat/decals.h"
#include "combat/effects.h"
#include "combat/grenades.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "combat/pickups.h"
#include "combat/stats.h"
#include "core/flow_state.h"
#include "core/game.h"
#include "core/input_state.h"
#include "core/timed_messages.h"
#include "render/device.h"
#include "render/skins.h"
#include "world/addons.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/objectives.h"
#include "world/points.h"

void ClearCharacterRecords() {
  std::memset(Humans, 0, sizeof Humans);
  std::memset(SlideTimer, 0, sizeof SlideTimer);
  std::memset(AiMode, 0, sizeof AiMode);
  std::memset(AiTarget, 0, sizeof AiTarget);
  std::memset(AlertFrames, 0, sizeof AlertFrames);
  std::memset(PointTimer, 0, sizeof PointTimer);
  std::memset(PostTimer, 0, sizeof PostTimer);
  // In this list the arrays decay to pointers, so sizeof table would give a pointer's size; each
  // array must hold at least MaxHumans floats.
  for (float* table : {PostX, PostZ, LastX, LastY, LastZ})
    std::memset(table, 0, MaxHumans * sizeof(float));
}

void ResetGameTables() {
  ClearCharacterRecords();
  ClearOtherMissionTables();
  ClearArticles();
  ClearPlayerStatistics();
  ClearTimedMessages();

  BlockCount = 0;
  MapPointCount = 0;
  MissionMessageLine = -1;
  MissionMessageTimer = 0;
  MissionResult = 0;
  MissionFrames = 0;
  for (int i = 0; i < ScriptCursorCount; i++) {
    ScriptCursor[i] = -1;
    ScriptTimer[i] = 0;
  }
  BriefingText[0] = '\0';
  AddonTitle[0] = '\0';
  ExtraWallProbes = 0;
  NightTint = 0;
  SkyIndex = 0;
  for (uint8_t& s : SkinTextureMap) s = SkinNotLoaded;

  AddonCount = 0;
  AddonListShown = 0;
  CurrentMission = 0;
  OtherListTop = 0;
  ScrollThumbSize = -1;
  ScrollThumbTop = 0;
  ScrollDrag = 0;
  ScrollAnchorY = 0;
  FollowedCharacter = -1;
  DemoCamera = {};

  MouseTurnX = 0;
  MouseTurnY = 0;
  MouseGain = 0.0f;
  ScopeOn = 0;
  FirstPersonView = 1;
  HudMode = 0;
  ShowOwnArms = 0;

  GameState = Opening;
  StateCounter = 0;
  SavedListTop = 0;
  FrameCount = 0;
  FramesPerSecond = 0;
  // -1 lies outside 0..MaxHumans-1, the range PlayFrameStart tests for a player, whereas 0 would
  // name the first slot.
  PlayerIndex = -1;
  Camera = {};
  // Both key snapshots enter GameStateHash, so a key left down in either would make two fresh
  // states hash differently.
  std::memset(KeyNow, 0, sizeof KeyNow);
  std::memset(KeyBefore, 0, sizeof KeyBefore);
}
