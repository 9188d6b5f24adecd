// Frames are held to 30 ms after the end of the previous one.  A slow frame
// puts the pacer into debt (at most 30 ms) that the next early frames repay
// by not waiting.  A wait sleeps on an absolute clock to just short of the
// deadline and spins at most the last millisecond, so the frame starts on
// time without burning the core through the wait.
#include "app/frame.h"
#include "core/game.h"
#include "platform/os.h"

int UnpacedFrames = 0;

void PaceFrame() {
  if (UnpacedFrames) {
    LastFrameStamp = OsTimeMs();
    return;
  }
  uint32_t now = OsTimeMs();
  int remaining = static_cast<int>(LastFrameStamp - now + 30u);
  if (remaining > 0) {
    if (FrameSlack + remaining < 30) {
      FrameSlack += remaining;
    } else {
      const uint32_t deadline = LastFrameStamp + 30u;
      OsSleepUntil(deadline);
      while (OsTimeMs() < deadline) OsSpinPause();
    }
  } else if (LastFrameStamp != 0) {
    FrameSlack += remaining;
    if (FrameSlack < -30) FrameSlack = -30;
  }
  LastFrameStamp = OsTimeMs();
}

void CountFrameRate() {
  FrameTally++;
  if (OsTimeMs() >= FrameRateStamp + 1000u) {
    FramesPerSecond = FrameTally;
    FrameTally = 0;
    FrameRateStamp = OsTimeMs();
  }
}
