/*
 * Starts the game directly when there are no arguments; otherwise parses them and returns 0 for
 * help, 2 for bad ones, or the run's own status.
 */
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/window.h"

int main(int argc, char** argv) {
  if (argc <= 1) return WinMain() ? 0 : 1;
  GameOptions options;
  std::string error;
  switch (ParseGameArguments(argc, argv, &options, &error)) {
    case GameArgumentsHelp: std::fputs(GameUsage, stdout); return 0;
    case GameArgumentsBad:
      std::fprintf(stderr, "selkhar: %s\nTry 'selkhar --help'.\n", error.c_str());
      return GameArgumentsBad;
    case GameArgumentsRun: break;
  }
  return RunGame(options);
}
