// Watching a replay in the game's window: at the normal pace, or unpaced
// and timed.
#pragma once
#include <string>

// Runs the frames of the playback already started until it ends, differs,
// is stopped (Escape) or the window closes, then prints the verdict on
// stdout ("replay matches", "replay differs at frame N", "replay stopped at
// frame N"), after the timing line when `timed`.  0, or 1 when it differs.
int WatchReplay(bool timed);

// The timing line of a timed run from the frames' durations in
// microseconds: "N frames in S s: F frames/s (median X ms, slowest Y ms)".
std::string TimedemoLine(const unsigned long long* frameMicros, int frames,
                         unsigned long long totalMicros);
