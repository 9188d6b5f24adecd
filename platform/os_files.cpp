// Files for the game's Windows-style relative paths, and directory search.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "platform/os.h"
#include "platform/os_regular_file.h"

namespace {

// stat follows symbolic links, so a dangling link counts as absent, as does a path that may not be
// searched.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Finds `name` in `dir` ignoring letter case; empty when absent.
std::string FindNoCase(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    // The first match in readdir order wins, so with both "Map.dat" and "MAP.DAT" present the file
    // system decides.
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

// Resolves `p` (slashes only) as OsResolvePath does, against the working
// directory.
bool Resolve(std::string& p) {
  bool ok = true;
  // An exact spelling wins and costs a single stat; only a miss pays for the walk, where
  // "data/MAPS/a.map" can become "Data/maps/a.map".
  if (!Exists(p)) {
    // Walk the components, matching each one without regard to case.
    std::string built;
    size_t pos = 0;
    if (!p.empty() && p[0] == '/') {
      built = "/";
      pos = 1;
    }
    // After the last component pos is size + 1, which ends the loop: "a/b" (size 3) starts
    // components at 0 and 2, then stops at 4.
    while (pos <= p.size()) {
      size_t next = p.find('/', pos);
      if (next == std::string::npos) next = p.size();
      std::string comp = p.substr(pos, next - pos);
      pos = next + 1;
      if (comp.empty() || comp == ".") {
        if (comp == "." && built.empty()) built = "./";
        continue;
      }
      std::string dir = built.empty() ? "." : built;
      std::string candidate = built + comp;
      // ".." is taken as it stands, and a folder is scanned only for a component whose exact name
      // is missing.
      if (comp != ".." && !Exists(candidate)) {
        std::string match = FindNoCase(dir, comp);
        if (match.empty()) {
          ok = false;
          break;
        }
        candidate = built + match;
      }
      built = candidate;
      if (pos <= p.size()) built += "/";
    }
    // On failure p keeps its original spelling, which OsResolvePath then hands back to its caller.
    if (ok) p = built;
  }
  return ok;
}

}  // namespace

bool OsResolvePath(const char* path, char* out, int outSize) {
  std::string p(path ? path : "");
  for (char& c : p)
    if (c == '\\') c = '/';
  std::string asked = p;
  bool ok = Resolve(p);
  // A relative path the game's folder does not hold may be in the player's.
  const char* user = OsUserFolder();
  // Absolute paths never fall back to the player's folder, and an empty user folder switches the
  // second lookup off.
  if (!ok && user[0] && !asked.empty() && asked[0] != '/') {
    // Drops a leading "./" before joining, so "./addon/x" is looked up as "<user>/addon/x".
    size_t skip = asked.compare(0, 2, "./") == 0 ? 2 : 0;
    std::string q = std::string(user) + "/" + asked.substr(skip);
    if (Resolve(q)) {
      p = q;
      ok = true;
    }
  }
  snprintf(out, outSize, "%s", p.c_str());
  // A path as long as outSize has lost its last character to the terminator, so it fails: 1023
  // characters fit in 1024 bytes, 1024 do not.
  return ok && static_cast<int>(p.size()) < outSize;
}

FILE* OsOpenFile(const char* path, const char* mode) {
  // Reading is all a loader does.
  if (!mode || (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0)) return nullptr;
  char resolved[4096];
  if (!OsResolvePath(path, resolved, sizeof resolved)) return nullptr;
  return OpenRegularFileForReading(resolved);
}

bool OsIsDirectory(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool OsGetCurrentDirectory(char* out, int outSize) {
  if (!getcwd(out, outSize)) return false;
  size_t n = strlen(out);
  // The length test keeps the root folder "/" from becoming an empty string.
  if (n > 1 && out[n - 1] == '/') out[n - 1] = 0;
  return true;
}

uint32_t OsTimeSeconds() { return static_cast<uint32_t>(time(nullptr)); }

uint64_t OsPerfMicros() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  // Seconds are widened before the multiplication so it runs in 64 bits; 2 s and 500000 ns give
  // 2000500. Only differences between two readings mean anything.
  return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
}

// Owns the open directory handle until OsFindClose closes it and frees the search.
struct OsDirSearch {
  DIR* dir;
  std::string suffix;
};

OsDirSearch* OsFindFirst(const char* dir, const char* suffix) {
  char resolved[4096];
  // The result can be ignored: when nothing matches, opendir fails on the unresolved path and the
  // caller gets null.
  OsResolvePath(dir, resolved, sizeof resolved);
  DIR* d = opendir(resolved);
  if (!d) return nullptr;
  return new OsDirSearch{d, suffix ? suffix : ""};
}

bool OsFindNext(OsDirSearch* search, char* name, int nameSize) {
  if (!search) return false;
  while (dirent* e = readdir(search->dir)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    size_t n = strlen(e->d_name), s = search->suffix.size();
    // The length test comes first so that the pointer cannot land before the name; "a.dat" against
    // ".dat" compares from offset 1.
    if (n < s || strcasecmp(e->d_name + n - s, search->suffix.c_str()) != 0) continue;
    snprintf(name, nameSize, "%s", e->d_name);
    return true;
  }
  return false;
}

void OsFindClose(OsDirSearch* search) {
  // Null is accepted here and in OsFindNext, so a failed OsFindFirst needs no special handling.
  if (!search) return;
  closedir(search->dir);
  delete search;
}
