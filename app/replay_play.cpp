// The player: each frame's keys and mouse movement come from the replay,
// and its hashes are checked as the frames pass.
#include <cstring>

#include "app/flow.h"
#include "app/input.h"
#include "app/launch.h"
#include "app/mission_load.h"
#include "app/pad_control.h"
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
// The replay's own pad, from its pad lines; a button or trigger pressed and
// released within one frame reads as held for that frame, as a real pad's.
OsPad ReplayPad;
bool PadReleaseNextFrame[OS_PAD_BUTTONS + 2];  // the buttons, then the two triggers

uint8_t& PadLatch(int k) {
  return k < OS_PAD_BUTTONS ? ReplayPad.button[k] : ReplayPad.trigger[k - OS_PAD_BUTTONS];
}

void PadPress(int k, bool down, bool wentDown[]) {
  if (down) {
    PadLatch(k) = 0x80;
    wentDown[k] = true;
    PadReleaseNextFrame[k] = false;
  } else if (wentDown[k]) {
    PadReleaseNextFrame[k] = true;
  } else {
    PadLatch(k) = 0;
  }
}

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
  ReplayPad = OsPad{};
  ResetPadMotion();
  std::memset(PadReleaseNextFrame, 0, sizeof PadReleaseNextFrame);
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
  for (int k = 0; k < OS_PAD_BUTTONS + 2; k++)
    if (PadReleaseNextFrame[k]) {
      PadLatch(k) = 0;
      PadReleaseNextFrame[k] = false;
    }
  int dx = 0, dy = 0;
  bool wentDown[256] = {};
  bool padWentDown[OS_PAD_BUTTONS + 2] = {};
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
      // A recording holds what a pad did as the keys and moves it made; a
      // replay written by hand may drive a pad of its own instead.
      case InputPadAxis: {
        const int axis = e.key;
        if (axis < 0 || axis >= OS_PAD_AXES) break;
        ReplayPad.connected = true;
        ReplayPad.axis[axis] = static_cast<int16_t>(e.dx);
        if (axis == OS_PAD_TRIGGERLEFT || axis == OS_PAD_TRIGGERRIGHT)
          PadPress(OS_PAD_BUTTONS + axis - OS_PAD_TRIGGERLEFT, e.dx >= OsPadTriggerPulled,
                   padWentDown);
        break;
      }
      case InputPadDown:
      case InputPadUp:
        if (e.key < 0 || e.key >= OS_PAD_BUTTONS) break;
        ReplayPad.connected = true;
        PadPress(e.key, e.kind == InputPadDown, padWentDown);
        break;
    }
  }
  // What the keyboard, the mouse and a real pad did meanwhile does not count.
  std::memcpy(KeyNow, ReplayKeys, sizeof KeyNow);
  OsSetCursorPos(CentreX + dx, CentreY + dy);
  if (ReplayPad.connected)
    MergePad(ReplayPad, GameState == Mission && PlayerIndex >= 0 && PlayerIndex < MaxHumans);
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
