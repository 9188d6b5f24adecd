// selkhar-tool bd1: block map files.  info, inside and ray answer from the
// map exactly as the game loads it; dump and build convert to and from text.
#include <cerrno>
#include <cstring>
#include <vector>

#include "render/map_buffers.h"
#include "tools/tool/bd1_text.h"
#include "tools/tool/commands.h"
#include "tools/tool/tool_output.h"
#include "world/blockmap.h"
#include "world/collision.h"

namespace {

const char Bd1Usage[] =
    "Usage: selkhar-tool bd1 info FILE\n"
    "       selkhar-tool bd1 inside FILE X Y Z\n"
    "       selkhar-tool bd1 ray FILE AX AY AZ BX BY BZ\n"
    "       selkhar-tool bd1 dump FILE\n"
    "       selkhar-tool bd1 build TEXT OUT\n"
    "\n"
    "info    the map as the game loads it, as JSON: textures, band limits and\n"
    "        masks, and every face's texture, normal, centre and shade\n"
    "inside  whether a point (world units) is inside a block, and which block\n"
    "ray     the first face a segment enters, where, and whether it is blocked\n"
    "dump    the whole file as text a map author can read and edit\n"
    "build   that text back into a block file (TEXT may be - for stdin)\n";

// Loads FILE into the game's block map (no textures, no buffers).
bool LoadForQueries(const char* command, const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    ToolError("bd1 %s: cannot read %s: %s", command, path, strerror(errno));
    return false;
  }
  // The map goes into global tables that the query functions read, so one map is held at a time.
  // The blocks must be read before the data that goes with them is prepared.
  ReadBlockBytes(bytes.data(), bytes.size());
  PrepareBlockMapData();
  memset(FaceCache, 0, sizeof FaceCache);
  return true;
}

// Stops at the first word that is no number. The values before it are already in `out`, so a
// caller must not use the array after false.
bool ParseFloats(const char* command, char** args, int count, float* out) {
  for (int i = 0; i < count; i++) {
    if (!ParseFloatArgument(args[i], &out[i])) {
      ToolError("bd1 %s: '%s' is not a number", command, args[i]);
      return false;
    }
  }
  return true;
}

void PrintVec(FILE* out, Vec3 v) {
  fputc('[', out);
  PrintJsonFloat(out, v.x);
  fputs(", ", out);
  PrintJsonFloat(out, v.y);
  fputs(", ", out);
  PrintJsonFloat(out, v.z);
  fputc(']', out);
}

// Loads the map before printing anything, so a file that cannot be read leaves stdout empty
// instead of holding half a JSON object.
int Info(const char* path) {
  if (!LoadForQueries("info", path)) return 2;
  FILE* out = stdout;
  fprintf(out, "{\"blocks\": %d, \"textures\": [", BlockCount);
  for (int t = 0; t < MapTextureCount; t++) {
    // One more than the field, for the closing zero of a name that fills it.
    char name[TextureNameSize + 1];
    TextureName(t, name);
    if (t) fputs(", ", out);
    PrintJsonString(out, name, strlen(name));
  }
  fputs("], \"bandLimitX\": ", out);
  PrintJsonFloat(out, BandLimitX);
  fputs(", \"bandLimitZ\": ", out);
  PrintJsonFloat(out, BandLimitZ);
  fputs(", \"bandMaskX\": [", out);
  for (int b = 0; b < BlockCount; b++) fprintf(out, "%s%d", b ? ", " : "", BandMaskX[b]);
  fputs("], \"bandMaskZ\": [", out);
  for (int b = 0; b < BlockCount; b++) fprintf(out, "%s%d", b ? ", " : "", BandMaskZ[b]);
  fputs("], \"faces\": [", out);
  for (int b = 0; b < BlockCount; b++) {
    for (int f = 0; f < 6; f++) {
      // The comma goes in front of every face but face 0 of block 0, which leaves none after the
      // last.
      fprintf(out, "%s\n  {\"block\": %d, \"face\": %d, \"texture\": %d, \"normal\": ",
              b || f ? "," : "", b, f, static_cast<int>(Blocks[b].texture[f]));
      PrintVec(out, FaceNormals[b][f]);
      fputs(", \"centre\": ", out);
      PrintVec(out, FaceCentres[b][f]);
      fprintf(out, ", \"shade\": %d}", FaceShade(FaceNormals[b][f]));
    }
  }
  // With no blocks the list closes on the same line, as "faces": []}.
  fputs(BlockCount ? "\n]}\n" : "]}\n", out);
  return 0;
}

// The coordinates are parsed before the map is loaded, so a mistyped number is reported without
// touching the file. args[0] is the file and args[1] to args[3] the point.
int Inside(char** args) {
  float p[3];
  if (!ParseFloats("inside", args + 1, 3, p)) return 2;
  if (!LoadForQueries("inside", args[0])) return 2;
  int face = 0;
  int inside = PointInBlocks(p[0], p[1], p[2]);
  // A lookup separate from PointInBlocks, needed for the block's number. The call also wants a
  // place for a face, which is not printed.
  int block = FindBlockAt(p[0], p[1], p[2], 0, &face);
  printf("{\"inside\": %d, \"block\": %d}\n", inside, block);
  return 0;
}

int Ray(char** args) {
  float p[6];
  if (!ParseFloats("ray", args + 1, 6, p)) return 2;
  if (!LoadForQueries("ray", args[0])) return 2;
  Vec3 a{p[0], p[1], p[2]}, b{p[3], p[4], p[5]};
  Vec3 hit{0.0f, 0.0f, 0.0f};
  int face = RayFirstFace(a, b, &hit);
  int blocked = SegmentBlocked(a, b);
  printf("{\"face\": %d", face);
  // A negative face means that the segment enters none, and then there is no hit point to print.
  // `blocked` comes from its own test and is printed either way.
  if (face >= 0) {
    fputs(", \"hit\": ", stdout);
    PrintVec(stdout, hit);
  }
  printf(", \"blocked\": %d}\n", blocked);
  return 0;
}

struct Bd1Subcommand {
  const char* name;
  // The exact number of words after the subcommand, the file included: ray takes 7, one file and
  // two points of three numbers.
  int arguments;
};

const Bd1Subcommand Subcommands[] = {
    {"info", 1}, {"inside", 4}, {"ray", 7}, {"dump", 1}, {"build", 2},
};

}  // namespace

int Bd1Command(int argc, char** argv) {
  if (argc >= 2 && (!strcmp(argv[1], "-h") || !strcmp(argv[1], "--help"))) {
    fputs(Bd1Usage, stdout);
    return 0;
  }
  if (argc < 2) return ToolError("bd1: missing subcommand (info, inside, ray, dump, build)");
  const char* name = argv[1];
  char** args = argv + 2;
  int count = argc - 2;
  for (const Bd1Subcommand& s : Subcommands) {
    if (strcmp(name, s.name)) continue;
    // Checked before any handler runs, because the handlers index `args` without looking at the
    // count.
    if (count != s.arguments) {
      return ToolError("bd1 %s: expected %d argument%s, got %d (see selkhar-tool bd1 --help)",
                       name, s.arguments, s.arguments == 1 ? "" : "s", count);
    }
    if (!strcmp(name, "info")) return Info(args[0]);
    if (!strcmp(name, "inside")) return Inside(args);
    if (!strcmp(name, "ray")) return Ray(args);
    if (!strcmp(name, "dump")) return DumpBlockText(args[0]);
    // What is left once the other names are ruled out is build. A new row in Subcommands needs its
    // own test above this line, or it would run as a build and read args[1].
    return BuildBlockText(args[0], args[1]);
  }
  return ToolError("bd1: unknown subcommand '%s' (info, inside, ray, dump, build)", name);
}
