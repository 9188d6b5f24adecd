// Running the staged executables as a player would, in a scratch directory.
#pragma once
#include <string>

struct RunResult {
  int status;          // exit status, or 128 + signal
  std::string output;  // stdout and stderr together
};

// Runs a shell command line in `dir` and waits for it.
RunResult RunIn(const std::string& dir, const std::string& command);
// A fresh empty directory under /tmp.
std::string ScratchDir();
// A fresh directory holding an empty data/: the game's folder when the game
// or selkhar-setup starts there.
std::string GameDir();
// The player's settings folder the suites' programs use (an empty one of
// this test process's own).
std::string PlayerConfigDir();
std::string Stage(const std::string& file);
std::string ReadAll(const std::string& path);
