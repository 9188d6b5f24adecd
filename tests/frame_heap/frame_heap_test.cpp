// A frame of the game takes nothing from the heap: every table is fixed and
// the GL device keeps what it grows for the next frame.  The whole game runs
// on the headless os and the offscreen GL device, in a fight of 96 characters
// (bullets, blood, smoke, decals, sounds) and behind the mission list, and
// every operator new during the counted frames is a fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "app/briefing_load.h"
#include "app/flow.h"
#include "app/frame.h"
#include "app/mission_load.h"
#include "app/startup.h"
#include "app/window.h"
#include "core/config.h"
#include "core/flow_state.h"
#include "core/game.h"
#include "core/random.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "world/addons.h"
#include "world/objectives.h"

// The sanitizers bring their own operator new: there the frames are not counted.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FRAME_HEAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(FRAME_HEAP_SANITIZED)
#define FRAME_HEAP_SANITIZED 1
#endif
#ifndef FRAME_HEAP_SANITIZED
#define FRAME_HEAP_SANITIZED 0
#endif

namespace {
std::atomic<bool> Counting{false};
std::atomic<long> News{0};
}  // namespace

#if !FRAME_HEAP_SANITIZED
namespace {

void* Take(std::size_t n) {
  if (Counting.load(std::memory_order_relaxed)) News.fetch_add(1, std::memory_order_relaxed);
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t n) { return Take(n); }
void* operator new[](std::size_t n) { return Take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (Counting.load(std::memory_order_relaxed)) News.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

class FrameHeap : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (FRAME_HEAP_SANITIZED) return;
    ASSERT_EQ(chdir(SELKHAR_STAGE), 0);
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    GfxUseOffscreenGl();
    Running = 1;
    static int instance;
    AppInstance = &instance;
    ASSERT_TRUE(ReadConfig("config.dat"));
    ConfigData.SoundOn = 0;
    ASSERT_TRUE(CreateGameWindow());
    ASSERT_TRUE(StartDisplay());
    ResetScreenState();
  }

  // Frames run before counting (programs compiled, buffers grown), then the
  // operator news of the counted ones.
  static long NewsIn(int warm, int counted) {
    for (int f = 0; f < warm; f++) RunFrame();
    News = 0;
    Counting = true;
    for (int f = 0; f < counted; f++) RunFrame();
    Counting = false;
    return News.load();
  }
};

TEST_F(FrameHeap, AFightTakesNothing) {
  if (FRAME_HEAP_SANITIZED) GTEST_SKIP() << "the sanitizer's operator new is not counted";
  char dir[] = "/tmp/selkhar-frame-heap-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string line = "'" SELKHAR_SOURCE "/tools/arena-addon.sh' '" SELKHAR_STAGE "' " +
                     std::string(dir) + " 96";
  FILE* p = popen(line.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char mif[256] = "";
  ASSERT_NE(std::fgets(mif, sizeof mif, p), nullptr);
  ASSERT_EQ(pclose(p), 0);
  mif[std::strcspn(mif, "\n")] = '\0';
  AddonCount = 1;
  std::snprintf(AddonPaths[0], sizeof AddonPaths[0], "%s", mif);
  AddonListShown = 1;
  CurrentMission = 0;
  SeedRandom(1);
  LoadBriefing();
  LoadMission(0);
  ASSERT_EQ(OsHeadlessMessageBoxCount(), 0);
  ASSERT_EQ(GameState, Mission);
  EXPECT_EQ(NewsIn(300, 150), 0);
  EXPECT_EQ(MissionResult, 0) << "the fight ended before the counted frames did";
  std::string clean = std::string("rm -rf '") + dir + "'";
  EXPECT_EQ(std::system(clean.c_str()), 0);
}

TEST_F(FrameHeap, TheMissionListTakesNothing) {
  if (FRAME_HEAP_SANITIZED) GTEST_SKIP() << "the sanitizer's operator new is not counted";
  ReturnToMissionSelect();
  ASSERT_EQ(GameState, MissionSelect);
  EXPECT_EQ(NewsIn(60, 150), 0);
}

}  // namespace
