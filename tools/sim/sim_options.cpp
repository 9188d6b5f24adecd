/*
 * Turns the command line into a SimOptions, refuses combinations that make no sense, and holds the
 * help text. ParseSimOptions works in two stages: the getopt loop checks and stores each value by
 * itself, then the tests after the loop look at how the options combine, because they may come in
 * any order. Numbers pass through ParseSimNumber and the choice of mode through SetMode; Error
 * ends the parse at the first problem found. Defaults that depend on the mode are filled in
 * between the later tests, so the order of those tests counts.
 */
#include "tools/sim/sim_options.h"

#include <getopt.h>

#include "app/replay_events.h"
#include "data/mission_catalogue.h"

// The ranges and defaults in this text are written out by hand. A change to the defaults in
// SimOptions, to the 333 and 9000 set in ParseSimOptions, or to the size of the catalogue has to
// be made here too.
const char SimUsage[] =
    "Usage: selkhar-sim [--root DIR] --mission ROW [OPTION]...\n"
    "       selkhar-sim [--root DIR] --addon FILE.mif [OPTION]...\n"
    "       selkhar-sim [--root DIR] --startup [OPTION]...\n"
    "       selkhar-sim [--root DIR] --replay FILE [--render EVERY --out DIR]\n"
    "       selkhar-sim [--root DIR] --survey ROWS [--seeds N] [--frames N]\n"
    "       selkhar-sim [--root DIR] --place ROWS\n"
    "Run Selkhar's real frame loop with no window and print a JSON summary.\n"
    "\n"
    "  -r, --root DIR       data tree to run in (default: the folder holding\n"
    "                       selkhar-sim, the staged tree, else an installed\n"
    "                       game's share/selkhar)\n"
    "  -m, --mission ROW    catalogue row 0-64: rows 0-57 are briefed and played,\n"
    "                       rows 58-64 run as demos with no player\n"
    "  -a, --addon FILE     brief and play the add-on mission FILE (.mif)\n"
    "  -s, --startup        run the start-up and then the frames from the opening\n"
    "  -p, --replay FILE    play a replay (selkhar --record) with its mission, seed,\n"
    "                       settings and tables, checking its state hashes; the\n"
    "                       summary gains \"replay\" (matches, firstMismatchFrame,\n"
    "                       frames); exit 1 at the first hash that differs\n"
    "  -n, --frames N       frames to run (default 300; 30 ms of game time each)\n"
    "  -S, --seed S         seed of the game's generator (default 1)\n"
    "  -i, --input FILE     per-frame input script, one event a line:\n"
    "                         FRAME down KEY | FRAME up KEY | FRAME move DX DY\n"
    "                       (frames count from 0; key names as selkhar-setup --keys;\n"
    "                       '#' starts a comment)\n"
    "  -R, --render EVERY   draw on the offscreen GL device and save the picture\n"
    "                       of frames 0, EVERY, 2*EVERY... as DIR/frame-NNNNN.png\n"
    "  -o, --out DIR        folder for the pictures of --render (made if missing)\n"
    "  -V, --variant        run the variant tables (those of selkhar-alt)\n"
    "  -E, --restart-every N  restart a briefed mission from its files every N\n"
    "                       frames, as F12 does, from the result page as well\n"
    "  -M, --rss-check FRAME  measure the resident set after FRAME frames and after\n"
    "                       the last; print both, and fail (status 3) when its\n"
    "                       anonymous part (not pages of files) grew by more than\n"
    "                       1024 kB\n"
    "  -A, --sound          play through the sound library (libtonebox.so) at\n"
    "                       30 ms a frame of real time; with SDL_AUDIODRIVER=disk\n"
    "                       and SDL_DISKAUDIOFILE the mix is recorded to a file\n"
    "  -u, --survey ROWS    stand still in the briefed rows ROWS (N, N-M or all) on\n"
    "                       seeds 1..N (--seeds, default 20) for --frames (default\n"
    "                       333): per row the first contact, the enemies that see\n"
    "                       the start in the first 5 s, the runs survived; exit 1\n"
    "                       when a row fails\n"
    "  -P, --place ROWS     for each row, the nearest start reachable on foot that\n"
    "                       no enemy nor enemy route can see, as a player line\n"
    "  -D, --place-defence ROWS  the start stays; enemies whose own spot sees the\n"
    "                       player or a friend move out of sight, routes kept\n"
    "  -F, --face-open ROWS  the player's start turned toward the most open view\n"
    "  -T, --autopilot ROUTE  play the --mission row as a person would, through the\n"
    "                       keys and the mouse: ROUTE is a file of waypoints (X Z\n"
    "                       [level Y] a line) or 'auto' for the mission's own places;\n"
    "                       --frames is the most it plays (default 9000); exit 0\n"
    "                       when it wins\n"
    "  -w, --record FILE    write the autopilot's run as a replay\n"
    "  -h, --help           show this help\n"
    "\n"
    "The summary's \"mission\" is the row loaded: 64 for --startup, -1 for an add-on.\n"
    "The same arguments always print the same summary, but for \"timing\".\n"
    "Exit status: 0 done, 1 the game stopped with an error message or a replay\n"
    "differs, 2 bad arguments or a replay file that cannot be used, 3 the resident\n"
    "set grew past the limit of --rss-check.\n";

// The syntax of a number is decided by ParseWholeNumber, so a change there changes what the
// command line accepts. The long long range leaves room for a full 32-bit seed, which an int could
// not hold.
bool ParseSimNumber(const char* text, long long low, long long high, long long* out) {
  return ParseWholeNumber(text, low, high, out);
}

namespace {

// Upper limit of the options that count frames. It fits in an int, so the casts from long long
// below lose nothing.
constexpr int MaxFrames = 100000000;

// Stores the message and hands back the status, so that a caller can fail in a single return
// statement.
SimParse Error(std::string* error, const std::string& message) {
  *error = message;
  return SimParseError;
}

// The first mode option decides and a different one is refused, but the same one may be repeated:
// "-m 3 -m 5" runs row 5, while "-m 3 -s" fails.
bool SetMode(SimOptions* o, SimMode mode) {
  if (o->mode != SimNoMode && o->mode != mode) return false;
  o->mode = mode;
  return true;
}

}  // namespace

// The options are reset first and then filled as the words are read, so after an error or --help
// they hold only part of the command line and must not be used for a run.
SimParse ParseSimOptions(int argc, char** argv, SimOptions* o, std::string* error) {
  // With a null flag field getopt_long returns the letter in the last column, so long and short
  // forms meet in the same case below. A new option needs its letter here, in the short option
  // string and in the switch; the row of zeros ends the table.
  static const option kOptions[] = {
      {"root", required_argument, nullptr, 'r'},   {"mission", required_argument, nullptr, 'm'},
      {"addon", required_argument, nullptr, 'a'},  {"startup", no_argument, nullptr, 's'},
      {"replay", required_argument, nullptr, 'p'},
      {"frames", required_argument, nullptr, 'n'}, {"seed", required_argument, nullptr, 'S'},
      {"input", required_argument, nullptr, 'i'},  {"render", required_argument, nullptr, 'R'},
      {"out", required_argument, nullptr, 'o'},    {"variant", no_argument, nullptr, 'V'},
      {"help", no_argument, nullptr, 'h'},         {"survey", required_argument, nullptr, 'u'},
      {"seeds", required_argument, nullptr, 'N'},  {"place", required_argument, nullptr, 'P'},
      {"place-defence", required_argument, nullptr, 'D'}, {"face-open", required_argument, nullptr, 'F'},
      {"autopilot", required_argument, nullptr, 'T'}, {"record", required_argument, nullptr, 'w'},
      {"sound", no_argument, nullptr, 'A'},
      {"restart-every", required_argument, nullptr, 'E'}, {"rss-check", required_argument, nullptr, 'M'},
      {nullptr, 0, nullptr, 0},
  };
  *o = SimOptions{};
  opterr = 0;  // our own messages
  // getopt keeps its position in a global, so without this a second parse in the same process
  // would start where the first one stopped.
  optind = 1;
  int c;
  long long v = 0;
  const std::string modeClash =
      "give only one of --mission, --addon, --startup, --replay, --survey and --place";
  // The leading colon makes getopt return ':' for a missing value instead of '?', which is what
  // lets the two cases have separate messages. A colon after a letter means the option takes a
  // value and has to agree with the table.
  while ((c = getopt_long(argc, argv, ":r:m:a:sp:n:S:i:R:o:VAhu:N:P:D:F:T:w:E:M:", kOptions,
                          nullptr)) != -1) {
    switch (c) {
      // An empty value is let through here, unlike for the other paths: main treats it as no
      // --root and looks for the default tree.
      case 'r': o->root = optarg; break;
      case 'm':
        if (!SetMode(o, SimMissionMode)) return Error(error, modeClash);
        if (!ParseSimNumber(optarg, 0, MissionCount - 1, &v))
          return Error(error, "unknown catalogue row '" + std::string(optarg) + "' (0-" +
                                  std::to_string(MissionCount - 1) + ")");
        o->mission = static_cast<int>(v);
        break;
      case 'a':
        if (!SetMode(o, SimAddonMode)) return Error(error, modeClash);
        if (!*optarg) return Error(error, "--addon needs a file name");
        o->addon = optarg;
        break;
      case 's':
        if (!SetMode(o, SimStartupMode)) return Error(error, modeClash);
        break;
      case 'p':
        if (!SetMode(o, SimReplayMode)) return Error(error, modeClash);
        if (!*optarg) return Error(error, "--replay needs a file name");
        o->replay = optarg;
        break;
      case 'n':
        // Zero is allowed: the mission is loaded and the summary printed without a frame being
        // run.
        if (!ParseSimNumber(optarg, 0, MaxFrames, &v))
          return Error(error, "bad frame count '" + std::string(optarg) + "' (0-" +
                                  std::to_string(MaxFrames) + ")");
        o->frames = static_cast<int>(v);
        // Tells an explicit "-n 300" from the default 300, so that the survey and autopilot
        // defaults do not replace it and --replay can refuse it.
        o->framesGiven = true;
        break;
      case 'S':
        // The upper limit is the largest uint32_t, so the cast below keeps the value whole.
        if (!ParseSimNumber(optarg, 0, 4294967295LL, &v))
          return Error(error, "bad seed '" + std::string(optarg) + "' (0-4294967295)");
        o->seed = static_cast<uint32_t>(v);
        o->seedGiven = true;
        break;
      case 'i':
        // An empty string means "not given" in SimOptions, so without this test the option would
        // be dropped silently. The same holds for --out, --autopilot and --record.
        if (!*optarg) return Error(error, "--input needs a file name");
        o->input = optarg;
        break;
      case 'R':
        // Zero is refused because renderEvery uses it for "no pictures"; the frame loop also
        // divides by this interval.
        if (!ParseSimNumber(optarg, 1, MaxFrames, &v))
          return Error(error, "bad --render interval '" + std::string(optarg) + "' (1 or more)");
        o->renderEvery = static_cast<int>(v);
        break;
      case 'o':
        if (!*optarg) return Error(error, "--out needs a folder name");
        o->out = optarg;
        break;
      case 'V': o->variant = true; break;
      case 'E':
        if (!ParseSimNumber(optarg, 1, MaxFrames, &v))
          return Error(error, "bad --restart-every '" + std::string(optarg) + "' (1 or more)");
        o->restartEvery = static_cast<int>(v);
        break;
      case 'M':
        if (!ParseSimNumber(optarg, 1, MaxFrames, &v))
          return Error(error, "bad --rss-check frame '" + std::string(optarg) + "' (1 or more)");
        o->rssFrom = static_cast<int>(v);
        break;
      case 'A': o->sound = true; break;
      case 'T':
        if (!*optarg) return Error(error, "--autopilot needs a route file or 'auto'");
        o->autopilot = optarg;
        break;
      case 'w':
        if (!*optarg) return Error(error, "--record needs a file name");
        o->record = optarg;
        break;
      case 'u':
      case 'P':
      case 'D':
      // Four modes share one syntax for rows and the same pair of fields, surveyFirst and
      // surveyLast; only the mode differs.
      case 'F': {
        SimMode mode = c == 'u'   ? SimSurveyMode
                       : c == 'P' ? SimPlaceMode
                       : c == 'D' ? SimDefenceMode
                                  : SimFacingMode;
        if (!SetMode(o, mode)) return Error(error, modeClash);
        std::string rows = optarg;
        size_t dash = rows.find('-');
        long long a = 0, b = 0;
        // The comma expressions assign and then yield true. "all" gives 0 to the last briefed row,
        // "5" gives a = b = 5, and "3-7" gives a = 3, b = 7. The first number is parsed before the
        // second because it is the second's lower limit, which is how "7-3" is refused.
        bool ok = rows == "all" ? (a = 0, b = StandardMissionCount - 1, true)
                  : dash == std::string::npos
                      ? ParseSimNumber(rows.c_str(), 0, StandardMissionCount - 1, &a) && (b = a, true)
                      : ParseSimNumber(rows.substr(0, dash).c_str(), 0, StandardMissionCount - 1, &a) &&
                            ParseSimNumber(rows.substr(dash + 1).c_str(), a, StandardMissionCount - 1, &b);
        if (!ok)
          return Error(error, "bad rows '" + rows + "' (N, N-M or all, briefed rows 0-" +
                                  std::to_string(StandardMissionCount - 1) + ")");
        o->surveyFirst = static_cast<int>(a);
        o->surveyLast = static_cast<int>(b);
        break;
      }
      case 'N':
        if (!ParseSimNumber(optarg, 1, 255, &v))
          return Error(error, "bad --seeds '" + std::string(optarg) + "' (1-255)");
        o->surveySeeds = static_cast<int>(v);
        break;
      // Takes effect as soon as it is reached: a bad option before it is still reported, and
      // whatever follows it is not looked at.
      case 'h': return SimParseHelp;
      case ':':
        // The option's own word: optind has moved past it.
        return Error(error, "option '" + std::string(argv[optind - 1]) + "' needs a value");
      // For an unknown letter optopt holds it, which matters in a group such as "-xs", where
      // optind has not yet moved past the word. For an unknown long option optopt is 0 and the
      // word itself is quoted.
      default: {
        std::string name = optopt ? std::string("-") + static_cast<char>(optopt)
                                  : std::string(argv[optind - 1]);
        return Error(error, "unknown option '" + name + "'");
      }
    }
  }
  // GNU getopt moves words that are not options to the end, so optind now stands at the first
  // stray one.
  if (optind < argc) return Error(error, "unexpected argument '" + std::string(argv[optind]) + "'");
  if (o->mode == SimNoMode)
    return Error(error,
                 "give --mission ROW, --addon FILE.mif, --startup, --replay FILE or --survey ROWS");
  // RunSimReplay takes the frame count and seed from the replay, and main picks the tables by it.
  // The two flags are tested because frames and seed have defaults and cannot show by themselves
  // whether they were given.
  if (o->mode == SimReplayMode && (o->framesGiven || o->seedGiven || !o->input.empty() || o->variant))
    return Error(error, "a replay brings its own frames, seed, input and tables: --replay takes "
                        "no --frames, --seed, --input or --variant");
  // At 30 ms a frame this is about 10 seconds of game time.
  if (o->mode == SimSurveyMode && !o->framesGiven) o->frames = 333;
  // The mode has to be tested as well as the row: in other modes mission is still -1, which would
  // pass the row test.
  if (!o->autopilot.empty() && (o->mode != SimMissionMode || o->mission >= StandardMissionCount))
    return Error(error, "--autopilot plays a briefed row: give --mission 0-" +
                            std::to_string(StandardMissionCount - 1));
  if (!o->record.empty() && o->autopilot.empty())
    return Error(error, "--record writes what the autopilot plays: give --autopilot too");
  // 9000 frames of 30 ms are 270 seconds of play. The test above leaves only mission mode here, so
  // this cannot overwrite the survey's 333.
  if (!o->autopilot.empty() && !o->framesGiven) o->frames = 9000;
  // With an empty folder the picture path would begin with "/" and point at the root of the file
  // system.
  if (o->renderEvery > 0 && o->out.empty()) return Error(error, "--render needs --out DIR");
  if (o->renderEvery == 0 && !o->out.empty()) return Error(error, "--out needs --render EVERY");
  // The two measurements must fall on different frames, the last being frame number frames. This
  // comes after the defaults are settled: "-M 300" fails against the plain 300 but passes with
  // --autopilot's 9000.
  if (o->rssFrom > 0 && o->rssFrom >= o->frames)
    return Error(error, "--rss-check needs a frame before the last (--frames)");
  return SimParseOk;
}
