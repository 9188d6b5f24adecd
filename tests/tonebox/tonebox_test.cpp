// The sound library under SDL's disk audio driver: what it plays lands in a
// raw file we can read back.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using InitFn = unsigned char (*)(void*);
using LoadFn = void (*)(const char*, int);
using ReleaseFn = void (*)(int);
using PlayFn = void (*)(int, int, int);
using EndFn = void (*)();
using VerFn = int (*)();

struct Tonebox {
  void* lib = nullptr;
  InitFn init;
  LoadFn load;
  ReleaseFn release;
  PlayFn play;
  EndFn end;
  VerFn ver;
};

Tonebox& Lib() {
  static Tonebox t;
  if (!t.lib) {
    std::string path = std::string(SELKHAR_STAGE) + "/libtonebox.so";
    t.lib = dlopen(path.c_str(), RTLD_NOW);
    if (t.lib) {
      t.init = reinterpret_cast<InitFn>(dlsym(t.lib, "DSinit"));
      t.load = reinterpret_cast<LoadFn>(dlsym(t.lib, "DSload"));
      t.release = reinterpret_cast<ReleaseFn>(dlsym(t.lib, "DSrelease"));
      t.play = reinterpret_cast<PlayFn>(dlsym(t.lib, "DSplay"));
      t.end = reinterpret_cast<EndFn>(dlsym(t.lib, "DSend"));
      t.ver = reinterpret_cast<VerFn>(dlsym(t.lib, "DSver"));
    }
  }
  return t;
}

void Put16(FILE* f, int v) { fputc(v & 255, f), fputc((v >> 8) & 255, f); }
void Put32(FILE* f, uint32_t v) { Put16(f, v & 0xFFFF), Put16(f, v >> 16); }

// A mono 16-bit tone at 22050 Hz.
std::string WriteTone(const char* name, double seconds, double amplitude) {
  std::string path = std::string("/tmp/selkhar-tonebox-") + std::to_string(getpid()) + name;
  FILE* f = fopen(path.c_str(), "wb");
  int n = static_cast<int>(22050 * seconds);
  fwrite("RIFF", 1, 4, f);
  Put32(f, 36 + n * 2);
  fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, 1);
  Put32(f, 22050);
  Put32(f, 44100);
  Put16(f, 2);
  Put16(f, 16);
  fwrite("data", 1, 4, f);
  Put32(f, n * 2);
  for (int i = 0; i < n; i++)
    Put16(f, static_cast<int>(amplitude * 32767 * std::sin(i * 2 * M_PI * 440 / 22050)));
  fclose(f);
  return path;
}

// Runs `body` with audio going to a fresh raw file and returns the peak sample.
template <typename Body>
int PeakOf(Body body) {
  Tonebox& t = Lib();
  std::string out = std::string("/tmp/selkhar-tonebox-out-") + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  body(t);
  EXPECT_EQ(t.init(nullptr), 1);
  body(t);  // as the game does: loads before and after the audio opens
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  t.end();
  FILE* f = fopen(out.c_str(), "rb");
  int peak = 0;
  if (f) {
    int16_t s;
    while (fread(&s, 2, 1, f) == 1) peak = std::max(peak, std::abs(static_cast<int>(s)));
    fclose(f);
  }
  unlink(out.c_str());
  return peak;
}

TEST(Tonebox, AnswersAllSixEntryPoints) {
  Tonebox& t = Lib();
  ASSERT_NE(t.lib, nullptr) << dlerror();
  EXPECT_TRUE(t.init && t.load && t.release && t.play && t.end && t.ver);
  EXPECT_GT(t.ver(), 0);
}

TEST(Tonebox, PlaysLoadedSoundsAndOverlapsThem) {
  ASSERT_NE(Lib().lib, nullptr);
  std::string tone = WriteTone("a.wav", 0.2, 0.3);
  // Loaded before the audio opens, played once.
  int calls = 0;
  int single = PeakOf([&](Tonebox& t) {
    if (calls++ == 0) {
      t.load(tone.c_str(), 3);
      t.play(3, 100, 0);  // before init: nothing to play on, harmless
    } else {
      t.play(3, 100, 0);
    }
  });
  EXPECT_GT(single, 32767 * 0.2);
  // The same sound twice at once: two voices, louder together.
  calls = 0;
  int twice = PeakOf([&](Tonebox& t) {
    if (calls++ == 0) {
      t.load(tone.c_str(), 3);
    } else {
      t.play(3, 100, 0);
      t.play(3, 100, 0);
    }
  });
  EXPECT_GT(twice, single * 1.5);
  unlink(tone.c_str());
}

// A firefight's worth of loud sounds at once bends under full scale instead
// of clipping there.
TEST(Tonebox, ManyLoudVoicesAtOnceStayUnderFullScale) {
  ASSERT_NE(Lib().lib, nullptr);
  std::string tone = WriteTone("loud.wav", 0.3, 0.9);
  int calls = 0;
  int peak = PeakOf([&](Tonebox& t) {
    if (calls++ == 0) {
      t.load(tone.c_str(), 2);
    } else {
      for (int v = 0; v < 40; v++) t.play(2, 100, 0);
    }
  });
  EXPECT_GT(peak, 16384) << "still loud";
  EXPECT_LT(peak, 32767) << "never full scale";
  unlink(tone.c_str());
}

TEST(Tonebox, SilentSlotsAndBadFilesAreHarmless) {
  ASSERT_NE(Lib().lib, nullptr);
  std::string bad = std::string("/tmp/selkhar-tonebox-bad-") + std::to_string(getpid());
  FILE* f = fopen(bad.c_str(), "wb");
  fputs("RIFF not really", f);
  fclose(f);
  int calls = 0;
  int peak = PeakOf([&](Tonebox& t) {
    if (calls++ == 0) {
      t.release(7);  // never loaded
      t.load("/nonexistent.wav", 0);
      t.load(bad.c_str(), 1);
    } else {
      t.play(0, 100, 0);
      t.play(1, 100, 0);
      t.play(9, 100, 0);    // empty slot
      t.play(-1, 100, 0);   // outside the slots
      t.play(1000, 100, 0);
      t.load(bad.c_str(), -5);
      t.release(1000);
    }
  });
  EXPECT_EQ(peak, 0);
  unlink(bad.c_str());
}

// An add-on's hit sound can name anything: a FIFO (whose open would wait for
// a writer), an endless device, a folder.  Each leaves its slot silent, and
// the process is ended if a load never returns.
TEST(Tonebox, SpecialFilesAreSilentAndNeverWait) {
  ASSERT_NE(Lib().lib, nullptr);
  std::string fifo = std::string("/tmp/selkhar-tonebox-fifo-") + std::to_string(getpid()) + ".wav";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string tone = WriteTone("c.wav", 0.2, 0.3);
  alarm(30);
  int calls = 0;
  int peak = PeakOf([&](Tonebox& t) {
    if (calls++ == 0) {
      t.load(fifo.c_str(), 0);
      t.load("/dev/zero", 1);
      t.load("/tmp", 2);
    } else {
      t.load(fifo.c_str(), 3);
      t.load("/dev/urandom", 4);
      for (int slot = 0; slot < 5; slot++) t.play(slot, 100, 0);
    }
  });
  EXPECT_EQ(peak, 0);
  // A regular file still plays after them.
  calls = 0;
  peak = PeakOf([&](Tonebox& t) {
    if (calls++ == 0)
      t.load(fifo.c_str(), 5);
    else
      t.load(tone.c_str(), 5), t.play(5, 100, 0);
  });
  alarm(0);
  EXPECT_GT(peak, 32767 * 0.2);
  unlink(fifo.c_str());
  unlink(tone.c_str());
}

}  // namespace
