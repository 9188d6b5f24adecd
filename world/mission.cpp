/*
 * Works out the directory and file names that a mission load reads from. MissionFilesFor chooses
 * between the add-on paths and the catalogue row at CurrentMission, and fills the same structure
 * either way. Add-on paths arrive whole and are cut by SplitPath; catalogue names are put together
 * from the row.
 */
#include "world/mission.h"

#include <cstdio>
#include <cstring>

#include "core/flow_state.h"
#include "platform/os.h"
#include "world/addons.h"
#include "core/game.h"

void SplitPath(const char* path, char* directory, int directorySize, char* name, int nameSize) {
  const char* cut = nullptr;
  for (const char* p = path; *p; p++)
    if (*p == '\\' || *p == '/') cut = p;
  if (name && nameSize > 0) std::snprintf(name, static_cast<size_t>(nameSize), "%s", cut ? cut + 1 : path);
  if (directory && directorySize > 0) {
    // The separator itself is dropped: "maps\a\x.bd1" gives the directory "maps\a" and the name
    // "x.bd1".
    int n = cut ? static_cast<int>(cut - path) : 0;
    if (n > directorySize - 1) n = directorySize - 1;
    std::memcpy(directory, path, static_cast<size_t>(n));
    directory[n] = '\0';
  }
}

namespace {

// An add-on path as the loaders take it: the directory with "\" appended.
void SplitAddonPath(const char* path, char* directory, char* name, int size) {
  char dir[AddonPathSize];
  SplitPath(path, dir, sizeof dir, name, size);
  std::snprintf(directory, static_cast<size_t>(size), "%s\\", dir);
}

}  // namespace

int MissionFilesFor(int source, MissionFiles* out) {
  std::memset(out, 0, sizeof *out);
  // A source of -1 takes the catalogue row even while the add-on list is shown.
  if (AddonListShown != 0 && source != -1) {
    SplitAddonPath(AddonBlockPath, out->blockDirectory, out->blockName, sizeof out->blockName);
    SplitAddonPath(AddonPointPath, out->pointDirectory, out->pointName, sizeof out->pointName);
    return 1;
  }
  if (CurrentMission < 0 || CurrentMission >= MissionCount) return 0;
  const MissionEntry& row = MissionCatalogue[CurrentMission];
  std::snprintf(out->blockDirectory, sizeof out->blockDirectory, "%s", row.mapDir);
  std::snprintf(out->blockName, sizeof out->blockName, "temp.bd1");
  // The point loader joins directory and name with nothing between, so mapDir has to end in its
  // own separator.
  std::snprintf(out->pointDirectory, sizeof out->pointDirectory, "%s", row.mapDir);
  std::snprintf(out->pointName, sizeof out->pointName, "%s.pd1", row.pointName);
  return 1;
}

void SkyPicturePath(int sky, char* out, int size) {
  std::snprintf(out, static_cast<size_t>(size), "./data/sky/sky%d.bmp", sky);
}
