/*
 * Builds and shapes mono sounds as vectors of float samples, kRate of them to a second. Generators
 * return a new signal, which the filters, envelope, room and levelling steps then rewrite in place
 * before it is turned into 16-bit samples. Filtering carries its history in a small state inside
 * the filter object, and the random steps draw from a generator seeded by the caller, so the order
 * of draws is part of the result.
 */
#include "kit/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/image.h"
#include "kit/noise.h"

namespace kit {

static constexpr float kTau = 6.2831853f;

Signal Silence(float seconds) { return Signal(size_t(seconds * kRate), 0.0f); }

void MixInto(Signal& dst, const Signal& src, float at, float g) {
  // A negative start counts as 0; half a second gives offset 22050.
  size_t off = size_t(std::max(0.0f, at) * kRate);
  if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); i++) dst[off + i] += src[i] * g;
}

float Biquad::Run(float x) {
  float y = b0 * x + z1;
  // z1 needs the old z2, so it has to be updated before z2 is overwritten.
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  return y;
}

// Dividing by a0 lets Run assume a leading coefficient of 1. The delay state starts at zero.
static Biquad Make(float b0, float b1, float b2, float a0, float a1, float a2) {
  Biquad f;
  f.b0 = b0 / a0;
  f.b1 = b1 / a0;
  f.b2 = b2 / a0;
  f.a1 = a1 / a0;
  f.a2 = a2 / a0;
  return f;
}

Biquad Biquad::LowPass(float hz, float q) {
  // The cutoff is held to 0.45 of the rate (19845 Hz), short of half the rate, where the formulas
  // break down.
  float w = kTau * std::min(hz, 0.45f * kRate) / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
  return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}
Biquad Biquad::HighPass(float hz, float q) {
  float w = kTau * std::min(hz, 0.45f * kRate) / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
  return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}
Biquad Biquad::BandPass(float hz, float q) {
  float w = kTau * std::min(hz, 0.45f * kRate) / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
  return Make(al, 0, -al, 1 + al, -2 * c, 1 - al);
}

// The filter is taken by value, so its running state ends with the call and the caller's copy
// stays as it was.
void Filter(Signal& s, Biquad f) {
  for (float& x : s) x = f.Run(x);
}

static void Sweep(Signal& s, float hz0, float hz1, float q, bool band) {
  Biquad f;
  for (size_t i = 0; i < s.size(); i++) {
    if (i % 32 == 0) {
      float t = float(i) / float(s.size());
      // Equal times give equal ratios: 200 to 3200 Hz passes 800 at the halfway point. Both ends
      // must be above zero.
      float hz = hz0 * std::pow(hz1 / hz0, t);
      Biquad g = band ? Biquad::BandPass(hz, q) : Biquad::LowPass(hz, q);
      // New coefficients come every 32 samples, but the delay state is carried over; starting from
      // zero each time would click.
      g.z1 = f.z1;
      g.z2 = f.z2;
      f = g;
    }
    s[i] = f.Run(s[i]);
  }
}
void SweepLowPass(Signal& s, float hz0, float hz1, float q) { Sweep(s, hz0, hz1, q, false); }
void SweepBandPass(Signal& s, float hz0, float hz1, float q) { Sweep(s, hz0, hz1, q, true); }

Signal Noise(float seconds, uint32_t seed) {
  Signal s(size_t(seconds * kRate));
  Rng r(seed);
  for (float& x : s) x = r.Uniform() * 2 - 1;
  return s;
}

void Envelope(Signal& s, float attack, float tau) {
  for (size_t i = 0; i < s.size(); i++) {
    float t = float(i) / kRate;
    // With attack 0 the first branch is never taken, so nothing divides by zero. The decay starts
    // at 1, where the ramp ends.
    float e = t < attack ? t / attack : std::exp(-(t - attack) / tau);
    s[i] *= e;
  }
}

Signal Sweep(float seconds, float f0, float f1, float tau) {
  Signal s(size_t(seconds * kRate));
  double phase = 0;
  for (size_t i = 0; i < s.size(); i++) {
    float t = float(i) / kRate;
    float f = f1 + (f0 - f1) * std::exp(-t / tau);
    // Phase is summed in cycles because the frequency changes; multiplying the current frequency
    // by t would give the wrong pitch.
    phase += double(f) / kRate;
    s[i] = float(std::sin(kTau * (phase - std::floor(phase))));
  }
  return s;
}

Signal Partials(float seconds, const std::vector<float>& hz, const std::vector<float>& amp,
                const std::vector<float>& tau, uint32_t seed) {
  Signal s(size_t(seconds * kRate), 0.0f);
  Rng r(seed);
  for (size_t k = 0; k < hz.size(); k++) {
    // One starting phase per partial, in cycles. `amp` and `tau` need at least as many entries as
    // `hz`.
    float ph = r.Uniform();
    for (size_t i = 0; i < s.size(); i++) {
      float t = float(i) / kRate;
      s[i] += amp[k] * std::exp(-t / tau[k]) * std::sin(kTau * (hz[k] * t + ph));
    }
  }
  return s;
}

void Room(Signal& s, float size, float mix, uint32_t seed) {
  Rng r(seed);
  // The longest delay is size * 0.90 * 1.2 = 1.08 * size, so 1.2 leaves room for the last echo.
  Signal wet(s.size() + size_t(size * 1.2f * kRate), 0.0f);
  for (int k = 0; k < 7; k++) {
    float delay = size * (0.12f + 0.13f * k) * r.Range(0.8f, 1.2f);
    // Before the random factor each echo has 0.62 of the one before, with alternating sign: mix,
    // -0.62 mix, 0.38 mix.
    float g = mix * std::pow(0.62f, float(k)) * r.Range(0.7f, 1.0f) * (k % 2 ? -1.0f : 1.0f);
    size_t off = size_t(delay * kRate);
    for (size_t i = 0; i < s.size() && off + i < wet.size(); i++) wet[off + i] += s[i] * g;
  }
  Filter(wet, Biquad::LowPass(2500));
  Filter(wet, Biquad::LowPass(3500));
  s.resize(wet.size(), 0.0f);
  for (size_t i = 0; i < s.size(); i++) s[i] += wet[i];
}

void Finish(Signal& s, float peak, float drive) {
  // Remove any DC offset, soft-clip, normalise, fade.
  Filter(s, Biquad::HighPass(25));
  for (float& x : s) x = std::tanh(x * drive);
  float m = 0;
  for (float x : s) m = std::max(m, std::fabs(x));
  // A silent signal has no peak to divide by.
  if (m > 0)
    for (float& x : s) x *= peak / m;
  // About 0.5 ms in and 30 ms out, cut to the length of a shorter sound.
  size_t fadeIn = std::min<size_t>(s.size(), 22), fadeOut = std::min<size_t>(s.size(), size_t(0.03f * kRate));
  for (size_t i = 0; i < fadeIn; i++) s[i] *= float(i) / float(fadeIn);
  for (size_t i = 0; i < fadeOut; i++) s[s.size() - 1 - i] *= float(i) / float(fadeOut);
  // Trim trailing near-silence.
  size_t end = s.size();
  while (end > 1 && std::fabs(s[end - 1]) < 1e-4f) end--;
  s.resize(end);
}

float LoudestRms(const Signal& s, float window) {
  size_t k = std::max<size_t>(1, size_t(window * kRate));
  double acc = 0, best = 0;
  for (size_t i = 0; i < s.size(); i++) {
    acc += double(s[i]) * s[i];
    // Sliding window: the square that falls out of the last k samples is taken off, so the cost
    // doesn't grow with k.
    if (i >= k) acc -= double(s[i - k]) * s[i - k];
    best = std::max(best, acc);
  }
  // Divides by k even when the sound is shorter, as if silence filled the rest of the window.
  return float(std::sqrt(best / double(k)));
}

// Gains of at most `need` at every sample: the least need within `reach`
// either side, averaged over the same reach.  Every average covers only
// values taken from windows that hold the sample itself, so it never
// exceeds that sample's own need.
static Signal SmoothLimit(const Signal& need, size_t reach) {
  const size_t n = need.size();
  Signal least(n), out(n);
  for (size_t i = 0; i < n; i++) {
    // Testing before subtracting keeps the unsigned index from wrapping near the start.
    size_t a = i > reach ? i - reach : 0, b = std::min(n - 1, i + reach);
    float m = 1;
    for (size_t j = a; j <= b; j++) m = std::min(m, need[j]);
    least[i] = m;
  }
  for (size_t i = 0; i < n; i++) {
    size_t a = i > reach ? i - reach : 0, b = std::min(n - 1, i + reach);
    double sum = 0;
    for (size_t j = a; j <= b; j++) sum += least[j];
    out[i] = float(sum / double(b - a + 1));
  }
  return out;
}

void Level(Signal& s, float loudnessDb, float peakDb) {
  // Decibels to amplitude: -13 gives about 0.224 and -6 about 0.501.
  const float target = std::pow(10.0f, loudnessDb / 20), ceiling = std::pow(10.0f, peakDb / 20);
  const size_t reach = size_t(0.0015f * kRate);
  // Limiting lowers the loudness a little, so scale and limit again.
  for (int pass = 0; pass < 6; pass++) {
    float rms = LoudestRms(s);
    if (rms <= 0) return;
    float g = target / rms;
    bool loud = false;
    Signal need(s.size());
    for (size_t i = 0; i < s.size(); i++) {
      s[i] *= g;
      float a = std::fabs(s[i]);
      // The gain that would bring this sample exactly to the ceiling: 0.8 under 0.5 needs 0.625.
      need[i] = a > ceiling ? ceiling / a : 1.0f;
      loud |= a > ceiling;
    }
    if (loud) {
      // Smoothing looks ahead, so `need` must be complete before any gain is applied.
      Signal gain = SmoothLimit(need, reach);
      for (size_t i = 0; i < s.size(); i++) s[i] *= gain[i];
    }
    // Ends within 0.05 dB of the target. Limiting comes last in each pass, so the ceiling holds
    // even if the loudness falls short.
    if (std::fabs(20 * std::log10(LoudestRms(s) / target)) < 0.05f) break;
  }
}

bool WriteWav(const std::string& path, const Signal& s) {
  std::vector<uint8_t> b;
  // Low byte first, as WAV requires, whatever the machine's own byte order.
  auto p16 = [&](uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto p32 = [&](uint32_t v) {
    p16(v & 0xFFFF);
    p16(v >> 16);
  };
  uint32_t data = uint32_t(s.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The 36 header bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
  // chunk's header.
  p32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  p32(16);
  p16(1);
  p16(1);
  p32(kRate);
  p32(kRate * 2);
  p16(2);
  p16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  p32(data);
  for (float x : s) {
    // Clamping comes before the conversion, since a larger value would wrap around in 16 bits.
    float c = std::max(-1.0f, std::min(1.0f, x));
    int v = int(std::lround(c * 32767.0f));
    p16(uint32_t(uint16_t(int16_t(v))));
  }
  MakeParentDirs(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  // fclose comes first so the file is closed even after a short write; its own failure also
  // counts.
  return std::fclose(f) == 0 && ok;
}

}  // namespace kit
