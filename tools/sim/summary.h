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
std::string SimSummaryJson(int mission, uint32_t seed, int frames, const SimTiming& timing);

// A float as JSON: shortest text that reads back as the same float; null
// for NaN and the infinities, which JSON cannot hold.
std::string JsonFloat(float v);
std::string JsonNumber(double v, int decimals);
