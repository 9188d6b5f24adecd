// Subcommands not written yet.  Whoever writes one deletes its line here and
// defines it in a file of its own.
#include <cstdio>

#include "tools/tool/commands.h"

namespace {
int NotYet(const char* name) {
  fprintf(stderr, "selkhar-tool: %s is not available yet\n", name);
  return 2;
}
}  // namespace

