// A survey of the briefed missions for a player who stands still: how soon
// the first enemy fights the player, which enemies see the start in the
// first seconds, and whether the player lives through the run.
#pragma once
#include <cstdint>
#include <string>

struct SurveyOptions {
  int firstRow = 0, lastRow = 57;
  int seeds = 20;      // seeds 1..seeds
  int frames = 333;    // ten seconds
  int sightFrames = 166;  // five seconds: no enemy may see the start before this
};

// Runs in the data tree; prints one line per row and a last line with the
// totals.  0 when every row passes on every seed, 1 when one fails, 2 when
// the game could not be set up.
int RunSurvey(const SurveyOptions& options);

// The game as the sim sets it up, and a briefed row loaded as the mission
// list loads it.  Both false / 0 when the game stopped.
int SetUpSurveyGame();
bool LoadBriefedRow(int row, uint32_t seed);

// For each row, a start that no enemy or enemy route can see, reachable on
// foot from the mission's own start; prints a suggested player line.  With
// `defence` the start stays and each enemy whose own spot sees the player or
// a friend moves out of their sight, its route kept.
int RunPlacement(int firstRow, int lastRow, bool defence);

// For each row, the player's start turned toward the most open view (with
// room behind), as an EDIT line; a start that already sees far is kept.
int RunFacing(int firstRow, int lastRow);
