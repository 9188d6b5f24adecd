/*
 * Runs shell commands for the process tests and collects their exit status and output, along with
 * the scratch folders, paths and file contents those tests compare.
 */
#include "program/run_helpers.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

RunResult RunIn(const std::string& dir, const std::string& command) {
  // The staged programs report Mesa's unloaded drivers as leaks at exit in a
  // sanitizer build; the leak check belongs to the fuzzers.
  std::string line = "export ASAN_OPTIONS=detect_leaks=0; cd '" + dir + "' && " + command + " 2>&1";
  // The -1 stays if the shell cannot be started, which no exit status can equal.
  RunResult r{-1, ""};
  FILE* p = popen(line.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  if (WIFEXITED(status))
    r.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    r.status = 128 + WTERMSIG(status);
  return r;
}

std::string ScratchDir() {
  // A writable array, since mkdtemp fills in the name in place.
  char path[] = "/tmp/selkhar-test-XXXXXX";
  return mkdtemp(path) ? path : "/tmp";
}

std::string GameDir() {
  std::string dir = ScratchDir();
  RunIn(dir, "mkdir data");
  return dir;
}

std::string PlayerConfigDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  return std::string(xdg ? xdg : "") + "/selkhar";
}

std::string Stage(const std::string& file) { return std::string(SELKHAR_STAGE) + "/" + file; }

// A file that cannot be opened reads as "", the same as an empty one; tests use this to check that
// nothing was written.
std::string ReadAll(const std::string& path) {
  std::string out;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return out;
}
