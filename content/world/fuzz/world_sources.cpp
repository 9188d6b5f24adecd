// Fuzz target for the map and mission source compiler: the bytes become a map
// source and a mission source (split where the first byte says), which are
// compiled as `selkhar-tool map build` and `mission build` would.  Nothing
// may crash, hang or read out of bounds, whatever the text.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "content/world/compiler/map_source.h"
#include "content/world/compiler/mission_source.h"

namespace {

std::string Folder() {
  static std::string dir;
  if (dir.empty()) {
    char tmpl[] = "/tmp/selkhar_fuzz_world_XXXXXX";
    dir = mkdtemp(tmpl);
    dir += "/map1";
    mkdir(dir.c_str(), 0755);
  }
  return dir;
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) fwrite(data, 1, size, f);
  fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t split = 1 + (size - 1) * data[0] / 255;
  std::string dir = Folder();
  Write(dir + "/blocks.map", data + 1, split - 1);
  Write(dir + "/m.mis", data + split, size - split);
  MapSource map;
  Diagnostics d;
  if (!CompileMapSource(dir + "/blocks.map", map, d) || !LoadMapForQueries(map, d)) return 0;
  std::vector<uint8_t> bytes = MapBlockFile(map);
  MissionOutput mission;
  if (!CompileMissionSource(dir + "/m.mis", map, "map1_m", mission, d)) return 0;
  PointFileBytes(mission);
  MessageFileText(mission);
  BriefingFileText(mission);
  for (const PlanPicture& p : mission.pictures) BmpBytes(PlanWidth, PlanHeight, DrawPlan(map, p, mission.marks, mission.markLevels));
  return 0;
}
