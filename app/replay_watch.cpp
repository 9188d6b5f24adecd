/*
 * Runs the game's frames while a playback already under way lasts, then prints what the player
 * found. WatchReplay handles events before frames, collects each frame's duration and asks
 * PlaybackResult for the verdict after the loop; when timed, TimedemoLine first condenses the
 * durations into one line. Without a running playback the loop ends at once.
 */
#include "app/replay_watch.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/frame.h"
#include "app/replay.h"
#include "app/window.h"
#include "core/game.h"
#include "platform/os.h"

std::string TimedemoLine(const unsigned long long* frameMicros, int frames,
                         unsigned long long totalMicros) {
  std::vector<unsigned long long> sorted(frameMicros, frameMicros + frames);
  std::sort(sorted.begin(), sorted.end());
  double median = 0, slowest = 0;
  if (frames > 0) {
    // An even count averages the two middle values: 14000, 16000, 18000 and 40000 microseconds
    // give 17000, printed as 17.00 ms.
    median = frames % 2 ? sorted[frames / 2] : (sorted[frames / 2 - 1] + sorted[frames / 2]) / 2.0;
    slowest = static_cast<double>(sorted.back());
  }
  const double seconds = totalMicros / 1e6;
  char line[200];
  std::snprintf(line, sizeof line, "%d frames in %.2f s: %.1f frames/s (median %.2f ms, slowest %.2f ms)",
                frames, seconds, seconds > 0 ? frames / seconds : 0.0, median / 1000.0,
                slowest / 1000.0);
  return line;
}

int WatchReplay(bool timed) {
  UnpacedFrames = timed ? 1 : 0;
  std::vector<unsigned long long> micros;
  micros.reserve(1 << 16);
  const uint64_t start = OsPerfMicros();
  // The message loop's rule: events first, a frame when the window is in front.
  while (Running && PlaybackRunning()) {
    OsEvent e = OsPollEvent();
    if (e != OS_EVENT_NONE) {
      GameWindowProc(e);
    } else if (OsIsForeground()) {
      const uint64_t before = OsPerfMicros();
      RunFrame();
      // The duration is worked out before push_back runs, so a growing vector adds to the total
      // but not to this frame's time.
      micros.push_back(OsPerfMicros() - before);
    } else {
      OsWaitEvent();
    }
  }
  const uint64_t total = OsPerfMicros() - start;
  UnpacedFrames = 0;
  const PlaybackOutcome outcome = PlaybackResult();
  if (timed)
    std::printf("%s\n", TimedemoLine(micros.data(), static_cast<int>(micros.size()), total).c_str());
  int status = 0;
  // A mismatch also leaves the outcome incomplete, so it is tested first; a stopped run still
  // returns 0.
  if (outcome.firstMismatchFrame >= 0) {
    std::printf("replay differs at frame %d\n", outcome.firstMismatchFrame);
    status = 1;
  } else if (!outcome.complete) {
    std::printf("replay stopped at frame %d\n", outcome.frames);
  } else {
    std::printf("replay matches\n");
  }
  std::fflush(stdout);
  return status;
}
