// selkhar-tool: inspects and converts the game's data files for map and
// mission authors.  `selkhar-tool COMMAND ...`; each command is one row below.
#include <cstdio>
#include <cstring>

#include "tools/tool/commands.h"

namespace {

// `run` gets its arguments from the command's own name on, and its result becomes the exit status.
struct ToolCommand {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* summary;
};

// Both the lookup in main and the help text read this table, so a new row is all either needs.
const ToolCommand Commands[] = {
    {"bd1", Bd1Command, "block map files: info, inside, ray, dump, build"},
    {"pd1", Pd1Command, "point files"},
    {"lint", LintCommand, "check missions and add-ons"},
    {"preview", PreviewCommand, "draw every model and texture to PNG"},
    {"map", MapCommand, "map sources: build, check, plan"},
    {"mission", MissionCommand, "mission sources: build, check"},
};

// Help that was asked for goes to stdout; the same text goes to stderr when the command is
// missing.
void Usage(FILE* out) {
  fprintf(out, "Usage: selkhar-tool COMMAND [ARGUMENT]...\n\nCommands:\n");
  for (const ToolCommand& c : Commands) fprintf(out, "  %-9s %s\n", c.name, c.summary);
  fprintf(out, "\n`selkhar-tool COMMAND --help` describes a command.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Usage(stderr);
    return 2;
  }
  if (!strcmp(argv[1], "-h") || !strcmp(argv[1], "--help") || !strcmp(argv[1], "help")) {
    Usage(stdout);
    return 0;
  }
  for (const ToolCommand& c : Commands) {
    // "selkhar-tool pd1 dump FILE" has argc 4; the command sees argc 3 with "pd1" as argv[0].
    if (!strcmp(argv[1], c.name)) return c.run(argc - 1, argv + 1);
  }
  fprintf(stderr, "selkhar-tool: unknown command '%s' (try selkhar-tool --help)\n", argv[1]);
  return 2;
}
