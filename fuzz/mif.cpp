// Add-on mission information files, and the paths the mission load makes of them.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/flow.h"
#include "world/briefing.h"
#include "world/mission.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (!file) return 0;
  static MissionInfo m;
  ReadMissionInfo(file, &m);
  std::fclose(file);
  // A length equal to the size of its array would mean that the text had run on with no terminator
  // inside the field.
  if (std::strlen(m.name) >= sizeof m.name || std::strlen(m.title) >= sizeof m.title ||
      std::strlen(m.blockPath) >= sizeof m.blockPath || std::strlen(m.pointPath) >= sizeof m.pointPath ||
      std::strlen(m.object) >= sizeof m.object || std::strlen(m.picture1) >= sizeof m.picture1 ||
      std::strlen(m.picture2) >= sizeof m.picture2 || std::strlen(m.text) >= sizeof m.text)
    __builtin_trap();
  // MissionFilesFor is passed only an index and the struct to fill, so the paths read above can
  // reach it only through these globals, which must be set first.
  std::memcpy(AddonBlockPath, m.blockPath, sizeof AddonBlockPath);
  std::memcpy(AddonPointPath, m.pointPath, sizeof AddonPointPath);
  AddonListShown = 1;
  MissionFiles files;
  MissionFilesFor(0, &files);
  ValidSkyIndex(m.sky);
  return 0;
}
