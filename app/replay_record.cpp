// The recorder: the keys and the mouse movement each mission frame saw, and
// the state hash every 100 frames.  The file is written as the mission goes,
// so a recording cut short by a crash still holds what was played.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/flow.h"
#include "app/pad_control.h"
#include "app/replay.h"
#include "app/replay_hooks.h"
#include "app/state_hash.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "data/key_names.h"
#include "data/table_variant.h"
#include "platform/os.h"
#include "world/addons.h"
#include "world/objectives.h"

namespace {

constexpr int CentreX = 320, CentreY = 240;

FILE* RecordFile = nullptr;
bool Armed = false;      // waiting for the next mission
bool Recording = false;  // inside the recorded mission
bool FrameBeganInBriefing = false;
uint32_t SeedAtFrameStart = 0;
int FramesRecorded = 0;
int EndResult = 0;  // of the mission, as the end line gives it
uint8_t RecordedKeys[256];
// At most one event per key and one movement a frame.
InputEvent FrameEvents[257];

// An add-on list path as a replay names it: forward slashes, no "./".
void ReplayAddonPath(const char* path, std::string* out) {
  if (path[0] == '.' && (path[1] == '\\' || path[1] == '/')) path += 2;
  out->clear();
  for (; *path; path++) out->push_back(*path == '\\' ? '/' : *path);
}

void BeginRecordedMission() {
  Replay header;
  if (AddonListShown) {
    header.mission = -1;
    if (CurrentMission >= 0 && CurrentMission < AddonCount)
      ReplayAddonPath(AddonPaths[CurrentMission], &header.addon);
  } else {
    header.mission = CurrentMission;
  }
  header.seed = SeedAtFrameStart;
  header.variant = TableVariant;
  std::memcpy(header.config, &ConfigData, ConfigSize);
  WriteReplayHeader(RecordFile, header);
  StartReplayedMission();
  std::memset(RecordedKeys, 0, sizeof RecordedKeys);
  FramesRecorded = 0;
  EndResult = MissionResult;
  Armed = false;
  Recording = true;
}

void EndRecordedMission() {
  WriteReplayEnd(RecordFile, FramesRecorded, EndResult, MissionPlayHash());
  std::fclose(RecordFile);
  RecordFile = nullptr;
  Recording = false;
}

void RecordFrameInput() {
  int n = 0;
  for (int vk = 0; vk < 256; vk++) {
    // The rules read only the down bit; a replay holds nothing else.
    KeyNow[vk] &= 0x80;
    if (KeyNow[vk] == RecordedKeys[vk]) continue;
    // Every key the os reports has a name; one without could not be replayed.
    if (!VirtualKeyName(vk)) {
      KeyNow[vk] = RecordedKeys[vk];
      continue;
    }
    FrameEvents[n++] = {FramesRecorded, KeyNow[vk] ? InputKeyDown : InputKeyUp, vk, 0, 0};
    RecordedKeys[vk] = KeyNow[vk];
  }
  // The cursor was put back in the centre after the last frame's turn.
  int x = CentreX, y = CentreY;
  OsGetCursorPos(&x, &y);
  if (x != CentreX || y != CentreY)
    FrameEvents[n++] = {FramesRecorded, InputMove, 0, x - CentreX, y - CentreY};
  WriteReplayFrame(RecordFile, FrameEvents, n);
}

}  // namespace

bool StartRecording(const char* path, std::string* error) {
  RecordFile = std::fopen(path, "w");
  if (!RecordFile) {
    *error = std::string(path) + ": cannot write the replay: " + std::strerror(errno);
    return false;
  }
  Armed = true;
  ResetPadMotion();  // a pad's part-pixels start from nothing, as in playback
  return true;
}

void FinishRecording() {
  if (Recording) EndRecordedMission();
  if (RecordFile) std::fclose(RecordFile);  // armed, but no mission was played
  RecordFile = nullptr;
  Armed = false;
}

// The recorder's half of the frame hooks; the player's are in replay_play.cpp.
void RecordFrameStart() {
  FrameBeganInBriefing = Armed && GameState == Briefing;
  // The briefing's click loads the mission with the generator as it stands now.
  if (FrameBeganInBriefing) {
    SeedAtFrameStart = RandomState;
    if (KeyReleased(VK_LBUTTON)) ClearMissionLeftovers();  // the click that loads it
  }
  if (Recording && GameState == Mission) RecordFrameInput();
}

void RecordFrameEnd() {
  if (Recording) {
    FramesRecorded++;
    EndResult = TrackMissionResult(EndResult);
    if (FramesRecorded % ReplayCheckEvery == 0)
      WriteReplayCheck(RecordFile, FramesRecorded, MissionPlayHash());
    if (GameState != Mission) EndRecordedMission();
  } else if (FrameBeganInBriefing && GameState == Mission) {
    BeginRecordedMission();
  }
}
