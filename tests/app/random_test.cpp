/*
 * Pins the generator to a known output sequence for seed 1, bounds its results to 0 through 32767,
 * and checks that its state wraps as unsigned 32-bit arithmetic.
 */
#include <gtest/gtest.h>

#include "core/random.h"

TEST(Random, MatchesTheClassicCLibrarySequence) {
  SeedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int e : expected) EXPECT_EQ(Random(), e);
}

TEST(Random, StaysInRangeAndWrapsTheState) {
  SeedRandom(0xFFFFFFFFu);
  for (int i = 0; i < 100000; i++) {
    int r = Random();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
  // The state is a 32-bit product: one step from 0xFFFFFFFF.
  SeedRandom(0xFFFFFFFFu);
  Random();
  EXPECT_EQ(RandomState, 0xFFFFFFFFu * 214013u + 2531011u);
}
