#include <gtest/gtest.h>

#include <cstring>

#include "core/game.h"
#include "mission_fixtures.h"
#include "platform/os.h"
#include "world/objectives.h"
#include "world/points.h"
#include "world/text_lines.h"

using mfix::Pt;

namespace {

struct PointsTest : ::testing::Test {
  mfix::ScratchDir dir;
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    Running = 1;
  }
  void Load(const std::vector<Pt>& points, int count = -1) {
    mfix::WriteBytes("m/p.pd1", mfix::PointFile(points, count));
    LoadMissionPoints("./m/", "p.pd1");
  }
};

TEST_F(PointsTest, RecordsAreConvertedToWorldUnitsAndSignExtended) {
  Load({{15.0f, -20.0f, 305.0f, 1.25f, 3, -2, 127, -128}});
  ASSERT_EQ(MapPointCount, 1);
  const MapPoint& p = MapPoints[0];
  EXPECT_FLOAT_EQ(p.x, 1.5f);
  EXPECT_FLOAT_EQ(p.y, -2.0f);
  EXPECT_FLOAT_EQ(p.z, 30.5f);
  EXPECT_EQ(p.angle, 1.25f);  // copied unchanged
  EXPECT_EQ(p.type, 3);
  EXPECT_EQ(p.p2, -2);
  EXPECT_EQ(p.p3, 127);  // unresolved: keeps its value
  EXPECT_EQ(p.p4, -128);
}

TEST_F(PointsTest, CountIsBoundedToTheTableAndToWhatTheFileHolds) {
  struct Case {
    int records, count, expected;
  } cases[] = {
      {3, 3, 3},       // exact
      {3, 10, 3},      // a file shorter than its count
      {3, 0xFFFF, 0},  // -1: negative counts read nothing
      {3, 0x8000, 0},  // -32768
      {210, 250, 200}, // more than 200: the first 200
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<Pt> pts(static_cast<size_t>(c.records), Pt{0, 0, 0, 0, 0, 0, 0, 1});
    Load(pts, c.count);
    EXPECT_EQ(MapPointCount, c.expected) << c.records << " records, count " << c.count;
  }
  // A half record at the end is not read.
  std::vector<uint8_t> bytes = mfix::PointFile({{1, 2, 3, 0, 3, 0, 0, 7}, {1, 2, 3, 0, 3, 0, 0, 8}});
  bytes.resize(bytes.size() - 5);
  mfix::WriteBytes("m/p.pd1", bytes);
  LoadMissionPoints("./m/", "p.pd1");
  EXPECT_EQ(MapPointCount, 1);
  // A file of one byte holds no count at all.
  mfix::WriteBytes("m/p.pd1", {7});
  LoadMissionPoints("./m/", "p.pd1");
  EXPECT_EQ(MapPointCount, 0);
}

TEST_F(PointsTest, ReferencesResolveToTheFirstPointWithTheIdentifier) {
  Load({
      {0, 0, 0, 0, 0, 4, 2, 9},     // 0: definition point (type 0 refers to nothing)
      {0, 0, 0, 0, 1, 9, 5, 0},     // 1: character, definition id 9, path id 5
      {0, 0, 0, 0, 3, 0, 5, 5},     // 2: path point, next id 5 (itself; the first 5)
      {0, 0, 0, 0, 3, 1, 5, 5},     // 3: a second point with id 5
      {0, 0, 0, 0, 8, 5, 9, 20},    // 4: fork to ids 5 and 9
      {0, 0, 0, 0, 2, 9, 9, 21},    // 5: weapon: p2, p3 are numbers, not references
      {0, 0, 0, 0, 17, 9, 77, 22},  // 6: wait: p2 is seconds, p3 an unknown id
      {0, 0, 0, 0, 12, 0, 20, 23},  // 7: wait dead: both resolve
      {0, 0, 0, 0, 3, 9, 23, 5},    // 8: path: only p3 resolves
  });
  EXPECT_EQ(MapPoints[1].p2, 0);
  EXPECT_EQ(MapPoints[1].p3, 2);
  EXPECT_EQ(MapPoints[2].p3, 2);
  EXPECT_EQ(MapPoints[3].p3, 2);
  EXPECT_EQ(MapPoints[4].p2, 2);
  EXPECT_EQ(MapPoints[4].p3, 0);
  EXPECT_EQ(MapPoints[5].p2, 9);
  EXPECT_EQ(MapPoints[5].p3, 9);
  EXPECT_EQ(MapPoints[6].p2, 9);
  EXPECT_EQ(MapPoints[6].p3, 77);
  EXPECT_EQ(MapPoints[7].p2, 1);  // id 0 is point 1
  EXPECT_EQ(MapPoints[7].p3, 4);
  EXPECT_EQ(MapPoints[8].p2, 9);
  EXPECT_EQ(MapPoints[8].p3, 7);
  // Identifiers themselves are never rewritten by resolution.
  EXPECT_EQ(MapPoints[2].p4, 5);
  EXPECT_EQ(MapPoints[8].p4, 5);
}

TEST_F(PointsTest, ResolutionComparesAgainstTheIdentifiersAsRead) {
  // Point 1's p3 resolves to index 0; point 0 names id 1, which is point 1,
  // not something changed by an earlier resolution.
  Load({{0, 0, 0, 0, 3, 0, 1, 3}, {0, 0, 0, 0, 3, 0, 3, 1}});
  EXPECT_EQ(MapPoints[0].p3, 1);
  EXPECT_EQ(MapPoints[1].p3, 0);
}

TEST_F(PointsTest, ScriptStartsAreTheLastPointsWithTheirIdentifiers) {
  Load({
      {0, 0, 0, 0, 10, 0, 0, -100},
      {0, 0, 0, 0, 11, 0, 0, -120},
      {0, 0, 0, 0, 10, 0, 0, -100},
  });
  EXPECT_EQ(ScriptCursor[0], 2);
  EXPECT_EQ(ScriptCursor[1], -1);
  EXPECT_EQ(ScriptCursor[2], 1);
}

TEST_F(PointsTest, MissingPointFileReportsAndKeepsThePreviousPoints) {
  Load({{0, 0, 0, 0, 3, 0, 0, 1}, {0, 0, 0, 0, 3, 0, 0, 2}});
  ShowMissionMessage(0);
  LoadMissionPoints("./m/", "none.pd1");
  ASSERT_EQ(OsHeadlessMessageBoxCount(), 1);
  EXPECT_STREQ(OsHeadlessMessageBoxCaption(0), "error");
  EXPECT_STREQ(OsHeadlessMessageBoxText(0), "point data open failed");
  EXPECT_EQ(Running, 0);
  EXPECT_EQ(MapPointCount, 2);
  EXPECT_EQ(MissionMessageLine, 0);
}

TEST_F(PointsTest, ReferenceHelpersNameOnlyWhatExists) {
  Load({{0, 0, 0, 0, 1, 0, 0, 5}, {0, 0, 0, 0, 5, 0, 0, 39}, {0, 0, 0, 0, 5, 0, 0, 40},
        {0, 0, 0, 0, 3, 0, 0, 2}, {0, 0, 0, 0, 6, 0, 0, -1}});
  EXPECT_EQ(CharacterOfPoint(0), 5);
  EXPECT_EQ(CharacterOfPoint(1), -1);  // an article point
  EXPECT_EQ(CharacterOfPoint(4), -1);  // created nothing
  EXPECT_EQ(CharacterOfPoint(-1), -1);
  EXPECT_EQ(CharacterOfPoint(5), -1);  // past the count
  EXPECT_EQ(ArticleOfPoint(1), 39);
  EXPECT_EQ(ArticleOfPoint(2), -1);  // no slot 40
  EXPECT_EQ(ArticleOfPoint(3), -1);
}

// ---- the message file ----

TEST_F(PointsTest, MessageFileSitsBesideThePointFile) {
  char out[64];
  MessagePathFor("./data/map0/tr.pd1", out, sizeof out);
  EXPECT_STREQ(out, "./data/map0/tr.msg");
  MessagePathFor("ab", out, sizeof out);
  EXPECT_STREQ(out, "ab");

  mfix::WriteText("m/p.msg", "first line\nsecond line\n");
  Load({});
  EXPECT_STREQ(MissionMessage[0], "first line");
  EXPECT_STREQ(MissionMessage[1], "second line");
  EXPECT_STREQ(MissionMessage[2], "");
  EXPECT_EQ(MissionMessageLine, -1);
}

TEST_F(PointsTest, MessageLinesAreCutAndStayInStep) {
  std::string longLine(100, 'x');
  std::string text = "a\r\n" + longLine + "\n" + std::string(72, 'y') + "\nlast";
  for (int i = 0; i < 20; i++) text += "\nmore";
  mfix::WriteText("m/p.msg", text);
  Load({});
  EXPECT_STREQ(MissionMessage[0], "a");  // CR LF read as one line end
  EXPECT_EQ(std::string(MissionMessage[1]), std::string(72, 'x'));
  EXPECT_EQ(std::string(MissionMessage[2]), std::string(72, 'y'));
  EXPECT_STREQ(MissionMessage[3], "last");
  EXPECT_STREQ(MissionMessage[15], "more");  // only 16 lines
}

TEST_F(PointsTest, MissingMessageFileLeavesEmptyLines) {
  mfix::WriteText("m/p.msg", "old\n");
  Load({});
  ASSERT_STREQ(MissionMessage[0], "old");
  std::remove("m/p.msg");
  ShowMissionMessage(0);
  Load({});
  EXPECT_STREQ(MissionMessage[0], "");
  EXPECT_EQ(MissionMessageLine, -1);
}

TEST_F(PointsTest, MessageStaysFor167Frames) {
  ShowMissionMessage(3);
  for (int frame = 1; frame < 167; frame++) {
    UpdateMissionMessage();
    ASSERT_EQ(MissionMessageLine, 3) << frame;
  }
  UpdateMissionMessage();
  EXPECT_EQ(MissionMessageLine, -1);
  ShowMissionMessage(16);  // no such line: nothing shown
  EXPECT_EQ(MissionMessageLine, -1);
  ShowMissionMessage(-1);
  EXPECT_EQ(MissionMessageLine, -1);
}

TEST(TextLines, StripNewlineRemovesOneNewlineOnly) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"abc\n", "abc"}, {"abc\n\n", "abc\n"}, {"abc", "abc"}, {"", ""}, {"\n", ""},
               {"a\r", "a\r"}};
  for (const Case& c : cases) {
    char buf[16];
    std::strcpy(buf, c.in);
    StripNewline(buf);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
}

TEST(TextLines, DecimalNumbersAreHeldInRange) {
  EXPECT_EQ(ParseDecimal("  42\n"), 42);
  EXPECT_EQ(ParseDecimal("-7x"), -7);
  EXPECT_EQ(ParseDecimal("x7"), 0);
  EXPECT_EQ(ParseDecimal(""), 0);
  EXPECT_EQ(ParseDecimal("99999999999999999999"), 2147483647);
  EXPECT_EQ(ParseDecimal("-99999999999999999999"), -2147483647 - 1);
}

}  // namespace
