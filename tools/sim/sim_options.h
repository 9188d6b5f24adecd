// The command line of selkhar-sim.
#pragma once
#include <cstdint>
#include <string>

enum SimMode {
  SimNoMode = 0, SimMissionMode, SimAddonMode, SimStartupMode, SimReplayMode,
  SimSurveyMode, SimPlaceMode, SimDefenceMode, SimFacingMode
};

struct SimOptions {
  std::string root;      // the data tree; empty = the directory of the executable
  SimMode mode = SimNoMode;
  int mission = -1;      // catalogue row, --mission
  std::string addon;     // .mif file, --addon
  std::string replay;    // replay file, --replay
  int frames = 300;
  uint32_t seed = 1;
  std::string input;     // input script, empty = none
  int renderEvery = 0;   // 0 = the recording device, no pictures
  std::string out;       // folder of the pictures
  bool variant = false;
  int restartEvery = 0;  // restart a briefed mission every N frames, 0 = never
  int rssFrom = 0;       // check the resident set from this frame on, 0 = no check
  bool framesGiven = false, seedGiven = false;
  int surveyFirst = 0, surveyLast = 57;  // --survey ROWS
  int surveySeeds = 20;                  // --seeds N (survey)
  std::string autopilot;  // --autopilot ROUTE: a route file, or "auto"
  std::string record;     // --record FILE: the autopilot's run as a replay
  bool sound = false;    // --sound: the real sound library, in real time
};

enum SimParse { SimParseOk = 0, SimParseHelp = 1, SimParseError = 2 };

// Reads argv into `options`.  On SimParseError `error` holds a one-line
// message (without the program name).
SimParse ParseSimOptions(int argc, char** argv, SimOptions* options, std::string* error);

extern const char SimUsage[];

// A whole decimal number in [low, high]; false for anything else.
bool ParseSimNumber(const char* text, long long low, long long high, long long* out);
