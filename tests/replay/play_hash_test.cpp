// The digest a replay checks: what the mission decides changes it; what the
// run around it holds (the clock, the list, switches of the whole run, free
// rows of the tables) does not.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ai/ai_tables.h"
#include "app/flow.h"
#include "app/input.h"
#include "app/state_hash.h"
#include "combat/bullets.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "core/game.h"
#include "core/random.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/objectives.h"

namespace {

// Tests MissionPlayHash by altering global state a little at a time and comparing the digest
// before and after. A Change pairs a label for the failure message with the function that makes
// the alteration. Two tables of them run through the same kind of loop, one expecting a new digest
// and the other the old one; a last test does the same by hand for the counter on the mission
// list.
struct Change {
  const char* what;
  std::function<void()> apply;
};

class PlayHash : public ::testing::Test {
 protected:
  // Character 3 and bullet 5 are the live rows, BlockCount 2 puts Blocks[0] and Blocks[1] in use,
  // and the text ends at index 5. The tables rely on this: character 40, bullet 6, block 100 and
  // text index 10 lie outside.
  void SetUp() override {
    std::memset(Humans, 0, sizeof Humans);
    std::memset(Bullets, 0, sizeof Bullets);
    Humans[3].state = HumanActive;
    Bullets[5].life = 10;
    GameState = Mission;
    BlockCount = 2;
    std::strcpy(BriefingText, "short");
  }
};

TEST_F(PlayHash, FollowsWhatTheMissionDecides) {
  const Change changes[] = {
      {"a live character's kick", [] { Humans[3].kick += 0.5f; }},
      {"a live character's AI", [] { AlertFrames[3]++; }},
      {"a live bullet", [] { Bullets[5].x += 1.0f; }},
      {"the generator", [] { RandomState++; }},
      {"the keys", [] { KeyBefore[87] ^= 0x80; }},
      {"the fade of the mission", [] { StateCounter++; }},
      {"a block in use", [] { Blocks[1].x[0] += 1.0f; }},
      {"the briefing text", [] { BriefingText[1] = 'X'; }},
      {"the result", [] { MissionResult = 1; }},
  };
  for (const Change& c : changes) {
    // The fixture runs SetUp once per test, so it is repeated here to give each entry the same
    // live rows.
    SetUp();
    const uint64_t before = MissionPlayHash();
    c.apply();
    EXPECT_NE(MissionPlayHash(), before) << c.what;
  }
}

TEST_F(PlayHash, LeavesOutTheRunAroundTheMission) {
  const Change changes[] = {
      {"the frame count", [] { FrameCount += 7; }},
      {"the frame pacer", [] { LastFrameStamp += 30; FrameSlack = -12; }},
      {"the frame rate", [] { FramesPerSecond = 12; FrameRateStamp += 1000; }},
      {"the list's top row", [] { SavedListTop = 5; }},
      {"the HUD detail", [] { HudMode = 2; }},
      {"the own-arms switch", [] { ShowOwnArms = 1; }},
      {"a free character slot", [] { Humans[40].kick = 1.0f; Humans[40].x = 9.0f; }},
      {"the AI of a free slot", [] { LastX[40] = 3.0f; AiTarget[40] = 7; }},
      {"a spent bullet", [] { Bullets[6].x = 4.0f; }},
      {"a block past the map", [] { Blocks[100].x[0] = 5.0f; }},
      {"text after the briefing's end", [] { BriefingText[10] = 'Z'; }},
      {"an add-on's paths on a catalogue mission", [] { std::strcpy(AddonBlockPath, "x.bd1"); }},
  };
  for (const Change& c : changes) {
    SetUp();
    // The second digest guards against an empty success: a change that GameStateHash missed as
    // well would prove nothing about what MissionPlayHash leaves out.
    const uint64_t before = MissionPlayHash(), whole = GameStateHash();
    c.apply();
    EXPECT_EQ(MissionPlayHash(), before) << c.what;
    EXPECT_NE(GameStateHash(), whole) << c.what << " (the whole-run digest sees it)";
  }
}

TEST_F(PlayHash, OnTheListTheCounterIsTheRunsNotTheMissions) {
  GameState = MissionSelect;
  const uint64_t before = MissionPlayHash();
  // During a mission the same counter does change the digest, as the first table shows.
  StateCounter = 17;
  EXPECT_EQ(MissionPlayHash(), before);
}

}  // namespace
