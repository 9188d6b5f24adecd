#include "world/addons.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/flow_state.h"
#include "data/mission_catalogue.h"
#include "platform/os.h"
#include "world/text_lines.h"

int AddonCount = 0;
char AddonNames[MaxAddons][AddonNameSize];
char AddonPaths[MaxAddons][AddonFilePathSize];

int CompareNoCase(const char* a, const char* b) {
  for (int i = 0;; i++) {
    signed char ca = static_cast<signed char>(a[i]);
    signed char cb = static_cast<signed char>(b[i]);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<signed char>(ca + ('a' - 'A'));
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<signed char>(cb + ('a' - 'A'));
    if (ca < cb) return 1;
    if (ca > cb) return 2;
    if (ca == 0) return 0;
  }
}

int AddAddonFile(const char* fileName) {
  if (AddonCount >= MaxAddons) return 0;
  // The game names the file ".\addon\<name>"; a name that does not fit, or
  // that holds a backslash of its own, cannot be named that way.
  if (std::strchr(fileName, '\\')) return 0;
  char path[AddonFilePathSize];
  if (std::snprintf(path, sizeof path, ".\\addon\\%s", fileName) >= AddonFilePathSize) return 0;
  if (OsIsDirectory(path)) return 0;
  FILE* file = OsOpenFile(path, "r");
  if (!file) return 0;
  char line[AddonNameSize + 1] = {};
  ReadTextLine(file, line, sizeof line);
  std::fclose(file);
  StripNewline(line);
  line[AddonNameSize - 1] = '\0';
  std::memcpy(AddonNames[AddonCount], line, AddonNameSize);
  std::memcpy(AddonPaths[AddonCount], path, AddonFilePathSize);
  AddonCount++;
  return 1;
}

void SortAddons() {
  for (int i = 1; i < AddonCount; i++) {
    char name[AddonNameSize];
    char path[AddonFilePathSize];
    std::memcpy(name, AddonNames[i], sizeof name);
    std::memcpy(path, AddonPaths[i], sizeof path);
    int j = i;
    while (j > 0 && CompareNoCase(AddonNames[j - 1], name) == 2) {
      std::memcpy(AddonNames[j], AddonNames[j - 1], sizeof name);
      std::memcpy(AddonPaths[j], AddonPaths[j - 1], sizeof path);
      j--;
    }
    std::memcpy(AddonNames[j], name, sizeof name);
    std::memcpy(AddonPaths[j], path, sizeof path);
  }
}

// The ".mif" names of <folder>/addon not already in `files`: the game's
// own addon/ comes first, and a player's file of the same name (which the
// path ".\addon\<name>" could not tell apart) is left out.
static void AddFolderFiles(const std::string& folder, std::vector<std::string>& files) {
  std::string dir = folder + "/addon";
  OsDirSearch* search = OsFindFirst(dir.c_str(), ".mif");
  if (!search) return;
  size_t known = files.size();
  char name[1024];
  while (OsFindNext(search, name, sizeof name)) {
    bool taken = false;
    for (size_t i = 0; i < known && !taken; i++) taken = strcasecmp(files[i].c_str(), name) == 0;
    if (!taken) files.emplace_back(name);
  }
  OsFindClose(search);
}

void ScanAddons() {
  AddonCount = 0;
  char cwd[1024];
  if (!OsGetCurrentDirectory(cwd, sizeof cwd)) return;
  // The game's addon/, then the player's own (the same ".\addon\<name>"
  // paths reach it, the file layer looking there second).
  std::vector<std::string> files;
  AddFolderFiles(cwd, files);
  if (OsUserFolder()[0]) AddFolderFiles(OsUserFolder(), files);
  // The system lists a folder in no particular order; taking the files by
  // name makes the choice of the first 64, and the order of equal mission
  // names, the same on every machine.
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    int c = CompareNoCase(a.c_str(), b.c_str());
    return c != 0 ? c == 1 : a < b;
  });
  for (const std::string& f : files) {
    if (AddonCount >= MaxAddons) break;
    AddAddonFile(f.c_str());
  }
  SortAddons();
}

int ShownListLength() { return AddonListShown ? AddonCount : StandardMissionCount; }

const char* ShownListName(int row) {
  if (row < 0 || row >= ShownListLength()) return "";
  return AddonListShown ? AddonNames[row] : MissionCatalogue[row].listName;
}
