// The built-in mission catalogue: 58 missions offered in the standard list,
// six demos that play behind the mission select screen and the opening.
#pragma once

// One catalogue row.  The block file is always "temp.bd1" in mapDir; the point
// file is pointName + ".pd1" there, its messages pointName + ".msg" and its
// briefing pointName + ".txt".
struct MissionEntry {
  const char* mapDir;       // with its trailing "/"
  const char* pointName;
  const char* extraProbes;  // anything not starting with "0" sets ExtraWallProbes
  const char* nightTint;    // starting with "1" sets NightTint
  const char* listName;     // shown in the mission list
  const char* title;        // shown on the briefing and result pages
};

constexpr int MissionCount = 65;
constexpr int StandardMissionCount = 58;  // rows 0..57
constexpr int FirstDemoMission = 58;      // rows 58..63
constexpr int DemoMissionCount = 6;
constexpr int OpeningMission = 64;

extern const MissionEntry MissionCatalogue[MissionCount];
