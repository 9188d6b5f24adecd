/*
 * Brings a game session up and takes it down in a fixed order. StartUp returns 0 as soon as the
 * sound library or the display fails, and loads the opening last, after the meshes, the sound and
 * the add-on scan. ShutDown ends the sound first and releases the display last.
 */
#include "app/startup.h"

#include "app/flow.h"
#include "app/input.h"
#include "app/mission_load.h"
#include "app/sound.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "core/timed_messages.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/map_buffers.h"
#include "render/meshes.h"
#include "render/overlay.h"
#include "world/addons.h"
#include "world/blockmap.h"
#include "world/mission.h"

int StartDisplay() {
  if (!CreateDisplay()) {
    // Lets go of whatever CreateDisplay made before it failed, since StartUp returns 0 without
    // calling ShutDown.
    ReleaseDisplay();
    return 0;
  }
  CreateScreenFont(0, 18);
  LoadFixedMeshes();
  return 1;
}

void ResetScreenState() {
  AddonListShown = 0;
  OtherListTop = 0;
  OsShowCursor(false);  // the 1 ms timer resolution needs nothing on Linux
  ClearTimedMessages();
  HudMode = 0;
  ShowOwnArms = 0;
}

void StartOpening() {
  CurrentMission = 64;  // the opening row
  SkyIndex = 1;
  LoadMission(-1);
  GameState = Opening;
  StateCounter = 0;
  SavedListTop = 0;
  PlayerIndex = -1;
  Camera = {-0.5f, 5.8f, 2.9f, -2.0245814f, 0.20943947f, 0.0f};
}

int StartUp() {
  SeedRandom(OsTimeSeconds());
  if (!BindSoundLibrary()) return 0;
  if (!StartDisplay()) return 0;
  StartSound();
  ScanAddons();
  ResetScreenState();
  StartOpening();
  return 1;
}

void ShutDown() {
  OsShowCursor(true);
  StopSound();
  ReleaseMeshes();
  ReleaseBlockMap();
  ReleaseScreenFont(0);
  ReleaseDisplay();
}
