// One headless run of the game: set up as the game does, load what the
// options name, run the frames, report.
#pragma once
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "app/replay_file.h"
#include "tools/sim/input_script.h"
#include "tools/sim/sim_options.h"

// Exit statuses.
constexpr int SimDone = 0;
constexpr int SimGameError = 1;  // the game showed an error message
constexpr int SimBadArguments = 2;
constexpr int SimMemoryGrew = 3;  // --rss-check found the resident set grown
// How far the resident set may grow over a --rss-check run.
constexpr long SimRssGrowthLimitKb = 1024;

// Runs in the working directory (the data tree, already entered); prints
// the summary on stdout and the game's messages on stderr.  `outDir` is
// absolute or relative to the tree.
int RunSim(const SimOptions& options, const std::vector<InputEvent>& events,
           const std::string& outDir);
// Plays a replay (already read, its add-on found) and adds "replay" to the
// summary; SimGameError also when a check differs.
int RunSimReplay(const SimOptions& options, const Replay& replay, const std::string& outDir);
