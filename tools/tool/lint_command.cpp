// selkhar-tool lint PATH...: checks a game folder (every catalogue mission
// and add-on), its data folder, one map folder, one point file or one add-on
// mission information file.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/mission_catalogue.h"
#include "platform/os.h"
#include "tools/tool/commands.h"
#include "tools/tool/lint.h"
#include "tools/tool/tool_output.h"

namespace fs = std::filesystem;

namespace {

const char LintUsage[] =
    "Usage: selkhar-tool lint PATH...\n"
    "\n"
    "Checks missions as the game loads them and prints one line per finding:\n"
    "references that name no point, numbers outside their tables, script\n"
    "chains that can never finish, missing or cut-short files.  PATH is\n"
    "  the game folder (or its data folder): every catalogue mission and every\n"
    "      add-on mission in its addon folder;\n"
    "  a map folder such as data/map5: the catalogue missions played there, or\n"
    "      every point file in it;\n"
    "  a point file (.pd1) with the block map, messages and briefing beside it;\n"
    "  an add-on mission file (.mif) with everything it names.\n"
    "The game's own paths (./data/..., .\\addon\\...) are read from the game\n"
    "folder: the folder that holds data/ (or addon/).\n"
    "Exit status: 0 clean, 1 when there are findings, 2 when a PATH is unusable.\n";

// Only `s` is lowered, so `suffix` must be given in lower case. The cast is needed because tolower
// is undefined for negative char values.
bool EndsWithNoCase(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; i++)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

bool SameNameNoCase(const fs::path& p, const char* name) {
  std::string s = p.filename().string();
  // Equal length and a matching end together mean that the whole name matches.
  return s.size() == std::strlen(name) && EndsWithNoCase(s, name);
}

// The game folder above a path: the nearest folder that holds "data", or the
// folder above a "data" or "addon" folder on the way up.
fs::path GameRootOf(const fs::path& start) {
  for (fs::path p = start; !p.empty(); p = p.parent_path()) {
    // Tested before looking inside the folder, so a start within data or addon leads to the folder
    // above it: /g/data/map5 climbs to /g/data and gives /g.
    if (SameNameNoCase(p, "data") || SameNameNoCase(p, "addon")) return p.parent_path();
    std::error_code ec;
    // The error code makes a folder that cannot be looked into count as a no instead of throwing.
    if (fs::is_directory(p / "data", ec)) return p;
    // The top folder is its own parent, so without this the climb would not end.
    if (p == p.parent_path()) break;
  }
  // With no game folder on the way up, the start itself serves as one.
  return start;
}

// The path relative to the game folder, as the game would write it.
std::string GamePath(const fs::path& root, const fs::path& file) {
  // With root /g, the file /g/data/map5/a.pd1 becomes ./data/map5/a.pd1. LintCommand has made
  // `root` the working directory, so the result can be opened as it is.
  return "./" + fs::relative(file, root).generic_string();
}

void LintAddonFolder(Lint& lint) {
  OsDirSearch* search = OsFindFirst("addon", ".mif");
  // An addon folder that cannot be searched is no finding; the game folder may have none.
  if (!search) return;
  std::vector<std::string> names;
  char name[1024];
  while (OsFindNext(search, name, sizeof name)) names.emplace_back(name);
  OsFindClose(search);
  // Sorted so that the findings come out in the same order whatever order the folder is read in.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    if (OsIsDirectory(("./addon/" + n).c_str())) continue;
    LintMissionInfo(lint, "./addon/" + n);
  }
}

void LintGameFolder(Lint& lint) {
  for (int row = 0; row < MissionCount; row++) LintCatalogueRow(lint, row);
  LintAddonFolder(lint);
}

// Several catalogue rows may play in one folder, so all rows are tried and each match is checked
// as a mission. Only when none matches are the point files taken one by one.
void LintMapFolder(Lint& lint, const fs::path& root, const fs::path& folder) {
  std::string dir = GamePath(root, folder) + "/";
  bool any = false;
  for (int row = 0; row < MissionCount; row++) {
    char resolved[4096], mine[4096];
    OsResolvePath(MissionCatalogue[row].mapDir, resolved, sizeof resolved);
    OsResolvePath(dir.c_str(), mine, sizeof mine);
    std::error_code ec;
    // Compares the folders themselves and not their spelling. A catalogue folder that does not
    // exist sets the error code and counts as no match.
    if (fs::equivalent(resolved, mine, ec)) {
      LintCatalogueRow(lint, row);
      any = true;
    }
  }
  if (any) return;
  // Not a catalogue folder: every point file, with the block map beside it.
  std::vector<std::string> points;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && EndsWithNoCase(e.path().filename().string(), ".pd1"))
      points.push_back(e.path().filename().string());
  std::sort(points.begin(), points.end());
  if (points.empty()) lint.Report(dir, "no point files here");
  PointFileContext context;
  // LintBlockFile would report a missing file, but outside the catalogue a folder without temp.bd1
  // is no finding, so the file is looked for first. The map stays in the tables for all the point
  // files below.
  context.haveBlocks = lint.FileExists(dir + "temp.bd1") && LintBlockFile(lint, dir, "temp.bd1");
  for (const std::string& p : points) LintPointFile(lint, dir, p, context);
}

void LintOnePointFile(Lint& lint, const fs::path& root, const fs::path& file) {
  std::string dir = GamePath(root, file.parent_path()) + "/";
  std::string name = file.filename().string();
  // A catalogue mission's file is checked as that mission.
  for (int row = 0; row < MissionCount; row++) {
    std::string rowFile = std::string(MissionCatalogue[row].mapDir) + MissionCatalogue[row].pointName + ".pd1";
    char resolved[4096];
    std::error_code ec;
    if (OsResolvePath(rowFile.c_str(), resolved, sizeof resolved) && fs::equivalent(resolved, file, ec)) {
      // This also checks the block map and whatever else belongs to that mission, so the first
      // matching row is enough.
      LintCatalogueRow(lint, row);
      return;
    }
  }
  PointFileContext context;
  context.haveBlocks = lint.FileExists(dir + "temp.bd1") && LintBlockFile(lint, dir, "temp.bd1");
  LintPointFile(lint, dir, name, context);
}

}  // namespace

// Text beyond 1023 characters is cut. The finished line, path included, is what decides on
// repeats, and `findings` counts the lines printed, not the calls.
void Lint::Report(const std::string& file, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // A name read from a damaged file may hold line ends, which would split one finding over several
  // lines.
  for (char* p = text; *p; p++)
    if (*p == '\n' || *p == '\r') *p = ' ';
  std::string line = Show(file) + ": " + text;
  if (!printed.insert(line).second) return;
  std::printf("%s\n", line.c_str());
  findings++;
}

// Takes the path from the game folder, the working directory at this time, to the one lint started
// in. Started in /w with the game in /w/game, ./data/a.bmp is shown as game/data/a.bmp. If no
// relative path can be made, the absolute one is shown.
std::string Lint::Show(const std::string& gamePath) const {
  char resolved[4096];
  OsResolvePath(gamePath.c_str(), resolved, sizeof resolved);
  std::error_code ec;
  fs::path absolute = fs::absolute(resolved, ec);
  fs::path shown = fs::relative(absolute, startDirectory, ec);
  if (ec || shown.empty()) return absolute.lexically_normal().string();
  std::string s = shown.string();
  return s;
}

bool Lint::FileExists(const std::string& gamePath) const {
  // Folders are ruled out first, since on some systems fopen can open one for reading.
  if (gamePath.empty() || OsIsDirectory(gamePath.c_str())) return false;
  FILE* f = OsOpenFile(gamePath.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

int LintCommand(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help"))) {
    std::fputs(LintUsage, stdout);
    return 0;
  }
  if (argc < 2) return ToolError("lint: expected at least one PATH (see selkhar-tool lint --help)");
  Lint lint;
  std::error_code ec;
  lint.startDirectory = fs::current_path(ec).string();
  int status = 0;
  for (int i = 1; i < argc; i++) {
    // Made absolute while the working directory is still the one lint started in; the end of each
    // round goes back there for the next argument.
    fs::path target = fs::absolute(argv[i], ec).lexically_normal();
    // A closing slash leaves an empty file name, which would match none of the names tested below:
    // data/map5/ becomes data/map5.
    if (!target.has_filename()) target = target.parent_path();
    if (!fs::exists(target, ec)) {
      ToolError("lint: %s does not exist", argv[i]);
      status = 2;
      continue;
    }
    bool folder = fs::is_directory(target, ec);
    fs::path root = GameRootOf(folder ? target : target.parent_path());
    fs::current_path(root, ec);
    if (ec) {
      ToolError("lint: cannot enter %s: %s", root.c_str(), ec.message().c_str());
      status = 2;
      // Nothing has to be undone here, as the working directory did not change.
      continue;
    }
    std::string name = target.filename().string();
    // The root is tested before the map folder case, which would otherwise take a game folder for
    // a folder of point files.
    if (folder && (target == root || SameNameNoCase(target, "data"))) {
      LintGameFolder(lint);
    } else if (folder && SameNameNoCase(target, "addon")) {
      LintAddonFolder(lint);
    } else if (folder) {
      LintMapFolder(lint, root, target);
    } else if (EndsWithNoCase(name, ".mif")) {
      if (!SameNameNoCase(target.parent_path(), "addon"))
        lint.Report(GamePath(root, target), "not in an addon folder: the game does not list it");
      LintMissionInfo(lint, GamePath(root, target));
    } else if (EndsWithNoCase(name, ".pd1")) {
      LintOnePointFile(lint, root, target);
    } else {
      ToolError("lint: %s is not a game folder, map folder, .pd1 or .mif file", argv[i]);
      status = 2;
    }
    fs::current_path(lint.startDirectory, ec);
  }
  // An unusable PATH outranks findings: with both, the findings are still printed but the status
  // is 2.
  if (status) return status;
  return lint.findings ? 1 : 0;
}
