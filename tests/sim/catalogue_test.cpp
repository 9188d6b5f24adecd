// Every catalogue row plays 600 frames in the staged tree, the same way twice.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/mission_catalogue.h"
#include "sim/sim_process.h"

namespace {

class CatalogueRow : public ::testing::TestWithParam<int> {};

TEST_P(CatalogueRow, Plays600FramesTwiceWithTheSameState) {
  const int row = GetParam();
  const std::vector<std::string> args = {"--mission", std::to_string(row), "--frames", "600",
                                         "--seed", "7"};
  SimRun first = RunSim(args);
  ASSERT_EQ(first.status, 0) << "row " << row << " (" << MissionCatalogue[row].mapDir
                             << MissionCatalogue[row].pointName << "): " << first.err;
  EXPECT_EQ(first.err, "");
  const std::string& j = first.out;
  EXPECT_EQ(JsonNumberAt(j, "mission"), row);
  EXPECT_EQ(JsonNumberAt(j, "frames"), 600);
  // Still playing, or decided and faded out to the result page.
  double state = JsonNumberAt(j, "gameState");
  EXPECT_TRUE(state == 3 || state == 4) << j;
  if (row < FirstDemoMission)
    EXPECT_GE(JsonNumberAt(j, "playerIndex"), 0) << "a listed mission has a player";
  else
    EXPECT_EQ(JsonNumberAt(j, "playerIndex"), -1) << "a demo has no player";
  EXPECT_FALSE(HumanRecords(j).empty()) << "nobody in the mission";
  EXPECT_GT(JsonNumberAt(j, "meshSlotsLoaded"), 0);

  SimRun second = RunSim(args);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(JsonStringOf(second.out, "hash"), JsonStringOf(j, "hash"));
  EXPECT_EQ(WithoutTiming(second.out), WithoutTiming(j));
}

INSTANTIATE_TEST_SUITE_P(EveryRow, CatalogueRow, ::testing::Range(0, MissionCount),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "row" + std::to_string(p.param);
                         });

}  // namespace

namespace {

// The training yard with the forward key held: the player walks off.
TEST(CatalogueInput, TheTrainingPlayerWalksWhenForwardIsHeld) {
  char path[] = "/tmp/selkhar-sim-walk-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const char script[] = "10 down W\n70 up W\n";
  ASSERT_EQ(write(fd, script, sizeof script - 1), static_cast<ssize_t>(sizeof script - 1));
  close(fd);
  SimRun still = RunSim({"--mission", "0", "--frames", "100"});
  SimRun walked = RunSim({"--mission", "0", "--frames", "100", "--input", path});
  unlink(path);
  ASSERT_EQ(still.status, 0) << still.err;
  ASSERT_EQ(walked.status, 0) << walked.err;
  int player = static_cast<int>(JsonNumberAt(still.out, "playerIndex"));
  ASSERT_GE(player, 0);
  auto where = [player](const std::string& j) {
    for (size_t at : HumanRecords(j))
      if (JsonNumberAt(j, "i", at) == player)
        return std::vector<double>{JsonNumberAt(j, "x", at), JsonNumberAt(j, "z", at)};
    return std::vector<double>{0, 0};
  };
  std::vector<double> a = where(still.out), b = where(walked.out);
  EXPECT_GT(std::hypot(b[0] - a[0], b[1] - a[1]), 0.5) << walked.out;
}

}  // namespace

namespace {

// The training yard starts facing the weapon table, and the rifles lie where
// a body can stand over them: holding forward from the start walks over the
// scoped AUG and takes it into the free hand.
TEST(CatalogueInput, TheTrainingPlayerWalksOverAScopedRifleAndTakesIt) {
  char path[] = "/tmp/selkhar-sim-pick-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const char script[] = "0 down W\n80 up W\n";
  ASSERT_EQ(write(fd, script, sizeof script - 1), static_cast<ssize_t>(sizeof script - 1));
  close(fd);
  SimRun r = RunSim({"--mission", "0", "--frames", "120", "--input", path});
  unlink(path);
  ASSERT_EQ(r.status, 0) << r.err;
  int player = static_cast<int>(JsonNumberAt(r.out, "playerIndex"));
  std::string weapons;
  for (size_t at : HumanRecords(r.out))
    if (JsonNumberAt(r.out, "i", at) == player) {
      size_t w = r.out.find("\"weapon\": [", at);
      ASSERT_NE(w, std::string::npos);
      weapons = r.out.substr(w + 11, r.out.find(']', w) - w - 11);
    }
  EXPECT_EQ(weapons, "3, 11") << r.out;  // the M92F it starts with, and the AUG
}

}  // namespace
