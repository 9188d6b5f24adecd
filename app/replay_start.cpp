// How a recorded and a replayed mission start and end alike, so that the
// recorder and the player cannot drift apart.
#include <cstring>

#include "app/replay.h"
#include "app/reset_tables.h"
#include "core/game.h"
#include "core/timed_messages.h"
#include "render/device.h"
#include "world/objectives.h"

int TrackMissionResult(int last) {
  return GameState == Mission || GameState == Result ? MissionResult : last;
}

void ClearMissionLeftovers() { ClearCharacterRecords(); }

void StartReplayedMission() {
  std::memset(KeyNow, 0, sizeof KeyNow);
  ClearTimedMessages();
  CameraViewSeen = 0;
  CameraYawOffset = 0.0f;
  CameraPitchOffset = 0.0f;
}
