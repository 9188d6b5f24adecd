// Sound synthesis helpers and the WAV writer (PCM, mono, 16-bit).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

constexpr int kRate = 44100;

using Signal = std::vector<float>;

Signal Silence(float seconds);
// Mixes `src` into `dst` from `at` seconds with gain `g`, growing `dst`.
void MixInto(Signal& dst, const Signal& src, float at, float g = 1);

// A biquad filter (the usual cookbook forms).
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1 = 0, z2 = 0;
  float Run(float x);
  static Biquad LowPass(float hz, float q = 0.707f);
  static Biquad HighPass(float hz, float q = 0.707f);
  static Biquad BandPass(float hz, float q);
};
void Filter(Signal& s, Biquad f);
// A low-pass whose cutoff moves from hz0 to hz1 exponentially over the sound.
void SweepLowPass(Signal& s, float hz0, float hz1, float q = 0.707f);
void SweepBandPass(Signal& s, float hz0, float hz1, float q);

// White noise from a seed.
Signal Noise(float seconds, uint32_t seed);
// Envelope: attack (linear) then exponential decay with time constant tau.
void Envelope(Signal& s, float attack, float tau);
// A sine whose frequency glides exponentially from f0 to f1.
Signal Sweep(float seconds, float f0, float f1, float tau);
// Sum of decaying partials (metal): frequencies, amplitudes, decay times.
Signal Partials(float seconds, const std::vector<float>& hz, const std::vector<float>& amp,
                const std::vector<float>& tau, uint32_t seed);
// A simple room: a few delayed, filtered copies.
void Room(Signal& s, float size, float mix, uint32_t seed);
// Soft saturation, then scales the peak to `peak` and fades both ends.
void Finish(Signal& s, float peak, float drive = 1.0f);

// Every sound of the game is levelled alike, so that the game's own gains
// decide what is louder: the loudest 50 ms at kLoudnessDb (RMS, dB of full
// scale), and no sample above kPeakDb, which leaves the mixer headroom for a
// few sounds at once.
constexpr float kLoudnessDb = -13.0f;
constexpr float kPeakDb = -6.0f;
constexpr float kLoudnessWindow = 0.05f;  // seconds
// The RMS of the loudest `window` seconds.
float LoudestRms(const Signal& s, float window = kLoudnessWindow);
// Scales to the loudness and bends the few peaks above the ceiling down with
// a gain that looks 1.5 ms ahead, so a crack keeps its shape and never clips.
void Level(Signal& s, float loudnessDb = kLoudnessDb, float peakDb = kPeakDb);

bool WriteWav(const std::string& path, const Signal& s);

}  // namespace kit
