// The library's own mixer: up to 32 voices of 16-bit sound summed in float,
// a fixed master gain, then a peak limiter so that a firefight of many
// voices bends down smoothly instead of clipping at full scale.  Below the
// limiter's knee the output is the plain sum, so volume stays linear.  No
// audio library here: the tests drive it directly.
#pragma once
#include <cstdint>

namespace tonebox {

constexpr int kVoices = 32;

// Everything below this peak passes untouched (-6 dBFS)...
constexpr float kKnee = 16384.0f;
// ...and nothing gets above this one (-0.5 dBFS).
constexpr float kCeiling = 30900.0f;
constexpr float kMasterGain = 1.0f;
// How fast the limiter lets go after a loud moment.
constexpr float kReleaseSeconds = 0.12f;

struct Voice {
  const int16_t* samples = nullptr;  // interleaved, in the output's channel count
  uint32_t frames = 0;
  uint32_t at = 0;     // next frame to play
  float gain = 0;      // linear, 0..1
  uint64_t order = 0;  // when it started; 0 = free
};

struct Mixer {
  Voice voices[kVoices];
  uint64_t started = 0;
  float envelope = 0;  // the limiter's peak follower
  float release = 0;   // per-frame decay of the follower
  int channels = 2;
};

void ResetMixer(Mixer& m, int rate, int channels);
// Starts a sound on a free voice, or in place of the oldest when all are
// busy.  Returns the voice, or -1 for an empty sound or zero gain.
int StartVoice(Mixer& m, const int16_t* samples, uint32_t frames, float gain);
// Stops every voice playing from `samples` (the sound is about to be freed).
void StopVoicesOf(Mixer& m, const int16_t* samples);
void StopAllVoices(Mixer& m);
int BusyVoices(const Mixer& m);
// Fills `out` with `frames` frames of the mix and moves the voices on.
void MixVoices(Mixer& m, int16_t* out, int frames);
// The limiter's output level for a peak-follower level `p` (both in
// sample units): p itself up to the knee, then bending towards the ceiling.
float LimitedLevel(float p);

}  // namespace tonebox
