// The player: each frame's keys and mouse movement come from the replay,
// and its hashes are checked as the frames pass.
#include <cstring>

#include "app/flow.h"
#include "app/input.h"
#include "app/launch.h"
#include "app/mission_load.h"
#include "app/replay.h"
#include "app/replay_hooks.h"
#include "app/state_hash.h"
#include "combat/human.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "platform/os.h"
#include "world/objectives.h"

namespace {

constexpr int CentreX = 320, CentreY = 240;

Replay Played;  // filled once, when the playback starts
bool Playing = false;
bool StopRequested = false;
bool EscapeWasDown = false;  // on the real keyboard
size_t NextEvent = 0, NextCheck = 0;
int FramesPlayed = 0;
int MismatchFrame = -1;
int EndResult = 0;  // of the mission, as the end line gives it
bool Complete = false;
uint8_t ReplayKeys[256];
// Keys that went down and up within one frame read as held for that frame.
bool ReleaseNextFrame[256];

void Mismatch() {
  if (MismatchFrame < 0) MismatchFrame = FramesPlayed;
  Playing = false;
}

}  // namespace

void UseReplaySettings(const Replay& replay, bool keepWindowAndSound) {
  const uint8_t fullScreen = ConfigData.FullScreen, sound = ConfigData.SoundOn;
  std::memcpy(&ConfigData, replay.config, ConfigSize);
  if (keepWindowAndSound) {
    ConfigData.FullScreen = fullScreen;
    ConfigData.SoundOn = sound;
  }
}

bool StartPlayback(const Replay& replay) {
  if (replay.mission >= 0) {
    BriefCatalogueMission(replay.mission);
  } else if (!BriefAddonMission(replay.addon.c_str())) {
    return false;
  }
  if (!Running || GameState != Briefing) return false;
  SeedRandom(replay.seed);
  ClearMissionLeftovers();
  LoadMission(0);
  StartReplayedMission();
  Played = replay;
  Playing = true;
  StopRequested = false;
  EscapeWasDown = true;  // a held Escape must be let go of first
  NextEvent = NextCheck = 0;
  FramesPlayed = 0;
  MismatchFrame = -1;
  EndResult = MissionResult;
  Complete = false;
  std::memset(ReplayKeys, 0, sizeof ReplayKeys);
  std::memset(ReleaseNextFrame, 0, sizeof ReleaseNextFrame);
  // A replay that ends before its first frame has nothing to play.
  if (Played.endFrames == 0) {
    if (MissionPlayHash() != Played.endHash || MissionResult != Played.endResult) Mismatch();
    Complete = MismatchFrame < 0;
    Playing = false;
  }
  return true;
}

void StopPlaybackAfterThisFrame() { StopRequested = true; }
bool PlaybackRunning() { return Playing; }

PlaybackOutcome PlaybackResult() {
  return {MismatchFrame < 0, MismatchFrame, FramesPlayed, Complete};
}

void PlayFrameStart() {
  if (!Playing) return;
  // Escape on the real keyboard stops the playback; the replay's own keys
  // take the place of everything else it holds.
  const bool escape = (KeyNow[VK_ESCAPE] & 0x80) != 0;
  if (escape && !EscapeWasDown) StopRequested = true;
  EscapeWasDown = escape;
  for (int vk = 0; vk < 256; vk++)
    if (ReleaseNextFrame[vk]) {
      ReplayKeys[vk] = 0;
      ReleaseNextFrame[vk] = false;
    }
  int dx = 0, dy = 0;
  bool wentDown[256] = {};
  for (; NextEvent < Played.events.size() && Played.events[NextEvent].frame <= FramesPlayed;
       NextEvent++) {
    const InputEvent& e = Played.events[NextEvent];
    const int vk = e.key & 255;
    switch (e.kind) {
      case InputKeyDown:
        ReplayKeys[vk] = 0x80;
        wentDown[vk] = true;
        ReleaseNextFrame[vk] = false;
        break;
      case InputKeyUp:
        if (wentDown[vk])
          ReleaseNextFrame[vk] = true;
        else
          ReplayKeys[vk] = 0;
        break;
      case InputMove:
        dx += e.dx;
        dy += e.dy;
        break;
      // A replay holds what reached the keys and the cursor; a pad's
      // events are already in them.
      case InputPadAxis:
      case InputPadDown:
      case InputPadUp: break;
    }
  }
  // What the keyboard and the mouse did meanwhile does not count.
  std::memcpy(KeyNow, ReplayKeys, sizeof KeyNow);
  OsSetCursorPos(CentreX + dx, CentreY + dy);
}

void PlayFrameEnd() {
  if (!Playing) return;
  FramesPlayed++;
  EndResult = TrackMissionResult(EndResult);
  for (; NextCheck < Played.checks.size() && Played.checks[NextCheck].frame <= FramesPlayed;
       NextCheck++)
    if (MissionPlayHash() != Played.checks[NextCheck].hash) {
      Mismatch();
      return;
    }
  if (FramesPlayed >= Played.endFrames) {
    if (MissionPlayHash() != Played.endHash || EndResult != Played.endResult) {
      Mismatch();
      return;
    }
    Complete = true;
    Playing = false;
    return;
  }
  // The recording stayed in the mission up to its end.
  if (GameState != Mission) {
    Mismatch();
    return;
  }
  if (StopRequested) Playing = false;
}

void ReplayFrameInput() {
  RecordFrameStart();
  PlayFrameStart();
}

void ReplayFrameDone() {
  RecordFrameEnd();
  PlayFrameEnd();
}
