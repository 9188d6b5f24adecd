// The noise list: lowest free slot, silent overflow, and who ignores what.
#include <gtest/gtest.h>

#include "ai/noise.h"

namespace {

class Noise : public ::testing::Test {
 protected:
  void SetUp() override { ClearNoiseEvents(); }
};

TEST_F(Noise, StoresInTheLowestFreeSlot) {
  MakeNoise(1, 2, 3, 12, 1);
  MakeNoise(4, 5, 6, 3, 2);
  MakeNoise(7, 8, 9, 8, NoiseEveryone);
  // A source of 0 marks a slot as free. Slots 0 and 2 stay taken, so the next noise must fill the
  // gap at 1 and leave slot 3 empty.
  NoiseEvents[1].source = 0;  // freed
  MakeNoise(-1, -2, -3, 4, 5);

  const NoiseEvent& e = NoiseEvents[1];
  EXPECT_EQ(e.x, -1);
  EXPECT_EQ(e.y, -2);
  EXPECT_EQ(e.z, -3);
  EXPECT_EQ(e.radius, 4);
  EXPECT_EQ(e.source, 5);
  EXPECT_EQ(NoiseEvents[2].source, NoiseEveryone);
  EXPECT_EQ(NoiseEvents[3].source, 0);
}

TEST_F(Noise, TheHundredAndFirstIsDropped) {
  for (int i = 0; i < MaxNoiseEvents; ++i) MakeNoise(static_cast<float>(i), 0, 0, 2, 1);
  // Its position and source differ from those of the stored noises, so overwriting any slot would
  // show in the loop below.
  MakeNoise(999, 0, 0, 2, 7);
  for (int i = 0; i < MaxNoiseEvents; ++i) {
    EXPECT_EQ(NoiseEvents[i].x, static_cast<float>(i));
    EXPECT_EQ(NoiseEvents[i].source, 1);
  }
}

TEST_F(Noise, ClearFreesEverySlot) {
  for (int i = 0; i < MaxNoiseEvents; ++i) MakeNoise(0, 0, 0, 2, NoiseEveryone);
  ClearNoiseEvents();
  for (const NoiseEvent& e : NoiseEvents) EXPECT_EQ(e.source, 0);
  // Landing in slot 0 shows that the search starts from the bottom again after a clear.
  MakeNoise(5, 0, 0, 2, 3);
  EXPECT_EQ(NoiseEvents[0].x, 5);
}

// Source 5 is tried against teams 4 and 5 to catch a value that is off by one.
TEST(NoiseTeams, OwnTeamIgnoresItsOwnNoise) {
  struct Case {
    uint8_t source;
    int team;
    bool heard;
  };
  const Case cases[] = {
      {NoiseSourceOf(0), 0, false}, {NoiseSourceOf(0), 1, true},  {NoiseSourceOf(1), 1, false},
      {NoiseSourceOf(1), 0, true},  {NoiseSourceOf(5), 4, true},  {NoiseSourceOf(5), 5, false},
      {NoiseEveryone, 0, true},     {NoiseEveryone, 1, true},     {NoiseEveryone, 126, true},
  };
  for (const Case& c : cases) {
    // The cast makes a failure print the source as a number, since a uint8_t would be streamed as
    // a character.
    EXPECT_EQ(NoiseHeardByTeam(c.source, c.team), c.heard) << int(c.source) << " " << c.team;
  }
}

}  // namespace
