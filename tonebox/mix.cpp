#include "tonebox/mix.h"

#include <cmath>

namespace tonebox {

void ResetMixer(Mixer& m, int rate, int channels) {
  StopAllVoices(m);
  m.started = 0;
  m.envelope = 0;
  m.channels = channels < 1 ? 1 : channels;
  m.release = std::exp(-1.0f / (kReleaseSeconds * float(rate > 0 ? rate : 44100)));
}

int StartVoice(Mixer& m, const int16_t* samples, uint32_t frames, float gain) {
  if (!samples || frames == 0 || gain <= 0) return -1;
  int pick = -1;
  for (int v = 0; v < kVoices && pick < 0; v++)
    if (m.voices[v].order == 0) pick = v;
  if (pick < 0) {
    // Every voice busy: the oldest gives way.
    pick = 0;
    for (int v = 1; v < kVoices; v++)
      if (m.voices[v].order < m.voices[pick].order) pick = v;
  }
  m.voices[pick] = Voice{samples, frames, 0, gain, ++m.started};
  return pick;
}

void StopVoicesOf(Mixer& m, const int16_t* samples) {
  for (Voice& v : m.voices)
    if (v.samples == samples) v = Voice{};
}

void StopAllVoices(Mixer& m) {
  for (Voice& v : m.voices) v = Voice{};
}

int BusyVoices(const Mixer& m) {
  int n = 0;
  for (const Voice& v : m.voices) n += v.order != 0;
  return n;
}

float LimitedLevel(float p) {
  if (p <= kKnee) return p;
  // A smooth bend: slope 1 at the knee, flattening out under the ceiling.
  float room = kCeiling - kKnee;
  return kKnee + room * std::tanh((p - kKnee) / room);
}

void MixVoices(Mixer& m, int16_t* out, int frames) {
  constexpr int kMaxChannels = 8;
  const int ch = m.channels < kMaxChannels ? m.channels : kMaxChannels;
  for (int f = 0; f < frames; f++) {
    float sum[kMaxChannels] = {};
    for (Voice& v : m.voices) {
      if (v.order == 0) continue;
      const int16_t* s = v.samples + size_t(v.at) * size_t(m.channels);
      for (int c = 0; c < ch; c++) sum[c] += float(s[c]) * v.gain;
      if (++v.at >= v.frames) v = Voice{};
    }
    // The follower jumps to every new peak and decays slowly, so the gain it
    // gives changes smoothly and the output never passes LimitedLevel(peak).
    float peak = 0;
    for (int c = 0; c < ch; c++) {
      sum[c] *= kMasterGain;
      peak = std::fmax(peak, std::fabs(sum[c]));
    }
    m.envelope = std::fmax(peak, m.envelope * m.release);
    float gain = m.envelope > kKnee ? LimitedLevel(m.envelope) / m.envelope : 1.0f;
    int16_t* o = out + size_t(f) * size_t(m.channels);
    for (int c = 0; c < m.channels; c++) {
      float x = c < ch ? sum[c] * gain : 0.0f;
      // The limiter keeps it inside the 16-bit range; the clamp only guards.
      o[c] = int16_t(std::fmax(-32767.0f, std::fmin(32767.0f, x)));
    }
  }
}

}  // namespace tonebox
