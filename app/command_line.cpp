/*
 * Turns the arguments into a GameOptions record and runs the whole program from it. Parsing looks
 * only at the arguments and opens no file. The run then reads the replay, starts the recording,
 * enters the data folder and checks the add-on, in that order, before OpenGame. The order matters
 * because names given on the command line belong to the shell's folder, which stops being the
 * working directory once EnterGameFolders succeeds.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "app/flow.h"
#include "app/folders.h"
#include "app/frame.h"
#include "app/launch.h"
#include "app/replay.h"
#include "app/replay_events.h"
#include "app/replay_watch.h"
#include "app/startup.h"
#include "app/window.h"
#include "core/config.h"
#include "core/game.h"
#include "data/mission_catalogue.h"
#include "data/table_variant.h"
#include "platform/os.h"
#include "world/addons.h"

const char GameUsage[] =
    "Usage: selkhar [--mission ROW | --addon FILE.mif] [--record FILE]\n"
    "       selkhar --play FILE | --timedemo FILE\n"
    "Selkhar, a tactical shooter; with no option it starts on its opening.\n"
    "\n"
    "  --mission ROW     go straight to the briefing of mission ROW (0-57)\n"
    "  --addon FILE.mif  go straight to the briefing of an add-on mission\n"
    "  --record FILE     write the next mission played to the replay FILE\n"
    "  --play FILE       watch the replay FILE, then say whether it played as\n"
    "                    recorded (Escape stops it)\n"
    "  --timedemo FILE   play the replay FILE as fast as it goes and time it\n"
    "  --help            show this help\n"
    "\n"
    "Exit status: 0 done (a replay matched), 1 the game could not start or a\n"
    "replay differs, 2 bad arguments or a replay file that cannot be used.\n";

namespace {

// Stores the message and gives the failure code, so that a caller can do both in one return.
GameArguments Bad(std::string* error, const std::string& message) {
  *error = message;
  return GameArgumentsBad;
}

// An add-on file as the game opens it, or why it cannot be.
bool AddonUsable(const std::string& path, std::string* why) {
  // The size counts the ending zero, so a path of exactly AddonFilePathSize characters is already
  // refused.
  if (path.size() >= static_cast<size_t>(AddonFilePathSize)) {
    *why = "the add-on file's path is longer than the add-on list holds (" +
           std::to_string(AddonFilePathSize - 1) + " characters): '" + path + "'";
    return false;
  }
  // Opened only to learn whether it can be; the briefing opens it again by its path.
  FILE* f = OsOpenFile(path.c_str(), "r");
  if (!f) {
    *why = "no add-on file '" + path + "'";
    return false;
  }
  std::fclose(f);
  return true;
}

// A path from the command line, made independent of the working directory.
std::string Absolute(std::string path) {
  while (path.compare(0, 2, "./") == 0) path.erase(0, 2);
  char here[OsPathSize];
  // In /games, "./a.mif" becomes "/games/a.mif". An empty path stays empty, which RunGame reads as
  // no add-on given.
  if (path.empty() || path[0] == '/' || !OsGetCurrentDirectory(here, sizeof here)) return path;
  return std::string(here) + "/" + path;
}

// The add-on list holds paths of at most 63 characters: inside the data
// folder the shorter "./..." form of an absolute path.
std::string AddonListPath(const std::string& absolute) {
  char here[OsPathSize];
  std::string path = absolute;
  if (OsGetCurrentDirectory(here, sizeof here)) {
    // The slash at the end keeps /opt/game from matching /opt/game2/x.mif. With it,
    // /opt/game/add/x.mif shortens to ./add/x.mif.
    const std::string prefix = std::string(here) + "/";
    if (path.compare(0, prefix.size(), prefix) == 0) path = "./" + path.substr(prefix.size());
  }
  return path;
}

}  // namespace

// Takes each option as "--name value" or "--name=value" and stops at the first problem. Help ends
// the parse as soon as it is met, so a bad option before it is still reported and one after it is
// not.
GameArguments ParseGameArguments(int argc, char** argv, GameOptions* o, std::string* error) {
  *o = GameOptions{};
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i], value;
    if (arg == "--help" || arg == "-h") return GameArgumentsHelp;
    size_t equals = arg.find('=');
    // The split is at the first '=', so --record=a=b names the file "a=b".
    bool inlineValue = arg.compare(0, 2, "--") == 0 && equals != std::string::npos;
    if (inlineValue) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    if (arg != "--mission" && arg != "--addon" && arg != "--record" && arg != "--play" &&
        arg != "--timedemo")
      return Bad(error, "unknown option '" + arg + "'");
    if (!inlineValue) {
      if (i + 1 >= argc) return Bad(error, "option '" + arg + "' needs a value");
      // The next argument is taken whatever it looks like: "--record --play" records to a file
      // called "--play".
      value = argv[++i];
    }
    // Catches both "--record=" and an empty quoted argument.
    if (value.empty()) return Bad(error, "option '" + arg + "' needs a value");
    if (arg == "--mission") {
      long long row = 0;
      if (!ParseWholeNumber(value.c_str(), 0, StandardMissionCount - 1, &row))
        return Bad(error, "unknown mission row '" + value + "' (0-" +
                              std::to_string(StandardMissionCount - 1) + ")");
      // Row 0 is a real mission, so "not given" is -1 and the test is for 0 or more.
      if (o->mission >= 0 || !o->addon.empty())
        return Bad(error, "give only one of --mission and --addon");
      o->mission = static_cast<int>(row);
    } else if (arg == "--addon") {
      if (o->mission >= 0 || !o->addon.empty())
        return Bad(error, "give only one of --mission and --addon");
      o->addon = value;
    } else if (arg == "--record") {
      // A repeated --record is accepted, and the last one counts.
      o->record = value;
    } else {
      if (!o->replay.empty()) return Bad(error, "give only one of --play and --timedemo");
      o->replay = value;
      o->timedemo = arg == "--timedemo";
    }
  }
  // Tested after the loop, so that the options clash in whatever order they were given.
  if (!o->replay.empty() && (o->mission >= 0 || !o->addon.empty() || !o->record.empty()))
    return Bad(error, "a replay names its own mission: --play and --timedemo take no other option");
  return GameArgumentsRun;
}

int RunGame(const GameOptions& o) {
  std::string error;
  Replay replay;
  const bool watching = !o.replay.empty();
  // Everything that can be wrong with the command line is found before the
  // game starts, so that a bad file changes nothing.  Files named on the
  // command line are where the player's shell is; the game then moves into
  // its data folder, where a replay's add-on lies.
  if (watching) {
    if (!ReadReplayFile(o.replay, &replay, &error)) {
      std::fprintf(stderr, "selkhar: %s\n", error.c_str());
      return GameArgumentsBad;
    }
    // The replay must come from the same table variant as this program; the message names the
    // program to use instead.
    if (replay.variant != TableVariant) {
      std::fprintf(stderr, "selkhar: %s: played on %s; watch it with %s\n", o.replay.c_str(),
                   replay.variant ? "selkhar-alt" : "selkhar",
                   replay.variant ? "selkhar-alt" : "selkhar");
      return GameArgumentsBad;
    }
  }
  // Made absolute now, because EnterGameFolders changes what a relative path means.
  const std::string addon = Absolute(o.addon);
  if (!o.record.empty() && !StartRecording(o.record.c_str(), &error)) {
    std::fprintf(stderr, "selkhar: %s\n", error.c_str());
    return GameArgumentsBad;
  }
  if (!EnterGameFolders()) return 1;
  // A negative mission marks a replay of an add-on. Its path is checked only now, as it is
  // relative to the data folder.
  if (watching && replay.mission < 0 && !AddonUsable(replay.addon, &error)) {
    std::fprintf(stderr, "selkhar: %s:%d: %s\n", o.replay.c_str(), replay.addonLine,
                 error.c_str());
    return GameArgumentsBad;
  }
  std::string addonPath;
  if (!addon.empty()) {
    addonPath = AddonListPath(addon);
    if (!AddonUsable(addonPath, &error)) {
      std::fprintf(stderr, "selkhar: %s\n", error.c_str());
      return GameArgumentsBad;
    }
  }

  // Stays 1 when OpenGame fails.
  int status = 1;
  if (OpenGame()) {
    // Set before the briefing loads, because a failed load clears it and so skips the message
    // loop.
    Running = 1;
    if (watching) {
      UseReplaySettings(replay, true);
      status = StartPlayback(replay) ? WatchReplay(o.timedemo) : 1;
    } else {
      if (o.mission >= 0) BriefCatalogueMission(o.mission);
      if (!addonPath.empty()) BriefAddonMission(addonPath.c_str());
      // A briefing that did not load has shown why and ends the game.
      if (Running) RunMessageLoop();
      status = 0;
    }
    FinishRecording();
    ShutDown();
  }
  // Also reached when OpenGame failed, where a recording started above still has to be finished.
  FinishRecording();
  return status;
}
