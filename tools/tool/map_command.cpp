// selkhar-tool map: compiles a map source (blocks.map) into the block file
// the game reads, checks it, and draws its overhead plan.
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

// Runs one of three verbs on a map source and turns the outcome into an exit status. Each verb
// first calls Compile, which fills a MapSource and collects errors in Diagnostics; on failure
// Report prints them and its result ends the command. After that, build writes the block file,
// check prints counts, and plan draws pixels and saves them in the format the output name asks
// for.
const char MapUsage[] =
    "Usage: selkhar-tool map build SOURCE OUT.bd1\n"
    "       selkhar-tool map check SOURCE\n"
    "       selkhar-tool map plan SOURCE OUT.png|OUT.bmp [CUT [SIZE]]\n"
    "\n"
    "build  compiles a map source into a block file (temp.bd1 in a map folder)\n"
    "check  compiles it and prints its blocks and textures, writing nothing\n"
    "plan   draws the map from above, cut at CUT (default: the map's plan cut),\n"
    "       SIZE times as large as a briefing picture (default 1)\n"
    "\n"
    "Errors name the source file and line.  The textures a map names come from\n"
    "textures.txt in the source's folder or the folders above it.\n"
    "Exit status: 0 done, 1 the source has errors, 2 bad arguments.\n";

// The result becomes the exit status, so a failed compile has to leave d not Ok, or the command
// would end with 0.
int Report(const Diagnostics& d) {
  for (const std::string& e : d.errors) fprintf(stderr, "%s\n", e.c_str());
  return d.Ok() ? 0 : 1;
}

// Compiles and checks the source the way the game will see it.
bool Compile(const char* path, MapSource& map, Diagnostics& d) {
  // The second step runs only on a map that compiled, and both steps add to the same diagnostics.
  return CompileMapSource(path, map, d) && LoadMapForQueries(map, d);
}

bool EndsWith(const std::string& s, const char* tail) {
  // The length is compared first, as s.size() - n would wrap round for a short name. Case counts:
  // "A.PNG" does not end with ".png".
  size_t n = strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

int MapCommand(int argc, char** argv) {
  // Help is tested before the argument count, so "--help" works without a source and goes to
  // standard output with status 0.
  if (argc >= 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
    fputs(MapUsage, stdout);
    return 0;
  }
  if (argc < 3) {
    fputs(MapUsage, stderr);
    return 2;
  }
  std::string verb = argv[1];
  MapSource map;
  Diagnostics d;
  // Each verb also checks its number of arguments; a wrong number matches no branch and ends at
  // the usage text below.
  if (verb == "build" && argc == 4) {
    if (!Compile(argv[2], map, d)) return Report(d);
    std::vector<uint8_t> bytes = MapBlockFile(map);
    if (!WriteWholeFile(argv[3], bytes.data(), bytes.size()))
      return ToolError("map build: cannot write %s", argv[3]);
    return 0;
  }
  if (verb == "check" && argc == 3) {
    if (!Compile(argv[2], map, d)) return Report(d);
    printf("%s: %zu blocks of %d, %zu textures\n", argv[2], map.blocks.size(), MapMaxBlocks,
           map.textures.size());
    for (size_t t = 0; t < map.textures.size(); t++) {
      // Counts the block faces that name this texture by its index, so a texture listed but not
      // used shows 0 faces.
      int faces = 0;
      for (const MapBlock& b : map.blocks)
        for (int f : b.texture) faces += f == static_cast<int>(t);
      printf("  texture %zu %-12s %-30s %d faces\n", t, map.textures[t].name.c_str(),
             map.textures[t].file.c_str(), faces);
    }
    return 0;
  }
  if (verb == "plan" && argc >= 4 && argc <= 6) {
    if (!Compile(argv[2], map, d)) return Report(d);
    PlanPicture picture;
    picture.cut = map.planCut;
    if (argc == 5) {
      float cut;
      if (!ParseFloatArgument(argv[4], &cut)) return ToolError("map plan: '%s' is not a height", argv[4]);
      picture.cut = cut;
    }
    int size = 1;
    if (argc == 6 && (sscanf(argv[5], "%d", &size) != 1 || size < 1 || size > 8))
      return ToolError("map plan: SIZE is a whole number 1..8, not '%s'", argv[5]);
    // Both sides grow with SIZE, so size 2 draws four times the pixels of size 1, and size 8 draws
    // 64 times as many.
    int w = PlanWidth * size, h = PlanHeight * size;
    // The two empty lists are the marks and mark levels, which belong to a mission; a map alone
    // has none.
    std::vector<uint32_t> pixels = DrawPlan(map, picture, {}, {}, w, h);
    std::string out = argv[3];
    // Only ".png" selects PNG; a name with any other ending is written as BMP.
    if (EndsWith(out, ".png")) {
      if (!ImageWritePng(out.c_str(), w, h, pixels.data()))
        return ToolError("map plan: cannot write %s", out.c_str());
      return 0;
    }
    std::vector<uint8_t> bmp = BmpBytes(w, h, pixels);
    if (!WriteWholeFile(out.c_str(), bmp.data(), bmp.size()))
      return ToolError("map plan: cannot write %s", out.c_str());
    return 0;
  }
  fputs(MapUsage, stderr);
  return 2;
}
