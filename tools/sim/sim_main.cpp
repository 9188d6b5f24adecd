// selkhar-sim: runs the real game with no window for a number of frames and
// prints what the tables hold at the end as one JSON object.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/replay_file.h"
#include "data/table_variant.h"
#include "platform/os.h"
#include "tools/sim/input_script.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_run.h"
#include "tools/sim/autopilot.h"
#include "tools/sim/survey.h"
#include "world/addons.h"

#ifndef SELKHAR_SIM_VARIANT
#define SELKHAR_SIM_VARIANT 0
#endif

// In the sanitizer build: fontconfig keeps its configuration for the life
// of the process, which is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

int BadArguments(const std::string& message) {
  std::fprintf(stderr, "selkhar-sim: %s\nTry 'selkhar-sim --help'.\n", message.c_str());
  return SimBadArguments;
}

std::string ExecutableDir() {
  char dir[OsPathSize];
  return OsExecutableDir(dir, sizeof dir) ? dir : ".";
}

// The data tree beside the sim (a staged tree), else an installed game's.
std::string DefaultRoot() {
  std::string dir = ExecutableDir();
  struct stat st;
  if (stat((dir + "/data").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dir;
  char install[OsPathSize];
  return OsInstallDataDir(dir.c_str(), install, sizeof install) ? install : dir;
}

// A path given on the command line, made independent of the working
// directory (the run moves into the data tree).
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

bool MakeDirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); i++) {
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The add-on list holds paths of at most 63 characters: the shorter of the
// file's absolute path and its path inside the data tree.
bool AddonListPath(const std::string& file, const std::string& root, std::string* out) {
  char real[PATH_MAX], realRoot[PATH_MAX];
  if (!realpath(file.c_str(), real)) return false;
  std::string best = real;
  if (realpath(root.c_str(), realRoot)) {
    std::string r = std::string(realRoot) + "/";
    if (best.compare(0, r.size(), r) == 0) {
      std::string inside = "./" + best.substr(r.size());
      if (inside.size() < best.size()) best = inside;
    }
  }
  *out = best;
  return true;
}

// The variant tables are a build of their own: hand the run to it (or, for
// a replay of the normal tables given to the variant build, back).
int RunVariant(char** argv, bool alt = true) {
  std::string twin = ExecutableDir() + (alt ? "/selkhar-sim-alt" : "/selkhar-sim");
  if (access(twin.c_str(), X_OK) != 0)
    return BadArguments(std::string(alt ? "--variant" : "the normal tables") + " needs " +
                        twin.substr(twin.rfind('/') + 1) + " beside this tool (" + twin + ")");
  execv(twin.c_str(), argv);
  return BadArguments("cannot run " + twin + ": " + std::strerror(errno));
}

// A replay the run cannot use: one line naming the file and the line.
int BadReplay(const std::string& message) {
  std::fprintf(stderr, "selkhar-sim: %s\n", message.c_str());
  return SimBadArguments;
}

}  // namespace

// Whether this is an AddressSanitizer build, as either compiler tells it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIM_CLANG_ASAN 1
#endif
#endif
#ifndef SIM_CLANG_ASAN
#define SIM_CLANG_ASAN 0
#endif

int main(int argc, char** argv) {
  SimOptions o;
  std::string error;
  switch (ParseSimOptions(argc, argv, &o, &error)) {
    case SimParseHelp: std::fputs(SimUsage, stdout); return SimDone;
    case SimParseError: return BadArguments(error);
    case SimParseOk: break;
  }
  if (o.variant && !SELKHAR_SIM_VARIANT) return RunVariant(argv);
  Replay replay;
  if (o.mode == SimReplayMode) {
    if (!ReadReplayFile(o.replay, &replay, &error)) return BadReplay(error);
    if (replay.variant != TableVariant) return RunVariant(argv, replay.variant != 0);
  }

  std::string root = o.root.empty() ? DefaultRoot() : Absolute(o.root);
  struct stat st;
  if (stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return BadArguments("no data tree at '" + root + "'");
  std::vector<InputEvent> events;
  if (!o.input.empty() && !ReadInputScript(o.input, &events, &error)) return BadArguments(error);
  std::string out = Absolute(o.out);
  const std::string route = o.autopilot == "auto" ? "" : Absolute(o.autopilot);
  const std::string record = Absolute(o.record);
  if (!out.empty() && !MakeDirs(out)) return BadArguments("cannot make the folder '" + out + "'");
  if (o.mode == SimAddonMode) {
    std::string file = Absolute(o.addon);
    FILE* f = OsOpenFile(file.c_str(), "r");
    if (!f) return BadArguments("cannot open the add-on file '" + o.addon + "'");
    std::fclose(f);
    if (!AddonListPath(file, root, &o.addon) ||
        o.addon.size() >= static_cast<size_t>(AddonFilePathSize))
      return BadArguments("the add-on file's path is longer than the game's add-on list holds (" +
                          std::to_string(AddonFilePathSize - 1) + " characters): '" + file + "'");
  }
  if (chdir(root.c_str()) != 0)
    return BadArguments("cannot enter the data tree '" + root + "'");
  // A replay's add-on lies in the data tree, as in the game's folder.
  if (o.mode == SimReplayMode && replay.mission < 0) {
    FILE* f = OsOpenFile(replay.addon.c_str(), "r");
    if (!f)
      return BadReplay(o.replay + ":" + std::to_string(replay.addonLine) + ": no add-on file '" +
                       replay.addon + "' in " + root);
    std::fclose(f);
    if (replay.addon.size() >= static_cast<size_t>(AddonFilePathSize))
      return BadReplay(o.replay + ":" + std::to_string(replay.addonLine) +
                       ": the add-on file's path is longer than the add-on list holds (" +
                       std::to_string(AddonFilePathSize - 1) + " characters)");
  }
  // Nothing is heard; a machine without a sound card must not matter.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!o.autopilot.empty()) {
    AutopilotOptions a;
    a.mission = o.mission;
    a.seed = o.seed;
    a.maxFrames = o.frames;
    a.route = route;
    a.record = record;
    a.verbose = std::getenv("SELKHAR_AUTOPILOT_VERBOSE") != nullptr;
    return RunAutopilot(a);
  }
  if (o.mode == SimSurveyMode) {
    SurveyOptions survey;
    survey.firstRow = o.surveyFirst;
    survey.lastRow = o.surveyLast;
    survey.seeds = o.surveySeeds;
    survey.frames = o.frames;
    return RunSurvey(survey);
  }
  if (o.mode == SimFacingMode) return RunFacing(o.surveyFirst, o.surveyLast);
  if (o.mode == SimPlaceMode || o.mode == SimDefenceMode)
    return RunPlacement(o.surveyFirst, o.surveyLast, o.mode == SimDefenceMode);
  int status = o.mode == SimReplayMode ? RunSimReplay(o, replay, out) : RunSim(o, events, out);
#if defined(__SANITIZE_ADDRESS__) || SIM_CLANG_ASAN
  // Mesa unloads its drivers before the leak report runs, so what they keep
  // reads as leaks of unknown modules: after drawing on the GL device the
  // sanitizer build ends without that report.
  if (o.renderEvery > 0) {
    std::fflush(nullptr);
    _exit(status);
  }
#endif
  return status;
}
