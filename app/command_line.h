// The game's command line: straight to a mission, record it, watch or time
// a replay.  With no arguments the game starts as it always has.
#pragma once
#include <string>

struct GameOptions {
  int mission = -1;      // --mission ROW: catalogue row 0..57
  std::string addon;     // --addon FILE.mif
  std::string record;    // --record FILE
  std::string replay;    // --play FILE or --timedemo FILE
  bool timedemo = false;
};

enum GameArguments { GameArgumentsRun = 0, GameArgumentsHelp = 1, GameArgumentsBad = 2 };

// Reads argv into `options`; on GameArgumentsBad `error` holds one line.
GameArguments ParseGameArguments(int argc, char** argv, GameOptions* options, std::string* error);

extern const char GameUsage[];

// The whole program with these options; returns the exit status: 0 after a
// normal run or a replay that matches, 1 when the game could not start or a
// replay differs, 2 for an argument or a replay file it cannot use (then
// nothing else has happened).
int RunGame(const GameOptions& options);
