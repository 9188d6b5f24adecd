// The JSON object selkhar-sim prints at the end of a run.
#pragma once
#include <cstdint>
#include <string>

struct SimTiming {
  double simMicrosPerFrame;
  double renderMillisPerFrame;
};

// Reads the game's tables as they stand after the run.  `mission` is the
// catalogue row the run loaded (-1 for an add-on mission).
// `replay`, when not empty, is the "replay" object of a replayed run.
std::string SimSummaryJson(int mission, uint32_t seed, int frames, const SimTiming& timing,
                           const std::string& replay = std::string());

// {"matches": ..., "firstMismatchFrame": N or null, "frames": N}
struct PlaybackOutcome;
std::string ReplayJson(const PlaybackOutcome& outcome);

// A float as JSON: shortest text that reads back as the same float; null
// for NaN and the infinities, which JSON cannot hold.
std::string JsonFloat(float v);
std::string JsonNumber(double v, int decimals);
