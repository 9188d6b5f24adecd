// Every catalogue row has its sources, they compile to exactly the files in
// the staged tree, the whole tree lints clean, and the briefings load.
#include <cstring>
#include <set>

#include "app/briefing_load.h"
#include "app/flow.h"
#include "core/game.h"
#include "render/device.h"
#include "world/briefing.h"
#include "world_fixture.h"

using namespace world;

TEST(CatalogueSources, EveryRowHasAMissionSourceWithItsTitle) {
  for (int row = 0; row < MissionCount; row++) {
    SCOPED_TRACE(row);
    std::string text;
    ASSERT_TRUE(ReadFile(MissionSourceOf(row), text)) << MissionSourceOf(row);
    EXPECT_EQ(SourceLine(text, "title"), MissionCatalogue[row].title);
    // Demos and the opening have no briefing page; every listed mission has one.
    bool briefing = text.find("\nbriefing") != std::string::npos;
    // The search text begins with a line break, so only a line that starts with the word counts,
    // not the word inside a title or a text.
    EXPECT_EQ(briefing, row < StandardMissionCount);
  }
}

TEST(CatalogueSources, EveryMapCompilesToTheStagedBlockFile) {
  std::set<std::string> folders;
  // Several rows can share a map; the set keeps each folder once, so no map is compiled twice.
  for (int row = 0; row < MissionCount; row++) folders.insert(MapFolder(row));
  EXPECT_EQ(folders.size(), 17u);
  Scratch tmp;
  for (const std::string& f : folders) {
    SCOPED_TRACE(f);
    std::string out = tmp.path + "/" + f + ".bd1";
    // The single quotes keep a path with spaces in one argument.
    ToolRun r = RunTool("map build '" + Source() + "/content/world/" + f + "/blocks.map' '" + out + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string built, staged;
    ASSERT_TRUE(ReadFile(out, built));
    ASSERT_TRUE(ReadFile(Stage() + "/data/" + f + "/temp.bd1", staged));
    // Compared inside EXPECT_TRUE so that a mismatch prints this message and not two binary files.
    EXPECT_TRUE(built == staged) << "the staged block file is not what the source compiles to";
  }
}

TEST(CatalogueSources, EveryRowCompilesToTheStagedFilesTwiceOver) {
  Scratch tmp;
  for (int row = 0; row < MissionCount; row++) {
    SCOPED_TRACE(row);
    const MissionEntry& m = MissionCatalogue[row];
    // A folder for each row, so no row can overwrite or stand in for another's output.
    std::string out = tmp.path + "/" + std::to_string(row);
    std::string pictures = out + "/briefing";
    ToolRun r = RunTool("mission build '" + MissionSourceOf(row) + "' '" + out + "' --briefing '" + pictures + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // Every body falls in the open.
    EXPECT_EQ(r.err.find("warning:"), std::string::npos) << r.err;
    // Every row has points and messages; the briefing text exists for the listed missions alone,
    // which come first in the catalogue.
    std::vector<std::string> files = {std::string(m.pointName) + ".pd1", std::string(m.pointName) + ".msg"};
    if (row < StandardMissionCount) files.push_back(std::string(m.pointName) + ".txt");
    for (const std::string& f : files) {
      std::string built, staged;
      ASSERT_TRUE(ReadFile(out + "/" + f, built)) << f;
      ASSERT_TRUE(ReadFile(StagedMapDir(row) + "/" + f, staged)) << f;
      EXPECT_TRUE(built == staged) << f << " differs from the staged one";
    }
    if (row >= StandardMissionCount) continue;
    // The pictures the briefing names, byte for byte.
    std::string txt;
    ASSERT_TRUE(ReadFile(out + "/" + m.pointName + ".txt", txt));
    // The text's first line is the name of picture 1, and the second picture has the same name
    // with "_b" added.
    std::string first = txt.substr(0, txt.find("\r\n"));
    for (const std::string& name : {first, first + "_b"}) {
      std::string built, staged;
      if (!ReadFile(pictures + "/" + name + ".bmp", built)) {
        // A missing picture is accepted if it is the optional "_b" one. For picture 1 the two
        // names are equal, so this fails.
        EXPECT_NE(name, first) << "picture 1 was not written";
        continue;
      }
      ASSERT_TRUE(ReadFile(Stage() + "/data/briefing/" + name + ".bmp", staged)) << name;
      EXPECT_TRUE(built == staged) << name;
    }
  }
}

TEST(CatalogueSources, TheStagedTreeLintsClean) {
  ToolRun r = RunTool("lint '" + Stage() + "'");
  EXPECT_EQ(r.status, 0);
  // A zero status is not enough: the tool must also print nothing on either stream.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

// Adds nothing to the base fixture but a suite name of its own.
class CatalogueBriefings : public StagedMissions {};

TEST_F(CatalogueBriefings, EveryListedRowShowsItsTextPicturesAndSky) {
  for (int row = 0; row < StandardMissionCount; row++) {
    SCOPED_TRACE(row);
    const MissionEntry& m = MissionCatalogue[row];
    std::string txt;
    ASSERT_TRUE(ReadFile(StagedMapDir(row) + "/" + m.pointName + ".txt", txt));
    size_t one = txt.find("\r\n"), two = txt.find("\r\n", one + 2);
    ASSERT_NE(two, std::string::npos);
    bool second = txt[one + 2] != '!';
    int sky = txt[two + 2] - '0';
    EXPECT_GE(sky, 0);
    EXPECT_LE(sky, 5);

    // The state is set as if the mission had just been picked, with the counter at zero, so the
    // values checked after LoadBriefing come from the load.
    CurrentMission = row;
    GameState = MissionSelect;
    StateCounter = 0;
    LoadBriefing();
    EXPECT_EQ(GameState, Briefing);
    EXPECT_EQ(Running, 1) << "the briefing file did not open";
    EXPECT_GT(std::strlen(BriefingText), 60u);
    EXPECT_EQ(SkyIndex, sky);
    EXPECT_NE(TextureSlots[BriefingPicture1Slot], nullptr);
    // The counter tells the two layouts apart: 1 with a second picture, 0 without.
    EXPECT_EQ(StateCounter, second ? 1 : 0);
    if (second) {
      EXPECT_NE(TextureSlots[BriefingPicture2Slot], nullptr);
    }
    // The two flags are read differently: anything but '0' turns the extra probes on, while the
    // night tint needs exactly '1'.
    EXPECT_EQ(ExtraWallProbes, m.extraProbes[0] != '0' ? 1 : 0);
    EXPECT_EQ(NightTint, m.nightTint[0] == '1' ? 1 : 0);
    // The text fits the page: lines of at most 44 characters beside the pictures.
    std::string text = BriefingText;
    size_t at = 0;
    while (at < text.size()) {
      // The last line may lack a CR LF and then ends with the text. Stepping two past the end also
      // finishes the loop, and empty lines between paragraphs count as length 0.
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      EXPECT_LE(end - at, 44u);
      at = end + 2;
    }
  }
}
