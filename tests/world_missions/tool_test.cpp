// selkhar-tool pd1 and lint, run as the staged executable.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "mission_fixtures.h"

using mfix::Pt;

namespace {

// The result of one run. A status of -1 means the command could not be started or did not exit
// normally; otherwise it is the exit code, which these tests expect to be 0 for success, 1 for
// lint findings and 2 for refused input.
struct ToolRun {
  int status;
  std::string out;
};

// The command goes through the shell, so args may hold a redirection such as "> a.txt", and out
// then stays empty. Error output is thrown away, leaving only standard output to check.
ToolRun Tool(const std::string& args) {
  std::string cmd = std::string(SELKHAR_STAGE) + "/selkhar-tool " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ToolRun r{-1, ""};
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The pipe has been read to its end by now, so the child isn't cut off while still writing.
  // pclose gives a wait status, which has to be decoded before it can be compared with an exit
  // code.
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Binary mode keeps every byte as it is. A file that can't be opened reads as an empty string, so
// callers check the tool's status before comparing contents.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Tests change these points by index, so new ones belong at the end. The p3 of 5 in points 2 and 3
// leads to the path point at index 6, whose p4 is 5, and the definitions 50 and 51 are named by
// the p2 of the same two characters.
std::vector<Pt> GoodMission() {
  return {
      {0, 0, 0, 0, 0, 2, 0, 50},     {0, 0, 0, 0, 0, 3, 1, 51},
      {10, 11, 10, 0, 1, 50, 5, 0},  {50, 11, 50, 0, 6, 51, 5, 1},
      {20, 11, 20, 0, 2, 1, 45, 2},  {30, 30, 30, 0, 5, 0, 1, 3},
      {0, 11, 0, 0, 3, 2, 5, 5},     {0, 0, 0, 0, 12, 1, 7, -100},
      {0, 0, 0, 0, 18, 0, 8, 7},     {0, 0, 0, 0, 10, 0, 0, 8},
  };
}

// A game folder with one map folder and the files a mission names.
void WriteGame(const std::vector<Pt>& points) {
  std::vector<uint8_t> blocks = mfix::BlockFile({{-10, 0, -10, 10, 1, 10}});
  const char name[] = "floor.bmp";
  // Puts the texture name over the first nine bytes of the block file, without its terminating
  // zero; lint can then look for floor.bmp beside the map.
  std::copy(name, name + sizeof name - 1, blocks.begin());
  mfix::WriteBytes("data/map0/temp.bd1", blocks);
  // The two letters are enough of a picture here, since the clean mission is expected to give no
  // finding.
  mfix::WriteText("data/map0/floor.bmp", "BM");
  mfix::WriteBytes("data/map0/tr.pd1", mfix::PointFile(points));
  mfix::WriteText("data/map0/tr.msg", "The enemy is down.\n");
  mfix::WriteText("data/map0/tr.txt", "tr1\r\n!\r\n1\r\nTraining.\r\n");
  mfix::WriteText("data/briefing/tr1.bmp", "BM");
  mfix::WriteText("data/sky/sky1.bmp", "BM");
  mfix::WriteText("data/model/soldier_green.bmp", "BM");
}

TEST(Pd1Tool, DumpBuildsBackToTheSameBytes) {
  mfix::ScratchDir dir;
  std::vector<uint8_t> full = mfix::PointFile(GoodMission());
  std::vector<uint8_t> trailing = full;
  trailing.push_back(7);
  // The header claims 30 points while ten follow, and the next file claims -2. Both counts must
  // survive the round trip unchanged.
  std::vector<uint8_t> overCount = mfix::PointFile(GoodMission(), 30);
  std::vector<uint8_t> negative = mfix::PointFile(GoodMission(), -2);
  std::vector<uint8_t> nan = mfix::PointFile({{0, 0, 0, 0, 1, 0, 0, 0}});
  // After the two-byte count, the first float becomes 0x7FC00001, low byte first. Text that said
  // only "nan" would lose the final 1 and fail the byte comparison.
  nan[2] = 0x01, nan[3] = 0x00, nan[4] = 0xC0, nan[5] = 0x7F;  // a NaN with a payload
  const std::vector<uint8_t>* files[] = {&full, &trailing, &overCount, &negative, &nan};
  for (const auto* f : files) {
    mfix::WriteBytes("a.pd1", *f);
    ToolRun dump = Tool("pd1 dump a.pd1 > a.txt");
    ASSERT_EQ(dump.status, 0);
    ASSERT_EQ(Tool("pd1 build a.txt b.pd1").status, 0);
    EXPECT_EQ(ReadFile("a.pd1"), ReadFile("b.pd1"));
  }
  // The loop left the NaN file under this name, so the full mission is written again.
  mfix::WriteBytes("a.pd1", full);
  ToolRun dump = Tool("pd1 dump a.pd1");
  EXPECT_NE(dump.out.find("point 2  1  10 11 10  0  50 5 0  # character, type 2 team 0, path point 6; the player"),
            std::string::npos)
      << dump.out;
  EXPECT_NE(dump.out.find("weapon MP5, 45 rounds"), std::string::npos);
}

TEST(Pd1Tool, BadInputIsRefused) {
  mfix::ScratchDir dir;
  mfix::WriteText("bad.txt", "point 0 1 x 0 0 0 0 0 0\n");
  EXPECT_EQ(Tool("pd1 build bad.txt out.pd1").status, 2);
  // 300 does not fit the single byte a parameter has in the file.
  mfix::WriteText("bad.txt", "point 0 1 0 0 0 0 300 0 0\n");
  EXPECT_EQ(Tool("pd1 build bad.txt out.pd1").status, 2);
  mfix::WriteBytes("one.pd1", {1});
  EXPECT_EQ(Tool("pd1 dump one.pd1").status, 2);
  EXPECT_EQ(Tool("pd1 dump missing.pd1").status, 2);
  EXPECT_EQ(Tool("pd1").status, 2);
}

TEST(LintTool, CleanMissionPasses) {
  mfix::ScratchDir dir;
  WriteGame(GoodMission());
  ToolRun r = Tool("lint data/map0");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  r = Tool("lint data/map0/tr.pd1");
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(LintTool, FindingsOneLineEach) {
  mfix::ScratchDir dir;
  std::vector<Pt> points = GoodMission();
  points[2].p3 = 99;         // a path id nobody carries
  points[4].p2 = 30;         // no weapon 30
  points[5].p2 = 14;         // no article kind 14
  points[8].p3 = 6;          // the chain goes on to a path point and stops
  points.push_back({0, 0, 0, 0, 18, 20, 8, -110});  // no message line 20
  WriteGame(points);
  // Removed after WriteGame, so that tr.txt still names a picture that is gone.
  std::remove("data/briefing/tr1.bmp");
  ToolRun r = Tool("lint data/map0");
  EXPECT_EQ(r.status, 1);
  const char* expected[] = {
      "data/map0/tr.pd1: point 2 (character): p3 names identifier 99, which no point carries",
      "data/map0/tr.pd1: point 4 (weapon): weapon 30 does not exist (1..22)",
      "data/map0/tr.pd1: point 5 (article): article kind 14 does not exist (0..12)",
      "data/map0/tr.pd1: point 10 (script: message): message line 20 does not exist (0..15)",
      "data/map0/tr.pd1: script chain 0 (from point 7) stops for good at point 6 (path point), which is no script point",
      "data/briefing/tr1.bmp: missing (the briefing picture of data/map0/tr.txt)",
  };
  // The added newline makes the match reach the end of the line, so extra words after a message
  // fail the test. The order of the findings is left open.
  for (const char* line : expected) EXPECT_NE(r.out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(Tool("lint no/such/place").status, 2);
}

TEST(LintTool, AddonMissionWithEverythingItNames) {
  mfix::ScratchDir dir;
  WriteGame(GoodMission());
  mfix::WriteBytes("addon/m/a.pd1", mfix::PointFile(GoodMission()));
  mfix::WriteText("addon/m/a.msg", "The enemy is down.\n");
  mfix::WriteText("addon/p.bmp", "BM");
  mfix::WriteText("addon/a.mif",
                  "A\nA title\n.\\data\\map0\\temp.bd1\n.\\addon\\m\\a.pd1\n1\n0\n!\n.\\addon\\p.bmp\n!\nText\n");
  ToolRun r = Tool("lint addon/a.mif");
  EXPECT_EQ(r.status, 0) << r.out;
  mfix::WriteText("addon/b.mif", "B\nB\nx.bd1\n");
  r = Tool("lint addon");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("addon/b.mif: ends after line 3 of 9; the missing lines read as empty\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("addon/b.mif: line 4 names no point file\n"), std::string::npos);
  EXPECT_EQ(r.out.find("a.mif"), std::string::npos);
}

}  // namespace
