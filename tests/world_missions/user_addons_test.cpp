// Add-ons in the player's own folder: listed with the game's, sorted
// together, and their ".\addon\..." paths reach the player's folder.
#include <gtest/gtest.h>

#include <string>

#include "app/briefing_load.h"
#include "core/flow_state.h"
#include "core/game.h"
#include "mission_fixtures.h"
#include "platform/os.h"
#include "world/addons.h"
#include "world/articles.h"
#include "world/briefing.h"

namespace {

struct UserAddonTest : ::testing::Test {
  mfix::ScratchDir dir;  // the game's folder
  std::string user;      // the player's, inside it for the clean-up
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    Running = 1;
    user = dir.path + "/player";
    mfix::MakeDirs(user + "/addon");
    OsSetUserFolder(user.c_str());
  }
  void TearDown() override { OsSetUserFolder(""); }
};

TEST_F(UserAddonTest, BothFoldersAreListedTogetherByName) {
  mfix::WriteText("addon/z.mif", "zeta\n");
  mfix::WriteText("addon/dup.mif", "the game's copy\n");
  mfix::WriteText(user + "/addon/a.mif", "Alpha\n");
  mfix::WriteText(user + "/addon/m.mif", "mid\n");
  // Same file name as the game's: ".\addon\DUP.mif" would open the game's.
  mfix::WriteText(user + "/addon/DUP.mif", "the player's copy\n");
  ScanAddons();
  ASSERT_EQ(AddonCount, 4);
  const char* names[] = {"Alpha", "mid", "the game's copy", "zeta"};
  const char* paths[] = {".\\addon\\a.mif", ".\\addon\\m.mif", ".\\addon\\dup.mif", ".\\addon\\z.mif"};
  for (int i = 0; i < 4; i++) {
    EXPECT_STREQ(AddonNames[i], names[i]) << i;
    EXPECT_STREQ(AddonPaths[i], paths[i]) << i;
  }
  // With no player's folder only the game's are listed.
  OsSetUserFolder("");
  ScanAddons();
  EXPECT_EQ(AddonCount, 2);
}

TEST_F(UserAddonTest, OnlyThePlayersFolderHoldsAddons) {
  mfix::WriteText(user + "/addon/only.mif", "Only\n");
  ScanAddons();
  ASSERT_EQ(AddonCount, 1);
  EXPECT_STREQ(AddonNames[0], "Only");
}

TEST_F(UserAddonTest, ThePlayersAddonNamesItsFilesAsTheGamesDo) {
  mfix::WriteText(user + "/addon/obj.txt", "model.x\ntex.bmp\n21\n40\nhit.wav\n2\n");
  mfix::WriteText(user + "/addon/mine.mif",
                  "Mine\nMINE\n.\\addon\\mine.bd1\n.\\addon\\mine.pd1\n0\n0\n.\\ADDON\\obj.txt\npic\n!\n"
                  "In the player's folder.\n");
  ScanAddons();
  ASSERT_EQ(AddonCount, 1);
  AddonListShown = 1;
  CurrentMission = 0;
  LoadBriefing();
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
  EXPECT_EQ(GameState, Briefing);
  EXPECT_STREQ(BriefingText, "In the player's folder.\n");
  EXPECT_EQ(ArticleKind[12].size, 21);  // the custom object came from the player's folder
  // The game's folder comes first for a path both hold.
  mfix::WriteText("addon/obj.txt", "model.x\ntex.bmp\n33\n40\nhit.wav\n2\n");
  LoadBriefing();
  EXPECT_EQ(ArticleKind[12].size, 33);
  char resolved[OsPathSize];
  EXPECT_TRUE(OsResolvePath(".\\addon\\mine.mif", resolved, sizeof resolved));
  EXPECT_EQ(std::string(resolved), user + "/addon/mine.mif");
  // Full paths are never looked up in the player's folder.
  EXPECT_FALSE(OsResolvePath("/addon/mine.mif", resolved, sizeof resolved));
}

}  // namespace
