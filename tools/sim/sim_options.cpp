#include "tools/sim/sim_options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>

#include "data/mission_catalogue.h"

const char SimUsage[] =
    "Usage: selkhar-sim [--root DIR] --mission ROW [OPTION]...\n"
    "       selkhar-sim [--root DIR] --addon FILE.mif [OPTION]...\n"
    "       selkhar-sim [--root DIR] --startup [OPTION]...\n"
    "Run Selkhar's real frame loop with no window and print a JSON summary.\n"
    "\n"
    "  -r, --root DIR       data tree to run in (default: the folder holding\n"
    "                       selkhar-sim, the staged tree, else an installed\n"
    "                       game's share/selkhar)\n"
    "  -m, --mission ROW    catalogue row 0-64: rows 0-57 are briefed and played,\n"
    "                       rows 58-64 run as demos with no player\n"
    "  -a, --addon FILE     brief and play the add-on mission FILE (.mif)\n"
    "  -s, --startup        run the start-up and then the frames from the opening\n"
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
    "  -A, --sound          play through the sound library (libtonebox.so) at\n"
    "                       30 ms a frame of real time; with SDL_AUDIODRIVER=disk\n"
    "                       and SDL_DISKAUDIOFILE the mix is recorded to a file\n"
    "  -h, --help           show this help\n"
    "\n"
    "The summary's \"mission\" is the row loaded: 64 for --startup, -1 for an add-on.\n"
    "The same arguments always print the same summary, but for \"timing\".\n"
    "Exit status: 0 done, 1 the game stopped with an error message, 2 bad arguments.\n";

bool ParseSimNumber(const char* text, long long low, long long high, long long* out) {
  if (!text || !*text) return false;
  for (const char* p = text; *p; p++)
    if ((*p < '0' || *p > '9') && !(p == text && (*p == '-' || *p == '+'))) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || end == text || v < low || v > high) return false;
  *out = v;
  return true;
}

namespace {

constexpr int MaxFrames = 100000000;

SimParse Error(std::string* error, const std::string& message) {
  *error = message;
  return SimParseError;
}

bool SetMode(SimOptions* o, SimMode mode) {
  if (o->mode != SimNoMode && o->mode != mode) return false;
  o->mode = mode;
  return true;
}

}  // namespace

SimParse ParseSimOptions(int argc, char** argv, SimOptions* o, std::string* error) {
  static const option kOptions[] = {
      {"root", required_argument, nullptr, 'r'},   {"mission", required_argument, nullptr, 'm'},
      {"addon", required_argument, nullptr, 'a'},  {"startup", no_argument, nullptr, 's'},
      {"frames", required_argument, nullptr, 'n'}, {"seed", required_argument, nullptr, 'S'},
      {"input", required_argument, nullptr, 'i'},  {"render", required_argument, nullptr, 'R'},
      {"out", required_argument, nullptr, 'o'},    {"variant", no_argument, nullptr, 'V'},
      {"sound", no_argument, nullptr, 'A'},        {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0},
  };
  *o = SimOptions{};
  opterr = 0;  // our own messages
  optind = 1;
  int c;
  long long v = 0;
  const std::string modeClash = "give only one of --mission, --addon and --startup";
  while ((c = getopt_long(argc, argv, ":r:m:a:sn:S:i:R:o:VAh", kOptions, nullptr)) != -1) {
    switch (c) {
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
      case 'n':
        if (!ParseSimNumber(optarg, 0, MaxFrames, &v))
          return Error(error, "bad frame count '" + std::string(optarg) + "' (0-" +
                                  std::to_string(MaxFrames) + ")");
        o->frames = static_cast<int>(v);
        break;
      case 'S':
        if (!ParseSimNumber(optarg, 0, 4294967295LL, &v))
          return Error(error, "bad seed '" + std::string(optarg) + "' (0-4294967295)");
        o->seed = static_cast<uint32_t>(v);
        break;
      case 'i':
        if (!*optarg) return Error(error, "--input needs a file name");
        o->input = optarg;
        break;
      case 'R':
        if (!ParseSimNumber(optarg, 1, MaxFrames, &v))
          return Error(error, "bad --render interval '" + std::string(optarg) + "' (1 or more)");
        o->renderEvery = static_cast<int>(v);
        break;
      case 'o':
        if (!*optarg) return Error(error, "--out needs a folder name");
        o->out = optarg;
        break;
      case 'V': o->variant = true; break;
      case 'A': o->sound = true; break;
      case 'h': return SimParseHelp;
      case ':':
        // The option's own word: optind has moved past it.
        return Error(error, "option '" + std::string(argv[optind - 1]) + "' needs a value");
      default: {
        std::string name = optopt ? std::string("-") + static_cast<char>(optopt)
                                  : std::string(argv[optind - 1]);
        return Error(error, "unknown option '" + name + "'");
      }
    }
  }
  if (optind < argc) return Error(error, "unexpected argument '" + std::string(argv[optind]) + "'");
  if (o->mode == SimNoMode) return Error(error, "give --mission ROW, --addon FILE.mif or --startup");
  if (o->renderEvery > 0 && o->out.empty()) return Error(error, "--render needs --out DIR");
  if (o->renderEvery == 0 && !o->out.empty()) return Error(error, "--out needs --render EVERY");
  return SimParseOk;
}
