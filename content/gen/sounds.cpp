// The game's fourteen sounds, synthesised: shots of several weights, a
// suppressed shot, an explosion, hits on bodies and walls, a passing bullet,
// a struck can, a bouncing case and a thud.  Usage: gen_sounds <data dir>
#include <cmath>
#include <cstdio>
#include <string>

#include "kit/noise.h"
#include "kit/wav.h"

using namespace kit;

namespace {

// A gunshot: the supersonic crack, the muzzle blast, a low thump and the room.
struct Shot {
  // This scales a wave that already swings from 1 to -1, so values above 1, such as the rifle's
  // 1.2, are allowed; Finish and then Level deal with the summed peak.
  float crack = 1;       // level of the initial N-wave
  float blastTau = 0.03f;
  float blastHz = 5000;  // brightness of the blast
  float boomHz = 110;    // pitch of the low thump
  float boom = 0.8f;
  float boomTau = 0.06f;
  // Used twice in MakeShot: at 0.6 of its value as the level of the noise bed, and in full in the
  // call to Room.
  float tail = 0.35f;    // room level
  float room = 0.5f;     // room size (seconds of echo spread)
  // Seconds. The blast, thump and bed take their lengths from it, and the bed its decay too, so
  // changing it reshapes the sound as well as trimming it.
  float length = 0.6f;
  float mech = 0;        // level of the action's click
  float drive = 1.6f;    // saturation: more is denser and flatter
  // MakeShot also uses seed + 3, + 5 and + 7, so presets need seeds more than 7 apart to keep
  // their noise distinct; main spaces them by 100.
  uint32_t seed = 1;
};

// Builds the shot by adding layers into one buffer. Room comes after every layer so that all of
// them feed the echoes, and Finish comes last because it works on the complete sum.
Signal MakeShot(const Shot& s) {
  Signal out = Silence(s.length);
  // Crack: a 1.5 ms N-wave.
  Signal crack = Silence(0.004f);
  for (size_t i = 0; i < crack.size(); i++) {
    // Time in units of the 1.5 ms wave: the sample is 1 at t = 0, 0 at 0.75 ms and close to -1
    // just before 1.5 ms, then drops to 0 for the rest of the 4 ms buffer.
    float t = float(i) / kRate / 0.0015f;
    crack[i] = t < 1 ? (1 - 2 * t) : 0;
  }
  MixInto(out, crack, 0, s.crack);
  // Blast: bright noise, quickly darker.
  Signal blast = Noise(s.length * 0.6f, s.seed);
  Envelope(blast, 0.0008f, s.blastTau);
  SweepLowPass(blast, s.blastHz, 400, 0.8f);
  // Starting 0.5 ms in lets the crack's front edge stand alone before the noise joins it.
  MixInto(out, blast, 0.0005f, 1.4f);
  // Thump.
  Signal boom = Sweep(s.length * 0.5f, s.boomHz * 2.2f, s.boomHz * 0.55f, 0.02f);
  Envelope(boom, 0.002f, s.boomTau);
  MixInto(out, boom, 0, s.boom);
  // The action cycling.
  if (s.mech > 0) {
    Signal clk = Partials(0.05f, {2400, 3900, 6100}, {1, 0.6f, 0.4f}, {0.006f, 0.004f, 0.003f}, s.seed + 7);
    // The click ends at 0.055 + 0.05 = 0.105 s, well inside the shortest preset of 0.5 s.
    MixInto(out, clk, 0.055f, s.mech);
  }
  // Room tail: a low noise bed plus echoes.
  Signal bed = Noise(s.length, s.seed + 3);
  Envelope(bed, 0.01f, s.length * 0.22f);
  // Two low-pass filters in a row cut the highs more steeply than one, leaving a dull rumble under
  // the echoes.
  Filter(bed, Biquad::LowPass(900));
  Filter(bed, Biquad::LowPass(1400));
  MixInto(out, bed, 0.004f, s.tail * 0.6f);
  Room(out, s.room, s.tail, s.seed + 5);
  Finish(out, 0.89f, s.drive);
  return out;
}

Signal Suppressed() {
  Signal out = Silence(0.3f);
  Signal pop = Noise(0.12f, 91);
  Envelope(pop, 0.001f, 0.012f);
  Filter(pop, Biquad::LowPass(1600));
  Filter(pop, Biquad::LowPass(1900));
  MixInto(out, pop, 0, 1.6f);
  Signal thud = Sweep(0.12f, 240, 90, 0.015f);
  Envelope(thud, 0.001f, 0.02f);
  MixInto(out, thud, 0, 0.6f);
  // The slide or bolt: two metallic clicks.
  Signal clk = Partials(0.05f, {2100, 3300, 5200, 7400}, {1, 0.7f, 0.5f, 0.3f}, {0.008f, 0.006f, 0.004f, 0.003f}, 92);
  // The same click buffer is mixed in twice, 42 ms apart and quieter the second time, so both
  // clicks share one timbre.
  MixInto(out, clk, 0.006f, 0.55f);
  MixInto(out, clk, 0.048f, 0.4f);
  Room(out, 0.2f, 0.12f, 93);
  Finish(out, 0.85f, 1.2f);
  return out;
}

Signal Explosion() {
  Signal out = Silence(2.0f);
  Signal body = Noise(2.0f, 11);
  Envelope(body, 0.004f, 0.35f);
  SweepLowPass(body, 3200, 120, 0.9f);
  MixInto(out, body, 0, 1.8f);
  Signal boom = Sweep(1.2f, 90, 28, 0.15f);
  Envelope(boom, 0.003f, 0.3f);
  MixInto(out, boom, 0, 1.0f);
  // Debris: sparse crackles.
  Rng r(12);
  for (int k = 0; k < 40; k++) {
    // Multiplying two draws crowds the crackles towards the start: with draws from 0 to 1 the
    // times run from 0.05 to 1.35 s but average about 0.375 s. The generator is shared with the
    // pitch below, so an extra draw anywhere in the loop changes all later debris.
    float t = 0.05f + r.Uniform() * r.Uniform() * 1.3f;
    Signal c = Noise(0.02f, 200 + uint32_t(k));
    Envelope(c, 0.0005f, 0.004f);
    Filter(c, Biquad::BandPass(1500 + r.Uniform() * 3000, 1.5f));
    // Later debris is quieter: about 0.44 at 0.05 s, but only 0.017 at 1.35 s.
    MixInto(out, c, t, 0.5f * std::exp(-t * 2.5f));
  }
  Room(out, 0.9f, 0.3f, 13);
  Finish(out, 0.89f, 0.6f);
  return out;
}

// Bullet into a wall: a sharp knock and a spray of grit.
Signal WallHit(uint32_t seed, bool ricochet) {
  Signal out = Silence(ricochet ? 0.5f : 0.3f);
  Signal knock = Noise(0.06f, seed);
  Envelope(knock, 0.0005f, 0.008f);
  Filter(knock, Biquad::BandPass(2200, 0.9f));
  MixInto(out, knock, 0, 2.0f);
  Signal grit = Noise(0.25f, seed + 1);
  Envelope(grit, 0.002f, 0.05f);
  Filter(grit, Biquad::HighPass(3000));
  MixInto(out, grit, 0.004f, 0.35f);
  if (ricochet) {
    Signal whine = Sweep(0.42f, 3800, 1900, 0.25f);
    Envelope(whine, 0.01f, 0.12f);
    Signal air = Noise(0.42f, seed + 2);
    // The noise band slides down alongside the whine, with the same start and envelope, so the two
    // are heard as one sound.
    SweepBandPass(air, 3600, 2000, 6);
    Envelope(air, 0.01f, 0.12f);
    MixInto(out, whine, 0.01f, 0.35f);
    MixInto(out, air, 0.01f, 0.8f);
  }
  Room(out, 0.25f, 0.15f, seed + 3);
  Finish(out, 0.8f, 1.3f);
  return out;
}

Signal BodyHit() {
  Signal out = Silence(0.22f);
  Signal slap = Noise(0.1f, 31);
  Envelope(slap, 0.001f, 0.015f);
  Filter(slap, Biquad::LowPass(1200));
  MixInto(out, slap, 0, 1.6f);
  Signal thud = Sweep(0.2f, 160, 70, 0.03f);
  Envelope(thud, 0.002f, 0.04f);
  MixInto(out, thud, 0, 0.9f);
  Finish(out, 0.85f, 1.4f);
  return out;
}

Signal Whizz() {
  Signal out = Noise(0.4f, 41);
  SweepBandPass(out, 5200, 1800, 3.5f);
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / kRate;
    // A bell curve makes the bullet approach and recede: full level at 0.12 s, 0.37 of it 0.06 s
    // to either side, and about 0.02 at the very start, so there is no audible click.
    float e = std::exp(-std::pow((t - 0.12f) / 0.06f, 2.0f));
    out[i] *= e;
  }
  Signal tone = Sweep(0.4f, 2600, 1500, 0.15f);
  for (size_t i = 0; i < tone.size(); i++) {
    float t = float(i) / kRate;
    // The level of 0.15 is applied here along with a slightly narrower bell on the same centre, so
    // the mix below needs no gain.
    tone[i] *= 0.15f * std::exp(-std::pow((t - 0.12f) / 0.05f, 2.0f));
  }
  MixInto(out, tone, 0);
  Finish(out, 0.7f);
  return out;
}

Signal Can() {
  Signal out = Silence(0.5f);
  Signal ring = Partials(0.5f, {820, 1730, 2950, 4420, 6210}, {1, 0.8f, 0.6f, 0.45f, 0.3f},
                         {0.12f, 0.08f, 0.05f, 0.035f, 0.02f}, 51);
  MixInto(out, ring, 0.001f, 0.7f);
  Signal hit = Noise(0.03f, 52);
  Envelope(hit, 0.0005f, 0.004f);
  Filter(hit, Biquad::HighPass(1500));
  MixInto(out, hit, 0, 1.0f);
  Signal rattle = Partials(0.2f, {1100, 2300, 3700}, {1, 0.6f, 0.4f}, {0.04f, 0.03f, 0.02f}, 53);
  MixInto(out, rattle, 0.13f, 0.3f);
  Finish(out, 0.8f, 1.2f);
  return out;
}

Signal Casing() {
  Signal out = Silence(0.5f);
  // The gaps shrink from 110 to 80, 55 and 40 ms, as bounces do when they lose height. The last
  // ting ends at 0.435 s, inside the 0.5 s buffer.
  const float times[5] = {0, 0.11f, 0.19f, 0.245f, 0.285f};
  const float gains[5] = {1, 0.6f, 0.4f, 0.25f, 0.15f};
  for (int k = 0; k < 5; k++) {
    // Each bounce rings 3 % of the base pitch higher, so the lowest partial climbs from 3150 to
    // 3528 Hz.
    float d = 1 + 0.03f * k;
    Signal ting = Partials(0.15f, {3150 * d, 5070 * d, 7420 * d, 9300 * d}, {1, 0.7f, 0.5f, 0.3f},
                           {0.05f, 0.035f, 0.025f, 0.015f}, 61 + uint32_t(k));
    MixInto(out, ting, times[k], gains[k]);
  }
  Finish(out, 0.7f);
  return out;
}

Signal Thud() {
  Signal out = Silence(0.35f);
  Signal body = Sweep(0.3f, 150, 60, 0.04f);
  Envelope(body, 0.002f, 0.07f);
  MixInto(out, body, 0, 1.0f);
  Signal knock = Noise(0.12f, 71);
  Envelope(knock, 0.001f, 0.02f);
  Filter(knock, Biquad::LowPass(900));
  Filter(knock, Biquad::LowPass(1100));
  MixInto(out, knock, 0, 1.4f);
  Signal rustle = Noise(0.2f, 72);
  Envelope(rustle, 0.005f, 0.04f);
  Filter(rustle, Biquad::BandPass(2500, 0.8f));
  MixInto(out, rustle, 0.01f, 0.15f);
  Finish(out, 0.85f, 0.7f);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_sounds <data dir>\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/sound/";
  Shot pistol;  // 9 mm: sharp, short
  pistol.crack = 0.9f, pistol.blastTau = 0.022f, pistol.blastHz = 6500, pistol.boomHz = 140;
  pistol.boom = 0.55f, pistol.tail = 0.3f, pistol.room = 0.35f, pistol.length = 0.5f, pistol.mech = 0.12f;
  pistol.seed = 100;
  Shot rifle;  // full-power rifle: loud crack, big room
  rifle.crack = 1.2f, rifle.blastTau = 0.035f, rifle.blastHz = 7000, rifle.boomHz = 95;
  rifle.boom = 0.8f, rifle.tail = 0.42f, rifle.room = 0.6f, rifle.length = 0.7f, rifle.seed = 200;
  rifle.drive = 1.2f;
  Shot heavy;  // magnum and shotgun: deep, long
  heavy.crack = 1.0f, heavy.blastTau = 0.05f, heavy.blastHz = 4200, heavy.boomHz = 70;
  heavy.boom = 1.1f, heavy.boomTau = 0.1f, heavy.tail = 0.5f, heavy.room = 0.7f, heavy.length = 0.9f;
  heavy.seed = 300, heavy.drive = 0.9f;
  Shot carbine;  // 5.56 and small calibres: snappy
  carbine.crack = 1.1f, carbine.blastTau = 0.026f, carbine.blastHz = 8000, carbine.boomHz = 120;
  carbine.boom = 0.6f, carbine.tail = 0.36f, carbine.room = 0.5f, carbine.length = 0.55f, carbine.seed = 400;
  Shot mid;  // .45 and others: round, mid weight
  mid.crack = 0.8f, mid.blastTau = 0.032f, mid.blastHz = 5200, mid.boomHz = 105;
  mid.boom = 0.75f, mid.tail = 0.36f, mid.room = 0.45f, mid.length = 0.55f, mid.mech = 0.08f;
  mid.seed = 500, mid.drive = 1.3f;
  bool ok = true;
  // Every sound at the same loudness, its peak under the common ceiling.
  auto WriteWav = [](const std::string& path, Signal s) {
    Level(s);
    return kit::WriteWav(path, s);
  };
  // The &= does not short-circuit, so a failed write still lets the remaining sounds be written;
  // the failure shows up as exit code 1.
  ok &= WriteWav(dir + "bang1.wav", MakeShot(pistol));
  ok &= WriteWav(dir + "bang2.wav", MakeShot(rifle));
  ok &= WriteWav(dir + "bang3.wav", MakeShot(heavy));
  ok &= WriteWav(dir + "bang4.wav", MakeShot(carbine));
  ok &= WriteWav(dir + "bang5.wav", MakeShot(mid));
  ok &= WriteWav(dir + "hit1.wav", WallHit(21, false));
  ok &= WriteWav(dir + "hit2.wav", BodyHit());
  ok &= WriteWav(dir + "hit3.wav", WallHit(25, true));
  ok &= WriteWav(dir + "bang.wav", Explosion());
  ok &= WriteWav(dir + "hyu.wav", Whizz());
  ok &= WriteWav(dir + "ka.wav", Suppressed());
  ok &= WriteWav(dir + "can.wav", Can());
  ok &= WriteWav(dir + "cco.wav", Casing());
  ok &= WriteWav(dir + "dan.wav", Thud());
  return ok ? 0 : 1;
}
