// The staged maps and missions, as the game loads them: the tool run on the
// sources, the catalogue loaded from the staged tree on the headless os with
// the recording device, and what the map sources say about each row.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/mission_catalogue.h"

namespace world {

inline std::string Stage() {
  const char* env = std::getenv("SELKHAR_STAGE");
  return env && *env ? env : SELKHAR_STAGE;
}
inline std::string Source() { return SELKHAR_SOURCE; }
inline std::string Tool() { return Stage() + "/selkhar-tool"; }

// The folder of a catalogue row's map ("map5" from "./data/map5/").
inline std::string MapFolder(int row) {
  std::string d = MissionCatalogue[row].mapDir;  // "./data/mapN/"
  d = d.substr(7);
  d.pop_back();
  return d;
}
inline std::string MissionSourceOf(int row) {
  return Source() + "/content/world/" + MapFolder(row) + "/" + MissionCatalogue[row].pointName + ".mis";
}
inline std::string MapSourceOf(int row) {
  return Source() + "/content/world/" + MapFolder(row) + "/blocks.map";
}
inline std::string StagedMapDir(int row) { return Stage() + "/data/" + MapFolder(row); }

inline bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::stringstream s;
  s << f.rdbuf();
  out = s.str();
  return true;
}
inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}
inline bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Runs a command line; its exit status, with stdout and stderr gathered.
struct ToolRun {
  int status = -1;
  std::string out, err;
};
inline ToolRun RunTool(const std::string& arguments) {
  char tmpl[] = "/tmp/selkhar_world_run_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string cmd = "'" + Tool() + "' " + arguments + " >'" + dir + "/out' 2>'" + dir + "/err'";
  ToolRun r;
  int s = std::system(cmd.c_str());
  r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  ReadFile(dir + "/out", r.out);
  ReadFile(dir + "/err", r.err);
  std::system(("rm -rf '" + dir + "'").c_str());
  return r;
}

// A scratch folder removed with the object.
struct Scratch {
  std::string path;
  Scratch() {
    char tmpl[] = "/tmp/selkhar_world_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~Scratch() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// The first word-led line of a source ("title UNDERGROUND ..." for "title").
inline std::string SourceLine(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) continue;
    if (line.compare(at, key.size() + 1, key + " ") == 0) {
      std::string rest = line.substr(at + key.size() + 1);
      while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.pop_back();
      return rest;
    }
  }
  return "";
}

// Loads catalogue row `row` into the game's tables from the staged tree, as
// the mission select screen does for a demo (LoadMission(-1)), after its
// briefing when it has one.  The working directory is the staged tree while
// the fixture lives.
class StagedMissions : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;
  static void Load(int row);
  // The box round every block of the map, world units.
  static void MapBounds(float lo[3], float hi[3]);
  // Standing room: ground under the feet, nothing from the ankles to the head.
  static bool CanStand(float x, float y, float z);

 private:
  std::string previous_;
};

}  // namespace world
