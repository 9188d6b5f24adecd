/*
 * Opens a briefing by choosing the list and the row before calling LoadBriefing, which reads both.
 * An add-on file missing from the list is added as a new row first.
 */
#include "app/launch.h"

#include <cstdio>
#include <cstring>

#include "app/briefing_load.h"
#include "app/flow.h"
#include "core/game.h"
#include "platform/os.h"
#include "world/addons.h"
#include "world/briefing.h"
#include "world/text_lines.h"

namespace {

// Paths compared as the os layer opens them: either slash, "./" in front or not.
void Normalised(const char* path, char* out, int size) {
  if ((path[0] == '.' && (path[1] == '/' || path[1] == '\\'))) path += 2;
  int n = 0;
  for (; path[n] && n < size - 1; n++) out[n] = path[n] == '\\' ? '/' : path[n];
  out[n] = '\0';
}

}  // namespace

void BriefCatalogueMission(int row) {
  AddonListShown = 0;
  CurrentMission = row;
  LoadBriefing();
}

int BriefAddonMission(const char* path) {
  // A path too long for the list is cut here to AddonFilePathSize + 1 characters, still longer
  // than a row can hold, so it cannot match one by accident.
  char wanted[AddonFilePathSize + 2], have[AddonFilePathSize + 2];
  Normalised(path, wanted, sizeof wanted);
  int row = -1;
  for (int i = 0; i < AddonCount && row < 0; i++) {
    Normalised(AddonPaths[i], have, sizeof have);
    if (std::strcmp(have, wanted) == 0) row = i;
  }
  if (row < 0) {
    if (AddonCount >= MaxAddons || std::strlen(path) >= static_cast<size_t>(AddonFilePathSize))
      return 0;
    row = AddonCount++;
    std::snprintf(AddonPaths[row], sizeof AddonPaths[row], "%s", path);
    AddonNames[row][0] = '\0';
    // The first line of the file is the row's name; if the file does not open, the name stays
    // empty and LoadBriefing reports the failure.
    if (FILE* f = OsOpenFile(path, "r")) {
      char line[AddonNameSize + 1] = {};
      ReadTextLine(f, line, sizeof line);
      std::fclose(f);
      StripNewline(line);
      line[AddonNameSize - 1] = '\0';
      std::memcpy(AddonNames[row], line, AddonNameSize);
    }
  }
  AddonListShown = 1;
  CurrentMission = row;
  LoadBriefing();
  return 1;
}
