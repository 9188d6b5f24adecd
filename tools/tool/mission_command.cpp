// selkhar-tool mission: compiles a mission source (<name>.mis beside its
// map's blocks.map) into the point, message and briefing files of a map
// folder and the briefing pictures.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/world/compiler/map_source.h"
#include "content/world/compiler/mission_source.h"
#include "platform/image.h"
#include "tools/tool/commands.h"
#include "tools/tool/tool_output.h"

namespace {

// Compiles a mission source against its map and either prints a summary or writes the game's
// files. MissionCommand reads the options, fills in default paths, compiles the map and then the
// mission, which needs the loaded map. Both compilers share one Diagnostics, printed by Report.
// Nothing is written until both have succeeded; after that the point and message files come first,
// and the text and pictures follow only when there is a briefing.
const char MissionUsage[] =
    "Usage: selkhar-tool mission build SOURCE OUTDIR [--map MAP] [--briefing DIR] [--png DIR]\n"
    "       selkhar-tool mission check SOURCE [--map MAP]\n"
    "\n"
    "build  compiles SOURCE (say content/world/map5/ext.mis) into OUTDIR/ext.pd1,\n"
    "       OUTDIR/ext.msg and OUTDIR/ext.txt, and its briefing pictures into DIR\n"
    "       (default OUTDIR/../briefing) as map5_ext.bmp and map5_ext_b.bmp;\n"
    "       --png DIR also writes the pictures as PNG files there, to look at\n"
    "check  compiles it and prints what it holds, writing nothing\n"
    "\n"
    "MAP is the map source the mission is played on; by default blocks.map in\n"
    "the folder of SOURCE.  Errors name the source file and line.\n"
    "Exit status: 0 done, 1 the sources have errors, 2 bad arguments.\n";

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // A bare file name gives ".", so a path built on it stays relative. "/ext.mis" gives an empty
  // string, and adding "/blocks.map" to that still names the root folder.
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  // Only the last ending is cut: "a.b.mis" gives "a.b". A name whose only dot comes first, such as
  // ".mis", is kept whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The last folder name of a path ("content/world/map5" gives "map5").
std::string LastFolder(const std::string& dir) {
  // Slashes at the end are dropped first, or "map5/" would give an empty name.
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  size_t slash = d.rfind('/');
  return slash == std::string::npos ? d : d.substr(slash + 1);
}

// Makes each leading part in turn: "a/b/c" makes a, a/b and a/b/c. The results of mkdir are
// ignored, because it also fails for folders that already exist; the stat at the end decides
// whether the whole path is a directory.
bool MakeDirectories(const std::string& dir) {
  std::string built;
  size_t at = 0;
  while (at <= dir.size()) {
    size_t slash = dir.find('/', at);
    if (slash == std::string::npos) slash = dir.size();
    built = dir.substr(0, slash);
    // The part before a leading slash is empty and is skipped.
    if (!built.empty()) mkdir(built.c_str(), 0755);
    at = slash + 1;
  }
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Prints its own error, so callers only have to return status 2.
bool Write(const std::string& path, const void* data, size_t size) {
  if (WriteWholeFile(path.c_str(), data, size)) return true;
  ToolError("mission build: cannot write %s", path.c_str());
  return false;
}

// Serves failure and success alike: after a good compile it is called just to show the warnings,
// and its result is dropped.
int Report(const Diagnostics& d) {
  for (const std::string& e : d.errors) fprintf(stderr, "%s\n", e.c_str());
  for (const std::string& w : d.warnings) fprintf(stderr, "%s\n", w.c_str());
  return d.Ok() ? 0 : 1;
}

}  // namespace

int MissionCommand(int argc, char** argv) {
  if (argc >= 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
    fputs(MissionUsage, stdout);
    return 0;
  }
  if (argc < 3) {
    fputs(MissionUsage, stderr);
    return 2;
  }
  std::string verb = argv[1], source = argv[2], outDir, mapPath, briefingDir, pngDir;
  // The options start after the source for check and after OUTDIR for build.
  int at = 3;
  if (verb == "build") {
    if (argc < 4) {
      fputs(MissionUsage, stderr);
      return 2;
    }
    outDir = argv[3];
    at = 4;
  } else if (verb != "check") {
    fputs(MissionUsage, stderr);
    return 2;
  }
  for (; at < argc; at++) {
    std::string option = argv[at];
    // Every option takes a value, so one standing last is refused. check writes nothing and
    // therefore accepts only --map. A repeated option keeps its last value.
    if (at + 1 >= argc || (option != "--map" && option != "--briefing" && option != "--png") ||
        (verb == "check" && option != "--map")) {
      fputs(MissionUsage, stderr);
      return 2;
    }
    (option == "--map" ? mapPath : option == "--briefing" ? briefingDir : pngDir) = argv[++at];
  }
  if (mapPath.empty()) mapPath = DirectoryOf(source) + "/blocks.map";
  // For check outDir is empty and this path means nothing, but check returns before it is used.
  if (briefingDir.empty()) briefingDir = outDir + "/../briefing";

  MapSource map;
  Diagnostics d;
  if (!CompileMapSource(mapPath, map, d) || !LoadMapForQueries(map, d)) return Report(d);
  MissionOutput mission;
  // Taken from the source's own folder, even when --map names a map elsewhere:
  // content/world/map5/ext.mis gives "map5_ext".
  std::string pictureBase = LastFolder(DirectoryOf(source)) + "_" + BaseName(source);
  if (!CompileMissionSource(source, map, pictureBase, mission, d)) return Report(d);
  Report(d);  // the warnings

  if (verb == "check") {
    int characters = 0;
    // The || is worked out before the +=, so each point of type 1 or 6 adds exactly one.
    for (const MissionPoint& p : mission.points) characters += p.type == 1 || p.type == 6;
    printf("%s: \"%s\", sky %d, %zu points, %d characters, %zu messages, %zu briefing lines, "
           "%zu pictures\n", source.c_str(), mission.title.c_str(), mission.sky,
           mission.points.size(), characters, mission.messages.size(), mission.briefing.size(),
           mission.pictures.size());
    return 0;
  }
  // Must come before the briefing folder is made: the default, OUTDIR/../briefing, can only be
  // resolved once OUTDIR exists.
  if (!MakeDirectories(outDir)) return ToolError("mission build: cannot make %s", outDir.c_str());
  std::string base = outDir + "/" + BaseName(source);
  std::vector<uint8_t> points = PointFileBytes(mission);
  std::string messages = MessageFileText(mission);
  // Stops at the first file that fails; a point file already written stays in place.
  if (!Write(base + ".pd1", points.data(), points.size()) ||
      !Write(base + ".msg", messages.data(), messages.size()))
    return 2;
  // Without briefing lines neither the text nor any picture is written, and the folders given with
  // --briefing and --png are not made.
  if (mission.briefing.empty()) return 0;
  std::string text = BriefingFileText(mission);
  if (!Write(base + ".txt", text.data(), text.size())) return 2;
  if (!MakeDirectories(briefingDir)) return ToolError("mission build: cannot make %s", briefingDir.c_str());
  if (!pngDir.empty() && !MakeDirectories(pngDir)) return ToolError("mission build: cannot make %s", pngDir.c_str());
  for (const PlanPicture& p : mission.pictures) {
    // Drawn once at briefing size with the mission's marks; the same pixels serve the BMP and the
    // optional PNG, so the two show the same picture.
    std::vector<uint32_t> pixels = DrawPlan(map, p, mission.marks, mission.markLevels);
    std::vector<uint8_t> bmp = BmpBytes(PlanWidth, PlanHeight, pixels);
    if (!Write(briefingDir + "/" + p.name + ".bmp", bmp.data(), bmp.size())) return 2;
    if (!pngDir.empty()) {
      std::string png = pngDir + "/" + p.name + ".png";
      if (!ImageWritePng(png.c_str(), PlanWidth, PlanHeight, pixels.data()))
        return ToolError("mission build: cannot write %s", png.c_str());
    }
  }
  return 0;
}
