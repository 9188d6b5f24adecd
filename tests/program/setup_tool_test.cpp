// selkhar-setup: defaults, the readable form, round trips, bad input, and
// which file it reads and writes when none is named.
#include <gtest/gtest.h>

#include "program/run_helpers.h"

namespace {

const std::string kSetup = "'" + Stage("selkhar-setup") + "'";

TEST(SetupTool, DefaultsAreWasdAndMouse) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, kSetup + " config.dat").status, 0);
  std::string bytes = ReadAll(dir + "/config.dat");
  ASSERT_EQ(bytes.size(), 47u);
  RunResult shown = RunIn(dir, kSetup + " --print config.dat");
  ASSERT_EQ(shown.status, 0);
  for (const char* line : {"forward        = W", "backward       = S", "strafe_left    = A",
                           "strafe_right   = D", "fire           = LBUTTON", "jump           = SPACE",
                           "full_screen    = no"})
    EXPECT_NE(shown.output.find(line), std::string::npos) << line << "\n" << shown.output;
  // The fire binding is the key table's left mouse button.
  EXPECT_EQ(static_cast<unsigned char>(bytes[17]), 18);
}

TEST(SetupTool, PrintedTextWritesTheSameFileBack) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, kSetup + " --set fire=NUMPAD5 --set sensitivity=255 --set blood=no "
                        "--set crosshair=2 --set walk=NONE a.dat")
                .status,
            0);
  ASSERT_EQ(RunIn(dir, kSetup + " --print a.dat > a.txt").status, 0);
  ASSERT_EQ(RunIn(dir, kSetup + " --from a.txt b.dat").status, 0);
  EXPECT_EQ(ReadAll(dir + "/a.dat"), ReadAll(dir + "/b.dat"));
  std::string bytes = ReadAll(dir + "/b.dat");
  ASSERT_EQ(bytes.size(), 47u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[17]), 9);    // NUMPAD5 in the key table
  EXPECT_EQ(static_cast<unsigned char>(bytes[18]), 255);  // sensitivity
  EXPECT_EQ(static_cast<unsigned char>(bytes[21]), 0);    // blood off
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 255);   // walk unbound
}

TEST(SetupTool, SetKeepsTheOtherSettingsOfAnExistingFile) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, kSetup + " --set sound=no config.dat").status, 0);
  ASSERT_EQ(RunIn(dir, kSetup + " --set jump=CTRL config.dat").status, 0);
  std::string bytes = ReadAll(dir + "/config.dat");
  ASSERT_EQ(bytes.size(), 47u);
  EXPECT_EQ(bytes[20], 0);  // still no sound
  EXPECT_EQ(bytes[9], 21);  // CTRL
}

TEST(SetupTool, BadInputIsRefusedAndWritesNothing) {
  std::string dir = GameDir();  // with no FILE the tool would write here
  ASSERT_EQ(RunIn(dir, kSetup + " config.dat").status, 0);
  std::string before = ReadAll(dir + "/config.dat");
  std::string iniBefore = ReadAll(dir + "/selkhar.ini");
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--set fire=BANANA", "unknown key \"BANANA\""},
      {"--set sensitivity=256", "sensitivity takes a whole number from 0 to 255"},
      {"--set brightness=-1", "brightness takes a whole number"},
      {"--set full_screen=maybe", "full_screen takes yes or no"},
      {"--set colour=red", "unknown setting \"colour\""},
      {"--set fire", "expected name = value"},
      {"--bogus", "unrecognized option"},
      {"a.dat b.dat", "one settings file at most"},
      {"--from /nonexistent.txt", "cannot read /nonexistent.txt"},
      {"--set scale=huge", "scale takes smooth or integer, not \"huge\""},
      {"--set pad_look=0", "pad_look takes a whole number 1-100"},
  };
  for (const Case& c : cases) {
    RunResult r = RunIn(dir, kSetup + " " + c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    EXPECT_EQ(ReadAll(dir + "/config.dat"), before) << c.args;
    EXPECT_EQ(ReadAll(dir + "/selkhar.ini"), iniBefore) << c.args;
  }
  // A bad line in a settings text names its line.
  ASSERT_EQ(RunIn(dir, "printf 'fire = LBUTTON\\njump = NOPE\\n' > bad.txt").status, 0);
  RunResult r = RunIn(dir, kSetup + " --from bad.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
  EXPECT_EQ(ReadAll(dir + "/config.dat"), before);
}

TEST(SetupTool, WritesAndPrintsSelkharIniBesideConfigDat) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, kSetup + " config.dat").status, 0);
  std::string ini = ReadAll(dir + "/selkhar.ini");
  EXPECT_NE(ini.find("scale           = smooth"), std::string::npos) << ini;
  EXPECT_NE(ini.find("pad_look        = 20"), std::string::npos) << ini;

  ASSERT_EQ(RunIn(dir, kSetup + " --set scale=integer --set pad_invert_look=yes config.dat").status, 0);
  RunResult shown = RunIn(dir, kSetup + " --print config.dat");
  ASSERT_EQ(shown.status, 0);
  EXPECT_NE(shown.output.find("fire           = LBUTTON"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("scale           = integer"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("pad_invert_look = yes"), std::string::npos) << shown.output;
  EXPECT_EQ(ReadAll(dir + "/config.dat").size(), 47u) << "config.dat keeps its 47 bytes";

  // A change to config.dat alone leaves a hand-edited selkhar.ini as it is.
  ASSERT_EQ(RunIn(dir, "printf 'scale = integer # mine\n' > selkhar.ini").status, 0);
  ASSERT_EQ(RunIn(dir, kSetup + " --set jump=CTRL config.dat").status, 0);
  EXPECT_EQ(ReadAll(dir + "/selkhar.ini"), "scale = integer # mine\n");

  // What --print shows writes both files back the same.
  ASSERT_EQ(RunIn(dir, kSetup + " --print config.dat > all.txt && mkdir b && " + kSetup +
                           " --from all.txt b/config.dat")
                .status,
            0);
  EXPECT_EQ(ReadAll(dir + "/b/config.dat"), ReadAll(dir + "/config.dat"));
  EXPECT_NE(ReadAll(dir + "/b/selkhar.ini").find("scale           = integer"), std::string::npos);

  // A bad value is named with its line and the default the game will use.
  ASSERT_EQ(RunIn(dir, "printf '\npad_look = 500\n' > selkhar.ini").status, 0);
  RunResult warned = RunIn(dir, kSetup + " --print config.dat");
  EXPECT_EQ(warned.status, 0);
  EXPECT_NE(warned.output.find("selkhar.ini:2: pad_look = \"500\" is not a whole number 1-100; "
                               "using the default 20"),
            std::string::npos)
      << warned.output;
}

TEST(SetupTool, PrintsAShortFileAsTheGameReadsIt) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, ": > config.dat").status, 0);
  RunResult r = RunIn(dir, kSetup + " --print config.dat");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.output.rfind("# read from config.dat\n", 0), 0u) << r.output;
  // Every binding byte 0 is the Up arrow; sensitivity 0; window.
  EXPECT_NE(r.output.find("fire           = UP"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("sensitivity    = 0"), std::string::npos);
}

// With no FILE: the file the game reads, written back where it may be.
TEST(SetupTool, WithNoFileTheGamesOwnFileIsReadAndWritten) {
  std::string dir = GameDir();
  std::string player = PlayerConfigDir() + "/config.dat";
  RunIn("/", "rm -rf '" + PlayerConfigDir() + "'");

  // Nothing to print yet: both paths are named.
  RunResult r = RunIn(dir, kSetup + " --print");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find(player), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(dir + "/config.dat"), std::string::npos) << r.output;

  // A staged tree's own file is read and written in place.
  ASSERT_EQ(RunIn(dir, kSetup + " config.dat").status, 0);
  r = RunIn(dir, kSetup + " --set sensitivity=30");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("wrote " + dir + "/config.dat"), std::string::npos) << r.output;
  EXPECT_EQ(static_cast<unsigned char>(ReadAll(dir + "/config.dat")[18]), 30);
  EXPECT_EQ(ReadAll(player), "");

  // Once the player has a file of their own, it wins both ways.
  ASSERT_EQ(RunIn(dir, "mkdir -p '" + PlayerConfigDir() + "' && cp config.dat '" + player + "'").status, 0);
  ASSERT_EQ(RunIn(dir, kSetup + " --set sensitivity=37").status, 0);
  r = RunIn(dir, kSetup + " --print");
  EXPECT_EQ(r.output.rfind("# read from " + player + "\n", 0), 0u) << r.output;
  EXPECT_NE(r.output.find("sensitivity    = 37"), std::string::npos) << r.output;
  EXPECT_EQ(static_cast<unsigned char>(ReadAll(dir + "/config.dat")[18]), 30);
  // selkhar.ini goes its own way: the player has none, so the tree's is used.
  ASSERT_EQ(RunIn(dir, kSetup + " --set scale=integer").status, 0);
  r = RunIn(dir, kSetup + " --print");
  EXPECT_NE(r.output.find("# read from " + dir + "/selkhar.ini\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("scale           = integer"), std::string::npos) << r.output;
  EXPECT_EQ(ReadAll(PlayerConfigDir() + "/selkhar.ini"), "");

  // With neither file the player's is made, folder and all.
  RunIn("/", "rm -rf '" + PlayerConfigDir() + "'");
  ASSERT_EQ(RunIn(dir, "rm config.dat").status, 0);
  r = RunIn(dir, kSetup + " --set crosshair=2");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(ReadAll(player).size(), 47u);
  EXPECT_EQ(ReadAll(dir + "/config.dat"), "");
  RunIn("/", "rm -rf '" + PlayerConfigDir() + "'");
}

}  // namespace
