// How a recorded and a replayed mission start and end alike, so that the
// recorder and the player cannot drift apart.
#include <cstring>

#include "ai/ai_tables.h"
#include "app/replay.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "core/game.h"
#include "core/timed_messages.h"
#include "render/device.h"
#include "world/objectives.h"

int TrackMissionResult(int last) {
  return GameState == Mission || GameState == Result ? MissionResult : last;
}

void ClearMissionLeftovers() {
  std::memset(Humans, 0, sizeof Humans);
  std::memset(SlideTimer, 0, sizeof SlideTimer);
  std::memset(AiMode, 0, sizeof AiMode);
  std::memset(AiTarget, 0, sizeof AiTarget);
  std::memset(AlertFrames, 0, sizeof AlertFrames);
  std::memset(PointTimer, 0, sizeof PointTimer);
  std::memset(PostTimer, 0, sizeof PostTimer);
  for (float* table : {PostX, PostZ, LastX, LastY, LastZ})
    std::memset(table, 0, MaxHumans * sizeof(float));
}

void StartReplayedMission() {
  std::memset(KeyNow, 0, sizeof KeyNow);
  ClearTimedMessages();
  CameraViewSeen = 0;
  CameraYawOffset = 0.0f;
  CameraPitchOffset = 0.0f;
}
