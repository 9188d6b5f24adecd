// selkhar-setup: defaults, the readable form, round trips and bad input.
#include <gtest/gtest.h>

#include "program/run_helpers.h"

namespace {

const std::string kSetup = "'" + Stage("selkhar-setup") + "'";

TEST(SetupTool, DefaultsAreWasdAndMouse) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, kSetup).status, 0);
  std::string bytes = ReadAll(dir + "/config.dat");
  ASSERT_EQ(bytes.size(), 47u);
  RunResult shown = RunIn(dir, kSetup + " --print");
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
  ASSERT_EQ(RunIn(dir, kSetup + " --set sound=no").status, 0);
  ASSERT_EQ(RunIn(dir, kSetup + " --set jump=CTRL").status, 0);
  std::string bytes = ReadAll(dir + "/config.dat");
  ASSERT_EQ(bytes.size(), 47u);
  EXPECT_EQ(bytes[20], 0);  // still no sound
  EXPECT_EQ(bytes[9], 21);  // CTRL
}

TEST(SetupTool, BadInputIsRefusedAndWritesNothing) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, kSetup).status, 0);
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
  ASSERT_EQ(RunIn(dir, kSetup).status, 0);
  std::string ini = ReadAll(dir + "/selkhar.ini");
  EXPECT_NE(ini.find("scale           = smooth"), std::string::npos) << ini;
  EXPECT_NE(ini.find("pad_look        = 20"), std::string::npos) << ini;

  ASSERT_EQ(RunIn(dir, kSetup + " --set scale=integer --set pad_invert_look=yes").status, 0);
  RunResult shown = RunIn(dir, kSetup + " --print");
  ASSERT_EQ(shown.status, 0);
  EXPECT_NE(shown.output.find("fire           = LBUTTON"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("scale           = integer"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("pad_invert_look = yes"), std::string::npos) << shown.output;
  EXPECT_EQ(ReadAll(dir + "/config.dat").size(), 47u) << "config.dat keeps its 47 bytes";

  // A change to config.dat alone leaves a hand-edited selkhar.ini as it is.
  ASSERT_EQ(RunIn(dir, "printf 'scale = integer # mine\n' > selkhar.ini").status, 0);
  ASSERT_EQ(RunIn(dir, kSetup + " --set jump=CTRL").status, 0);
  EXPECT_EQ(ReadAll(dir + "/selkhar.ini"), "scale = integer # mine\n");

  // What --print shows writes both files back the same.
  ASSERT_EQ(RunIn(dir, kSetup + " --print > all.txt && mkdir b && " + kSetup +
                           " --from all.txt b/config.dat")
                .status,
            0);
  EXPECT_EQ(ReadAll(dir + "/b/config.dat"), ReadAll(dir + "/config.dat"));
  EXPECT_NE(ReadAll(dir + "/b/selkhar.ini").find("scale           = integer"), std::string::npos);

  // A bad value is named with its line and the default the game will use.
  ASSERT_EQ(RunIn(dir, "printf '\npad_look = 500\n' > selkhar.ini").status, 0);
  RunResult warned = RunIn(dir, kSetup + " --print");
  EXPECT_EQ(warned.status, 0);
  EXPECT_NE(warned.output.find("selkhar.ini:2: pad_look = \"500\" is not a whole number 1-100; "
                               "using the default 20"),
            std::string::npos)
      << warned.output;
}

TEST(SetupTool, PrintsAShortFileAsTheGameReadsIt) {
  std::string dir = ScratchDir();
  ASSERT_EQ(RunIn(dir, ": > config.dat").status, 0);
  RunResult r = RunIn(dir, kSetup + " --print");
  ASSERT_EQ(r.status, 0);
  // Every binding byte 0 is the Up arrow; sensitivity 0; window.
  EXPECT_NE(r.output.find("fire           = UP"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("sensitivity    = 0"), std::string::npos);
}

}  // namespace
