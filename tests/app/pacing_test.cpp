// The frame pacer and the frame-rate counter on the headless virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame.h"
#include "core/game.h"
#include "platform/os.h"

namespace {

struct PaceStep {
  uint32_t work;      // ms the frame took before PaceFrame
  int slackAfter;     // FrameSlack after PaceFrame
  uint32_t slept;     // ms spent in OsSleep by this PaceFrame
  uint32_t frameEnd;  // clock after PaceFrame, relative to the start of the step's frame
};

struct PaceCase {
  const char* name;
  int slackBefore;
  std::vector<PaceStep> steps;
};

class PacingTest : public ::testing::TestWithParam<PaceCase> {
 protected:
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetClock(1000);
    LastFrameStamp = 1000;  // as if a frame had just ended
    FrameSlack = 0;
  }
};

TEST_P(PacingTest, HoldsFramesToThirtyMilliseconds) {
  const PaceCase& c = GetParam();
  FrameSlack = c.slackBefore;
  for (size_t i = 0; i < c.steps.size(); i++) {
    const PaceStep& s = c.steps[i];
    uint32_t start = OsTimeMs();
    uint32_t sleptBefore = OsHeadlessSleptMs();
    OsHeadlessAdvance(s.work);
    PaceFrame();
    EXPECT_EQ(FrameSlack, s.slackAfter) << c.name << " step " << i;
    EXPECT_EQ(OsHeadlessSleptMs() - sleptBefore, s.slept) << c.name << " step " << i;
    EXPECT_EQ(OsTimeMs() - start, s.frameEnd) << c.name << " step " << i;
    EXPECT_EQ(LastFrameStamp, OsTimeMs());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacingTest,
    ::testing::Values(
        // 25 ms to spare: banked, no wait; then 10 to spare: the sum reaches
        // 35, so it sleeps 9 and spins the last one to 30.
        PaceCase{"bank then wait", 0, {{5, 25, 0, 5}, {20, 25, 9, 30}}},
        // A slow frame can put the pacer at most 30 ms into debt.
        PaceCase{"three slow frames", 0, {{60, -30, 0, 60}, {60, -30, 0, 60}, {60, -30, 0, 60}}},
        // Debt is repaid by frames that do not wait.
        PaceCase{"repay debt", -30, {{10, -10, 0, 10}, {10, 10, 0, 10}, {10, 10, 19, 30}}},
        // A short wait still sleeps all but the last millisecond.
        PaceCase{"short wait", 25, {{25, 25, 4, 30}}},
        // One millisecond left: only the spin.
        PaceCase{"spin only", 29, {{29, 29, 0, 30}}},
        // Exactly 30 ms: nothing to spare and nothing owed.
        PaceCase{"exact frame", 5, {{30, 5, 0, 30}}}),
    [](const ::testing::TestParamInfo<PaceCase>& param) {
      std::string n = param.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace

TEST(PacingFirstFrame, CarriesNothingOnTheVeryFirstFrame) {
  OsUseHeadless();
  OsHeadlessReset();
  OsHeadlessSetClock(5000);
  LastFrameStamp = 0;
  FrameSlack = 0;
  PaceFrame();
  EXPECT_EQ(FrameSlack, 0);
  EXPECT_EQ(LastFrameStamp, 5000u);
}

TEST(FrameRate, CountsFramesPerCompletedSecond) {
  OsUseHeadless();
  OsHeadlessReset();
  OsHeadlessSetClock(0);
  FrameRateStamp = 0;
  FrameTally = 0;
  FramesPerSecond = 0;
  // 33 frames of 30 ms end at 990 ms: the window is not complete yet.
  for (int i = 0; i < 33; i++) {
    OsHeadlessAdvance(30);
    CountFrameRate();
  }
  EXPECT_EQ(FramesPerSecond, 0);
  OsHeadlessAdvance(30);  // 1020 ms
  CountFrameRate();
  EXPECT_EQ(FramesPerSecond, 34);
  EXPECT_EQ(FrameTally, 0);
  EXPECT_EQ(FrameRateStamp, 1020u);
}
