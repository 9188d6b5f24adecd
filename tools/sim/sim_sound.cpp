/*
 * Counts plays by putting a wrapper in the DSplay pointer, and holds frames to a real-time
 * schedule; StartSimSound must succeed first, as it sets the pointer the wrapper forwards to and
 * the schedule's start.
 */
#include "tools/sim/sim_sound.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/sound.h"
#include "core/config.h"
#include "core/game.h"
#include "core/sound_library.h"

namespace {

SoundPlayFn LibraryPlay = nullptr;
int Plays = 0;
// Plays in each second of game time: 33 frames.
constexpr int FramesPerSecond = 33;
int PlaysThisSecond = 0, BusiestSecond = 0, SecondOf = -1;
std::chrono::steady_clock::time_point Start;

void CountingPlay(int slot, int volume, int flags) {
  int second = static_cast<int>(FrameCount / FramesPerSecond);
  if (second != SecondOf) {
    SecondOf = second;
    PlaysThisSecond = 0;
  }
  Plays++;
  if (++PlaysThisSecond > BusiestSecond) BusiestSecond = PlaysThisSecond;
  LibraryPlay(slot, volume, flags);
}

}  // namespace

int StartSimSound(bool startupDone) {
  if (!startupDone) {
    if (!BindSoundLibrary()) return 0;
    ConfigData.SoundOn = 1;
    StartSound();
  }
  if (ConfigData.SoundOn == 0) return 0;
  // Saved before the swap; taken after it, CountingPlay would call itself without end.
  LibraryPlay = DSplay;
  DSplay = CountingPlay;
  Start = std::chrono::steady_clock::now();
  return 1;
}

void PaceSimSoundFrame(int frame) {
  // Deadlines count from Start, so one slow frame doesn't delay the rest: frame 9 ends at 300 ms.
  std::this_thread::sleep_until(Start + std::chrono::milliseconds(30) * (frame + 1));
}

void ReportSimSound(int frames) {
  std::fprintf(stderr, "selkhar-sim: %d sounds played in %d frames, at most %d in one second\n", Plays,
               frames, BusiestSecond);
}
