// selkhar-tool pd1: point files, as text a mission author can read and edit.
#include <cstdio>
#include <cstring>

#include "tools/tool/commands.h"
#include "tools/tool/pd1_text.h"
#include "tools/tool/tool_output.h"

namespace {

const char Pd1Usage[] =
    "Usage: selkhar-tool pd1 dump FILE\n"
    "       selkhar-tool pd1 build TEXT OUT\n"
    "\n"
    "dump   the whole point file as text, one line per point, with a note on\n"
    "       what each point does and which points it names\n"
    "build  that text back into a point file (TEXT may be - for stdin); a dump\n"
    "       built again gives the identical bytes\n";

}  // namespace

// argv[0] is the command's own name, "pd1", so the subcommand is argv[1] and its arguments start
// at argv[2]. For "pd1 build a.txt b.pd1" argc is 4 and `count` is 2.
int Pd1Command(int argc, char** argv) {
  if (argc >= 2 && (!strcmp(argv[1], "-h") || !strcmp(argv[1], "--help"))) {
    fputs(Pd1Usage, stdout);
    return 0;
  }
  if (argc < 2) return ToolError("pd1: missing subcommand (dump, build)");
  const char* name = argv[1];
  int count = argc - 2;
  if (!strcmp(name, "dump")) {
    // The exact count is checked before argv[2] is read, and surplus arguments are refused rather
    // than ignored.
    if (count != 1) return ToolError("pd1 dump: expected 1 argument, got %d (see selkhar-tool pd1 --help)", count);
    return DumpPointText(argv[2]);
  }
  if (!strcmp(name, "build")) {
    if (count != 2) return ToolError("pd1 build: expected 2 arguments, got %d (see selkhar-tool pd1 --help)", count);
    return BuildPointText(argv[2], argv[3]);
  }
  // Reached only when no subcommand matched, as each branch above returns.
  return ToolError("pd1: unknown subcommand '%s' (dump, build)", name);
}
