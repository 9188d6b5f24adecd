// Every sound is a short, clean 16-bit mono WAV that the sound library's
// mixer loads.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/sound.h"
#include "content_paths.h"

namespace {

// A file that cannot be opened comes back as an empty vector, so callers check the size before
// they index the header.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> b;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return b;
  int c;
  while ((c = std::fgetc(f)) != EOF) b.push_back(uint8_t(c));
  std::fclose(f);
  return b;
}

// The top byte is widened before its shift, as a byte of 128 or more shifted by 24 would not fit
// an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

TEST(ContentSounds, EveryWavIsMono16BitShortAndUnclipped) {
  for (int s = 0; s < FixedSoundCount; s++) {
    std::vector<uint8_t> b = ReadAll(Staged(FixedSoundFiles[s]));
    // 44 bytes is the plain RIFF header with the format and data chunks back to back. The fixed
    // offsets below rely on it, hence an ASSERT.
    ASSERT_GE(b.size(), 44u) << FixedSoundFiles[s];
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(Le16(&b[22]), 1) << "mono";
    EXPECT_EQ(Le16(&b[34]), 16) << "16-bit";
    uint32_t rate = Le32(&b[24]), bytes = Le32(&b[40]);
    // The data chunk's length must account for the whole rest of the file, so a chunk between
    // header and samples or after them fails here.
    ASSERT_EQ(bytes + 44, b.size());
    // Two bytes a sample and one channel: 88200 bytes at 44100 Hz are one second.
    float seconds = bytes / 2.0f / float(rate);
    EXPECT_GT(seconds, 0.1f) << FixedSoundFiles[s];
    EXPECT_LT(seconds, 3.0f) << FixedSoundFiles[s];
    int peak = 0;
    // The cast to int16_t restores the sign (bytes 00 80 are -32768), and the one to int lets abs
    // return 32768.
    for (size_t i = 44; i + 1 < b.size(); i += 2) peak = std::max(peak, std::abs(int(int16_t(Le16(&b[i])))));
    EXPECT_LT(peak, 32000) << FixedSoundFiles[s];
    EXPECT_GT(peak, 12000) << FixedSoundFiles[s];
  }
}

// Levelled alike, so the game's gains decide what is louder: the loudest
// 50 ms of every sound at -13 dB of full scale, and its peak close under
// -6 dB, which leaves the mixer room for a few sounds at once.
TEST(ContentSounds, EverySoundIsAsLoudAsTheOthersWithItsPeakNearMinusSixDb) {
  for (int s = 0; s < FixedSoundCount; s++) {
    std::vector<uint8_t> b = ReadAll(Staged(FixedSoundFiles[s]));
    ASSERT_GE(b.size(), 44u) << FixedSoundFiles[s];
    std::vector<double> x;
    for (size_t i = 44; i + 1 < b.size(); i += 2) x.push_back(int16_t(Le16(&b[i])) / 32767.0);
    double peak = 0, acc = 0, loudest = 0;
    // 2205 samples, which is 50 ms at 44100 Hz.
    const size_t window = 44100 / 20;
    for (size_t i = 0; i < x.size(); i++) {
      peak = std::max(peak, std::fabs(x[i]));
      acc += x[i] * x[i];
      // A running sum of squares: from sample 2205 on, the one that left the window is taken off
      // again, so acc covers the last 2205 samples. While the window fills the sum can only grow,
      // so partial windows never beat the first full one.
      if (i >= window) acc -= x[i - window] * x[i - window];
      loudest = std::max(loudest, acc);
    }
    // The peak is an amplitude (factor 20), the mean square a power (factor 10). A peak of 0.5
    // gives -6.02 dB, just inside the limit; a mean square of 0.05 gives -13 dB. Silence gives
    // minus infinity and fails.
    double peakDb = 20 * std::log10(peak), loudDb = 10 * std::log10(loudest / window);
    EXPECT_LE(peakDb, -5.99) << FixedSoundFiles[s];
    EXPECT_GE(peakDb, -7.5) << FixedSoundFiles[s];
    EXPECT_NEAR(loudDb, -13.0, 0.75) << FixedSoundFiles[s];
  }
}

// The sound library plays through SDL_mixer: load every file with it.
TEST(ContentSounds, TheSoundLibraryLoadsEveryWav) {
  // Set before DSinit runs; the final 0 keeps a driver already chosen in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // RTLD_GLOBAL also makes the symbols of the libraries it pulls in visible, which the
  // RTLD_DEFAULT lookups below depend on.
  void* lib = dlopen((std::string(SELKHAR_STAGE) + "/libtonebox.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto init = reinterpret_cast<unsigned char (*)(void*)>(dlsym(lib, "DSinit"));
  auto load = reinterpret_cast<void (*)(const char*, int)>(dlsym(lib, "DSload"));
  auto play = reinterpret_cast<void (*)(int, int, int)>(dlsym(lib, "DSplay"));
  auto end = reinterpret_cast<void (*)()>(dlsym(lib, "DSend"));
  ASSERT_TRUE(init && load && play && end);
  ASSERT_NE(init(nullptr), 0) << "no audio device, even the dummy one";
  // The mixer the library uses, reached through the process's symbols.
  using RwFromFile = void* (*)(const char*, const char*);
  using LoadWavRw = void* (*)(void*, int);
  using FreeChunk = void (*)(void*);
  auto rw = reinterpret_cast<RwFromFile>(dlsym(RTLD_DEFAULT, "SDL_RWFromFile"));
  auto wav = reinterpret_cast<LoadWavRw>(dlsym(RTLD_DEFAULT, "Mix_LoadWAV_RW"));
  auto freeChunk = reinterpret_cast<FreeChunk>(dlsym(RTLD_DEFAULT, "Mix_FreeChunk"));
  ASSERT_TRUE(rw && wav && freeChunk);
  // Laid out like the mixer's own chunk struct. The field order and types must match it, because
  // the returned pointer is cast to this.
  struct Chunk {
    int allocated;
    uint8_t* abuf;
    uint32_t alen;
    uint8_t volume;
  };
  for (int s = 0; s < FixedSoundCount; s++) {
    std::string path = Staged(FixedSoundFiles[s]);
    // The 1 hands the opened file to the loader, which closes it itself; only the chunk is left to
    // free.
    void* chunk = wav(rw(path.c_str(), "rb"), 1);
    ASSERT_NE(chunk, nullptr) << path;
    EXPECT_GT(static_cast<Chunk*>(chunk)->alen, 1000u) << path;
    freeChunk(chunk);
    // Neither call returns a result, so what is checked of the library's own path is that it
    // survives each file.
    load(path.c_str(), s);
    play(s, 50, 0);
  }
  end();
}
