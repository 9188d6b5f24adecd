// Noise events: what the AI hears.  Footsteps, shots, bullets, blows and
// explosions post an event during a frame; the next AI pass lets every
// character within its radius hear it and then forgets all of them.
#pragma once
#include <cstdint>

constexpr int MaxNoiseEvents = 100;

// NoiseEvent::source for noises every team hears (bullets, blows, blasts).
constexpr uint8_t NoiseEveryone = 255;

struct NoiseEvent {
  float x, y, z;   // world units
  float radius;    // heard within this distance
  uint8_t source;  // 0 = free slot; team + 1 of the character that made it; NoiseEveryone
};

extern NoiseEvent NoiseEvents[MaxNoiseEvents];

// Posts into the lowest free slot; with all slots busy the noise is lost.
void MakeNoise(float x, float y, float z, float radius, int source);
// Frees every slot (mission load, and the end of each AI pass).
void ClearNoiseEvents();

// The source a character of this team posts its own noises with.
inline uint8_t NoiseSourceOf(uint8_t team) { return static_cast<uint8_t>(team + 1); }
// Whether a listener of this team pays attention to a noise from this source:
// everyone ignores their own team's noises; 255 reads as -1, no team at all.
inline bool NoiseHeardByTeam(uint8_t source, int team) {
  return static_cast<int8_t>(source) - 1 != team;
}
