// The library's mixer on its own: a plain sum below the limiter's knee, a
// smooth bend above it, and never full scale however many voices pile up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tonebox/mix.h"

namespace {

using namespace tonebox;

// A stereo sine, both channels the same.
std::vector<int16_t> Tone(int frames, float amplitude, float hz = 440) {
  std::vector<int16_t> s(size_t(frames) * 2);
  for (int i = 0; i < frames; i++) {
    auto v = int16_t(amplitude * 32767 * std::sin(i * 2 * 3.14159265 * hz / 44100));
    s[size_t(i) * 2] = s[size_t(i) * 2 + 1] = v;
  }
  return s;
}

// Each call moves the voices in `m` on by `frames`, so successive calls give consecutive stretches
// of sound, and a test may drop the result just to let time pass.
std::vector<int16_t> Mix(Mixer& m, int frames) {
  std::vector<int16_t> out(size_t(frames) * size_t(m.channels));
  MixVoices(m, out.data(), frames);
  return out;
}

// Widening to int first lets -32768 count as 32768, which int16_t cannot hold.
int Peak(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t x : s) p = std::max(p, std::abs(int(x)));
  return p;
}

TEST(ToneboxMix, BelowTheKneeTheMixIsThePlainSumAndLinearInVolume) {
  Mixer m;
  ResetMixer(m, 44100, 2);
  std::vector<int16_t> tone = Tone(4410, 0.2f);
  for (float gain : {1.0f, 0.5f, 0.25f}) {
    StartVoice(m, tone.data(), 4410, gain);
    StartVoice(m, tone.data(), 4410, gain);  // two voices of one sound add up
    // Mixing exactly the sound's 4410 frames uses both voices up, so the next gain starts on an
    // idle mixer. At gain 1 the sum peaks near 2 * 6553 = 13106.
    std::vector<int16_t> out = Mix(m, 4410);
    for (size_t i = 0; i < out.size(); i++)
      ASSERT_NEAR(out[i], 2 * tone[i] * gain, 1.0) << "gain " << gain << " sample " << i;
    EXPECT_EQ(BusyVoices(m), 0) << "voices end with their sound";
  }
}

TEST(ToneboxMix, ThirtyTwoLoudVoicesNeverReachFullScale) {
  Mixer m;
  ResetMixer(m, 44100, 2);
  std::vector<int16_t> tone = Tone(22050, 0.5f);
  // Started a few milliseconds apart, as automatic fire does.
  std::vector<int16_t> all;
  for (int v = 0; v < kVoices; v++) {
    StartVoice(m, tone.data(), 22050, 1.0f);
    // 200 frames are about 1.995 periods of 440 Hz, so the staggered voices stack nearly in phase
    // and their raw sum climbs far past the knee.
    std::vector<int16_t> out = Mix(m, 200);
    all.insert(all.end(), out.begin(), out.end());
  }
  EXPECT_EQ(BusyVoices(m), kVoices);
  // The tail is mixed too, since the peak has to cover the stretch where all the voices sound
  // together as well as the build-up.
  std::vector<int16_t> rest = Mix(m, 22050);
  all.insert(all.end(), rest.begin(), rest.end());
  int peak = Peak(all);
  EXPECT_LE(peak, int(kCeiling));
  EXPECT_GT(peak, int(kKnee)) << "loud is still loud";
}

TEST(ToneboxMix, TheLimiterLetsGoAfterALoudMoment) {
  Mixer m;
  ResetMixer(m, 44100, 2);
  std::vector<int16_t> loud = Tone(4410, 1.0f), quiet = Tone(4410, 0.1f);
  // Eight identical full-scale voices add up to about 8 * 32767 = 262136 before limiting.
  for (int v = 0; v < 8; v++) StartVoice(m, loud.data(), 4410, 1.0f);
  Mix(m, 4410);
  // Straight after, a quiet sound is held down...
  StartVoice(m, quiet.data(), 4410, 1.0f);
  // 441 frames are 10 ms, over four periods of the tone, so a true crest falls inside the window.
  int held = Peak(Mix(m, 441));
  EXPECT_LT(held, Peak(quiet) * 0.9);
  // ...and a second later it plays as it is.
  Mix(m, 44100);
  StartVoice(m, quiet.data(), 4410, 1.0f);
  EXPECT_NEAR(Peak(Mix(m, 4410)), Peak(quiet), 1);
}

TEST(ToneboxMix, TheLevelCurveIsSmoothAndBounded) {
  EXPECT_EQ(LimitedLevel(1000), 1000);
  EXPECT_EQ(LimitedLevel(kKnee), kKnee);
  float before = LimitedLevel(kKnee);
  // The sweep ends at the sum of 40 full-scale voices.
  for (float p = kKnee + 100; p < 40 * 32767.0f; p += 100) {
    float l = LimitedLevel(p);
    ASSERT_GE(l, before) << p;  // louder in, never quieter out
    ASSERT_LE(l, kCeiling) << p;
    // A step of 100 in may raise the output by 100 at most, a slope of 1; the extra half is for
    // float rounding.
    ASSERT_LE(l - before, 100.5f) << "no jump at " << p;
    before = l;
  }
}

TEST(ToneboxMix, VoicesAreTakenFreeFirstThenOldestAndStopWithTheirSound) {
  Mixer m;
  ResetMixer(m, 44100, 2);
  std::vector<int16_t> a = Tone(1000, 0.1f), b = Tone(1000, 0.1f, 880);
  EXPECT_EQ(StartVoice(m, a.data(), 0, 1.0f), -1) << "empty sound";
  EXPECT_EQ(StartVoice(m, nullptr, 1000, 1.0f), -1);
  EXPECT_EQ(StartVoice(m, a.data(), 1000, 0.0f), -1) << "volume 0";
  // Even voices play b and odd ones a, which the counts below depend on.
  for (int v = 0; v < kVoices; v++) EXPECT_EQ(StartVoice(m, v % 2 ? a.data() : b.data(), 1000, 1.0f), v);
  EXPECT_EQ(StartVoice(m, a.data(), 1000, 1.0f), 0) << "all busy: the oldest gives way";
  EXPECT_EQ(StartVoice(m, a.data(), 1000, 1.0f), 1);
  StopVoicesOf(m, b.data());
  // Voices 0 and 1 now both play a, so stopping b frees the even voices from 2 up: with 32 voices,
  // 15 stop and 17 stay.
  EXPECT_EQ(BusyVoices(m), kVoices / 2 + 1);
  EXPECT_EQ(StartVoice(m, b.data(), 1000, 1.0f), 2) << "the lowest free voice";
  StopAllVoices(m);
  EXPECT_EQ(BusyVoices(m), 0);
  EXPECT_EQ(Peak(Mix(m, 100)), 0) << "no voices, silence";
}

TEST(ToneboxMix, MixesWhateverChannelCountTheDeviceGave) {
  Mixer m;
  ResetMixer(m, 22050, 1);
  std::vector<int16_t> mono(500);
  for (size_t i = 0; i < mono.size(); i++) mono[i] = int16_t(i * 10);
  StartVoice(m, mono.data(), 500, 0.5f);
  std::vector<int16_t> out = Mix(m, 600);
  ASSERT_EQ(out.size(), 600u);
  // The ramp tops out at 4990 and half of each step is a whole number, so the match can be exact.
  for (size_t i = 0; i < 500; i++) ASSERT_EQ(out[i], int16_t(i * 5)) << i;
  for (size_t i = 500; i < 600; i++) ASSERT_EQ(out[i], 0) << "after the sound ends";
}

}  // namespace
