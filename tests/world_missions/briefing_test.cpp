/*
 * Checks how a briefing gets from disk into the globals that the briefing screen and the mission
 * load use. Tests write small text files into a scratch working directory, set CurrentMission and
 * AddonListShown, call LoadBriefing and then compare the globals. Catalogue rows and add-on .mif
 * files go through different readers, which are also tested alone on raw bytes. Add-on briefings
 * need ScanAddons first, since CurrentMission then indexes the sorted list it builds. The last
 * part covers that list: its compare rule, order, limits and filters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/briefing_load.h"
#include "app/flow.h"
#include "core/game.h"
#include "mission_fixtures.h"
#include "platform/os.h"
#include "render/device.h"
#include "world/addons.h"
#include "world/articles.h"
#include "world/briefing.h"
#include "world/mission.h"

namespace {

// The globals outlive each test, so SetUp puts back the ones LoadBriefing reads or writes. The
// directory member is built before SetUp runs, so relative paths already point into the scratch
// directory.
struct BriefingTest : ::testing::Test {
  mfix::ScratchDir dir;
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    Running = 1;
    AddonListShown = 0;
    SkyIndex = 0;
    ExtraWallProbes = 0;
    NightTint = 0;
    // Starting in another state lets a later check for Briefing prove that LoadBriefing made the
    // change.
    GameState = MissionSelect;
  }
  // The briefing file of a catalogue row.
  static void WriteBriefing(int row, const std::string& text) {
    const MissionEntry& m = MissionCatalogue[row];
    mfix::WriteText(std::string(m.mapDir) + m.pointName + ".txt", text);
  }
};

TEST_F(BriefingTest, CatalogueBriefingWithOneOrTwoPictures) {
  // The lines are first picture, second picture, sky digit, then text. A lone "!" stands for no
  // second picture.
  WriteBriefing(3, "snow1\r\n!\r\n2\r\nGo in.\r\nGet out.\r\n");
  WriteBriefing(4, "base1\r\nbase2\r\n5\r\nText");
  CurrentMission = 3;
  // StateCounter has two uses here: on entry it holds the list's top row, which is kept in
  // SavedListTop, and on return it tells whether there is a second picture.
  StateCounter = 6;  // the list top row
  LoadBriefing();
  EXPECT_EQ(GameState, Briefing);
  EXPECT_EQ(SavedListTop, 6);
  EXPECT_EQ(StateCounter, 0);  // one picture
  EXPECT_EQ(SkyIndex, 2);
  EXPECT_STREQ(BriefingText, "Go in.\r\nGet out.\r\n");
  CurrentMission = 4;
  LoadBriefing();
  EXPECT_EQ(StateCounter, 1);  // two pictures
  EXPECT_EQ(SkyIndex, 5);
  EXPECT_STREQ(BriefingText, "Text");
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
}

TEST_F(BriefingTest, CatalogueBriefingReaderByteRules) {
  struct Case {
    const char* file;
    const char* picture1;
    const char* picture2;
    // The reader takes the raw byte minus '0' without a range check, so 'X' gives 88 - 48 = 40. It
    // gives -1 when the file ends before the digit.
    int sky;
    const char* text;
  } cases[] = {
      {"a\r\nb\r\n3\r\nx", "a", "b", 3, "x"},
      {"a\nb\n3\nx", "a", "b", 3, "x"},  // LF-only lines lose no characters
      {"a\r\n!none\r\n0\r\n", "a", "!none", 0, ""},
      {"a\r\n", "a", "", -1, ""},      // ends early
      {"", "", "", -1, ""},
      {"a\r\nb\r\nX\r\nt", "a", "b", 'X' - '0', "t"},
  };
  for (const Case& c : cases) {
    mfix::WriteText("b.txt", c.file);
    FILE* f = std::fopen("b.txt", "rb");
    ASSERT_NE(f, nullptr);
    // Being static, the struct still holds the previous case's values, so the empty strings
    // expected after "!none" also show that old contents are cleared.
    static CatalogueBriefing b;
    ReadCatalogueBriefing(f, &b);
    std::fclose(f);
    EXPECT_STREQ(b.picture1, c.picture1) << c.file;
    EXPECT_STREQ(b.picture2, c.picture2) << c.file;
    EXPECT_EQ(b.sky, c.sky) << c.file;
    EXPECT_STREQ(b.text, c.text) << c.file;
  }
  // Only the first 255 characters of a picture name count.
  mfix::WriteText("b.txt", std::string(300, 'p') + "\r\n!\r\n1\r\n");
  FILE* f = std::fopen("b.txt", "rb");
  static CatalogueBriefing b;
  ReadCatalogueBriefing(f, &b);
  std::fclose(f);
  EXPECT_EQ(std::string(b.picture1), std::string(255, 'p'));
  // This shows that the 45 surplus characters were skipped. Had they been taken as the second
  // line, "!" would be read as the sky, giving 33 - 48 = -15.
  EXPECT_EQ(b.sky, 1);
}

TEST_F(BriefingTest, BriefingTextIsCutAt799AndBadSkyMeansNone) {
  // The sky digit 9 is out of range and must end as 0, just like the missing digit further down,
  // which the reader reports as -1.
  WriteBriefing(0, "p\r\n!\r\n9\r\n" + std::string(1000, 't'));
  CurrentMission = 0;
  LoadBriefing();
  EXPECT_EQ(std::strlen(BriefingText), 799u);
  EXPECT_EQ(SkyIndex, 0);
  WriteBriefing(0, "p\r\n!\r\n");  // no digit at all
  // A nonzero start value shows that the load writes 0 and doesn't merely leave the old sky alone.
  SkyIndex = 4;
  LoadBriefing();
  EXPECT_EQ(SkyIndex, 0);
}

TEST_F(BriefingTest, SwitchesComeFromTheCatalogueRow) {
  WriteBriefing(55, "p\r\n!\r\n0\r\n");  // SCHOOL: extra probes
  WriteBriefing(33, "p\r\n!\r\n0\r\n");  // ALLEY: night tint
  CurrentMission = 55;
  LoadBriefing();
  EXPECT_EQ(ExtraWallProbes, 1);
  EXPECT_EQ(NightTint, 0);
  // The second load must also clear the switch that the first one set. Both files hold the same
  // text, so the difference can only come from the row.
  CurrentMission = 33;
  LoadBriefing();
  EXPECT_EQ(ExtraWallProbes, 0);
  EXPECT_EQ(NightTint, 1);
}

TEST_F(BriefingTest, MissingBriefingFileReports) {
  // The scratch directory starts empty, so no file exists for this row. The failed open also
  // clears Running.
  CurrentMission = 7;
  LoadBriefing();
  ASSERT_EQ(OsHeadlessMessageBoxCount(), 1);
  EXPECT_STREQ(OsHeadlessMessageBoxCaption(0), "error");
  EXPECT_STREQ(OsHeadlessMessageBoxText(0), "briefing data open failed");
  EXPECT_EQ(Running, 0);
}

// ---- mission information files ----

void ReadMif(const std::string& text, MissionInfo* m) {
  mfix::WriteText("x.mif", text);
  FILE* f = std::fopen("x.mif", "r");
  // A fatal assertion leaves only this helper; the calling test carries on with its struct
  // unfilled.
  ASSERT_NE(f, nullptr);
  ReadMissionInfo(f, m);
  std::fclose(f);
}

TEST_F(BriefingTest, MissionInfoFileLines) {
  static MissionInfo m;
  ReadMif("My Mission\r\nMY MISSION long title\r\n.\\addon\\a.bd1\r\n.\\addon\\a.pd1\r\n3\r\n2\r\n"
          "!\r\n.\\addon\\p1.bmp\r\n!\r\nline one\r\nline two\r\n",
          &m);
  EXPECT_STREQ(m.name, "My Mission");
  EXPECT_STREQ(m.title, "MY MISSION long title");
  EXPECT_STREQ(m.blockPath, ".\\addon\\a.bd1");
  EXPECT_STREQ(m.pointPath, ".\\addon\\a.pd1");
  EXPECT_EQ(m.sky, 3);
  EXPECT_EQ(m.switches, 2);
  EXPECT_STREQ(m.object, "!");
  EXPECT_STREQ(m.picture1, ".\\addon\\p1.bmp");
  EXPECT_STREQ(m.picture2, "!");
  // Carriage returns are dropped by the reader, while each text line keeps its line feed.
  EXPECT_STREQ(m.text, "line one\nline two\n");
  // Counts the nine lines from name to second picture; the text lines aren't included.
  EXPECT_EQ(m.linesRead, 9);
}

TEST_F(BriefingTest, OverlongMifLinesAreCutAndTheRestStaysInStep) {
  static MissionInfo m;
  // Each overlong line must be read to its end. Otherwise the 9 characters left over from the name
  // would become the title, and every later field would move down.
  ReadMif(std::string(40, 'n') + "\n" + std::string(200, 't') + "\n" + std::string(127, 'b') +
              "\nshort.pd1\n4\n1\n!\n" + std::string(300, 'q') + "\n!\n" +
              std::string(900, 'z') + "\n",
          &m);
  EXPECT_EQ(std::string(m.name), std::string(31, 'n'));
  EXPECT_EQ(std::string(m.title), std::string(127, 't'));
  EXPECT_EQ(std::string(m.blockPath), std::string(127, 'b'));  // exactly fits
  EXPECT_STREQ(m.pointPath, "short.pd1");
  EXPECT_EQ(m.sky, 4);
  EXPECT_EQ(m.switches, 1);
  EXPECT_EQ(std::string(m.picture1), std::string(255, 'q'));
  EXPECT_STREQ(m.picture2, "!");
  EXPECT_EQ(std::strlen(m.text), 799u);
}

TEST_F(BriefingTest, MifEndingEarlyReadsMissingLinesAsEmpty) {
  static MissionInfo m;
  ReadMif("Short\nTitle\na.bd1\n", &m);
  EXPECT_STREQ(m.blockPath, "a.bd1");
  EXPECT_STREQ(m.pointPath, "");
  // Missing numbers read as 0 here, unlike the catalogue reader, which reports a missing sky as
  // -1.
  EXPECT_EQ(m.sky, 0);
  EXPECT_EQ(m.switches, 0);
  EXPECT_STREQ(m.object, "");
  EXPECT_STREQ(m.picture1, "");
  EXPECT_STREQ(m.picture2, "");
  EXPECT_STREQ(m.text, "");
  // Only lines really found are counted, so a short file can be told from one with empty lines.
  EXPECT_EQ(m.linesRead, 3);
}

TEST_F(BriefingTest, AddonBriefingStoresPathsSkyAndSwitches) {
  mfix::WriteText("addon/one.mif",
                  "One\nONE title\n.\\addon\\one.bd1\n.\\addon\\one.pd1\n5\n3\n!\n.\\addon\\p.bmp\n"
                  "!\nBriefing.\n");
  mfix::WriteText("addon/two.mif", "Two\nTWO\nb\np\n8\n0\n!\npic\npic2\n");
  ScanAddons();
  ASSERT_EQ(AddonCount, 2);
  // Without this flag, CurrentMission 0 would mean the first catalogue row and not "One", the
  // first name in the sorted list.
  AddonListShown = 1;
  CurrentMission = 0;
  LoadBriefing();
  EXPECT_EQ(GameState, Briefing);
  EXPECT_EQ(StateCounter, 0);
  EXPECT_STREQ(AddonTitle, "ONE title");
  EXPECT_STREQ(AddonBlockPath, ".\\addon\\one.bd1");
  EXPECT_STREQ(AddonPointPath, ".\\addon\\one.pd1");
  EXPECT_EQ(SkyIndex, 5);
  // The switches value is a set of bits: 3 turns on both flags, and the 0 in the second file turns
  // both off again.
  EXPECT_EQ(ExtraWallProbes, 1);
  EXPECT_EQ(NightTint, 1);
  EXPECT_STREQ(BriefingText, "Briefing.\n");
  CurrentMission = 1;
  LoadBriefing();
  EXPECT_EQ(StateCounter, 1);  // a second picture
  EXPECT_EQ(SkyIndex, 0);      // 8 is no sky
  EXPECT_EQ(ExtraWallProbes, 0);
  EXPECT_EQ(NightTint, 0);
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
  CurrentMission = 2;  // past the list
  LoadBriefing();
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 1);
}

TEST_F(BriefingTest, CustomObjectFillsArticleKind12) {
  // The line order is model, texture, size, durability, hit sound, lift.
  mfix::WriteText("addon/obj.txt", "model.x\ntex.bmp\n44\n300\nhit.wav\n-3\n");
  mfix::WriteText("addon/obj.mif", "Obj\nT\nb\np\n0\n0\n.\\addon\\obj.txt\npic\n!\n");
  ScanAddons();
  AddonListShown = 1;
  CurrentMission = 0;
  LoadBriefing();
  EXPECT_EQ(ArticleKind[12].size, 44);
  // As a signed byte, 300 becomes 300 - 256 = 44.
  EXPECT_EQ(ArticleKind[12].durability, static_cast<int8_t>(300));  // stored as a byte
  EXPECT_EQ(ArticleKind[12].lift, -3);
  EXPECT_EQ(ArticleKind[12].model, 62);
  EXPECT_EQ(ArticleKind[12].texture, 58);
  EXPECT_EQ(ArticleKind[12].hitSound, 14);
  // "!" keeps the previous object.
  mfix::WriteText("addon/obj.mif", "Obj\nT\nb\np\n0\n0\n!\npic\n!\n");
  // No new scan is needed: the list keeps only name and path, and LoadBriefing opens the .mif
  // again each time.
  LoadBriefing();
  EXPECT_EQ(ArticleKind[12].size, 44);

  static CustomObject o;
  // Fields past the end of a short object file read as empty strings and zeros.
  mfix::WriteText("short.txt", "m.x\n");
  FILE* f = std::fopen("short.txt", "r");
  ReadCustomObject(f, &o);
  std::fclose(f);
  EXPECT_STREQ(o.model, "m.x");
  EXPECT_STREQ(o.texture, "");
  EXPECT_EQ(o.size, 0);
  EXPECT_EQ(o.lift, 0);
}

// ---- the add-on list ----

TEST(CompareNoCaseTest, ByteRules) {
  struct Case {
    const char* a;
    const char* b;
    // 0 means equal, 1 that a sorts first, 2 that b does. The expected order is that of signed
    // bytes: 0x80 counts as -128, which is below the terminating 0.
    int result;
  } cases[] = {
      {"abc", "abc", 0}, {"ABC", "abc", 0}, {"Alpha", "zeta", 1}, {"zeta", "Alpha", 2},
      {"ab", "abc", 1},  {"abc", "ab", 2},
      {"ab\x80", "ab", 1},    // bytes from 128 up sort before the end of a string
      {"\xE0", "A", 1},       // and before every ASCII character
      {"[", "a", 1},          // '[' (91) is below 'a' once 'A'..'Z' fold down
      {"_", "A", 1},          // '_' (95) sorts before 'A', which compares as 'a' (97)
      {"_", "a", 1},
      {"\xC0", "\xE0", 1},    // only A..Z fold: 0xC0 and 0xE0 stay apart
  };
  for (const Case& c : cases) EXPECT_EQ(CompareNoCase(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

// AddonCount isn't reset here because ScanAddons sets it itself.
struct AddonScanTest : ::testing::Test {
  mfix::ScratchDir dir;
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
  }
};

TEST_F(AddonScanTest, NamesAreSortedWithoutRegardToCase) {
  mfix::WriteText("addon/z.mif", "zeta\nrest\n");
  mfix::WriteText("addon/a.mif", "Alpha\r\nrest\n");
  mfix::WriteText("addon/m.MIF", "mid\n");
  mfix::WriteText("addon/long.mif", std::string(50, 'L') + "\n");
  // Neither this file nor the folder below, despite its .mif ending, may be listed, so four of the
  // six entries remain. The upper-case .MIF does count.
  mfix::WriteText("addon/notes.txt", "not a mission\n");
  mfix::MakeDirs("addon/folder.mif");
  ScanAddons();
  ASSERT_EQ(AddonCount, 4);
  EXPECT_STREQ(AddonNames[0], "Alpha");
  EXPECT_STREQ(AddonPaths[0], ".\\addon\\a.mif");
  EXPECT_EQ(std::string(AddonNames[1]), std::string(31, 'L'));
  EXPECT_STREQ(AddonNames[2], "mid");
  EXPECT_STREQ(AddonPaths[2], ".\\addon\\m.MIF");
  EXPECT_STREQ(AddonNames[3], "zeta");
  EXPECT_STREQ(AddonPaths[3], ".\\addon\\z.mif");
}

TEST_F(AddonScanTest, EqualNamesKeepTheirOrderAndLongFileNamesAreSkipped) {
  // Written before a.mif, so the order of creation differs from the order the search returns.
  mfix::WriteText("addon/b.mif", "same\n");
  mfix::WriteText("addon/a.mif", "SAME\n");
  mfix::WriteText("addon/" + std::string(56, 'f') + ".mif", "too long a path\n");
  // The prefix ".\addon\" takes 8 bytes and ".mif" 4, so 51 letters make 63 and fit, while the 56
  // above make 68 and don't.
  mfix::WriteText("addon/" + std::string(51, 'g') + ".mif", "fits\n");  // 63 bytes of path
  ScanAddons();
  ASSERT_EQ(AddonCount, 3);
  EXPECT_STREQ(AddonNames[0], "fits");
  EXPECT_STREQ(AddonNames[1], "SAME");  // a.mif comes first from the search
  EXPECT_STREQ(AddonNames[2], "same");
}

TEST_F(AddonScanTest, AtMost64FilesAreListed) {
  for (int i = 0; i < 65; i++) {
    char name[32];
    std::snprintf(name, sizeof name, "addon/m%02d.mif", i);
    // Names run against the file order: m64 holds "mission 0", which would sort first. Its absence
    // shows that the limit applies as files are found, before sorting; a cut after sorting would
    // drop "mission 9", which is m55.
    mfix::WriteText(name, "mission " + std::to_string(64 - i) + "\n");
  }
  ScanAddons();
  ASSERT_EQ(AddonCount, 64);
  for (int i = 0; i < 64; i++)
    EXPECT_STRNE(AddonPaths[i], ".\\addon\\m64.mif");  // the 65th file found is left out
}

TEST_F(AddonScanTest, NoAddonFolderGivesAnEmptyList) {
  // A stale count shows that the scan resets it even when there is nothing to search.
  AddonCount = 5;
  ScanAddons();
  EXPECT_EQ(AddonCount, 0);
}

}  // namespace
