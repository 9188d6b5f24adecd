// The replay options as a player meets them: a replay file the game or the
// sim cannot use is named with its line in one message and nothing else
// happens; the game's command line refuses what does not fit together.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/replay_watch.h"
// Running the staged programs in a scratch folder.
#include "program/run_helpers.cpp"

namespace {

const std::string Config(47 * 2, '0');
const std::string Header = "selkhar-replay 1\nmission 8\nseed 5\nvariant 0\nconfig " + Config + "\n";

// The ASSERT leaves only this function, so the calling test goes on after a failed open.
void Write(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Counts newline characters, so a message is one line only if it ends with a newline.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(ReplayProcess, ABadReplayIsOneMessageAndNothingElse) {
  struct Case {
    const char* what;
    std::string text;
    const char* where;
  };
  const Case cases[] = {
      {"truncated", Header + "0 down W\n", "bad.rec:7: the replay stops before its 'end' line"},
      {"an unknown line", Header + "0 dance\n", "bad.rec:6: unknown line '0 dance'"},
      {"frames going backwards", Header + "9 down W\n3 up W\nend 10 result 0 hash 1\n",
       "bad.rec:7: frame 3 goes backwards"},
      {"an absurd number", Header + "0 move 1 99999999\nend 10 result 0 hash 1\n",
       "bad.rec:6: bad movement"},
      {"a row out of range", "selkhar-replay 1\nmission 64\n", "bad.rec:2: catalogue row '64'"},
      {"a config of the wrong length", "selkhar-replay 1\nconfig 0102\n",
       "bad.rec:2: the config must be the 47 bytes"},
      {"a missing add-on",
       "selkhar-replay 1\naddon addon/not-there.mif\nseed 5\nvariant 0\nconfig " + Config +
           "\nend 10 result 0 hash 1\n",
       "bad.rec:2: no add-on file 'addon/not-there.mif'"},
  };
  const std::string dir = ScratchDir();
  for (const Case& c : cases) {
    Write(dir + "/bad.rec", c.text);
    // No config.dat and no display here: a game that went on would say so.
    RunResult game = RunIn(dir, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                    Stage("selkhar") + "' --play bad.rec");
    EXPECT_EQ(game.status, 2) << c.what << ": " << game.output;
    EXPECT_EQ(Lines(game.output), 1) << c.what << ": " << game.output;
    EXPECT_NE(game.output.find("selkhar: " + std::string(c.where)), std::string::npos)
        << c.what << ": " << game.output;

    // The sim gets the same file and must give the same text after its own name, so both programs
    // word and number an error alike.
    RunResult sim = RunIn(dir, "'" + Stage("selkhar-sim") + "' --replay bad.rec");
    EXPECT_EQ(sim.status, 2) << c.what << ": " << sim.output;
    EXPECT_EQ(Lines(sim.output), 1) << c.what << ": " << sim.output;
    EXPECT_NE(sim.output.find("selkhar-sim: " + std::string(c.where)), std::string::npos)
        << c.what << ": " << sim.output;
  }
  // Takes the --timedemo route in place of --play. The file cannot be opened, so the message has
  // no line number.
  RunResult gone = RunIn(dir, "'" + Stage("selkhar") + "' --timedemo gone.rec");
  EXPECT_EQ(gone.status, 2);
  EXPECT_NE(gone.output.find("gone.rec: cannot open the replay"), std::string::npos) << gone.output;
  RunIn(dir, "rm -rf '" + dir + "'");
}

TEST(ReplayProcess, TheGameWatchesOnlyReplaysOfItsOwnTables) {
  const std::string dir = ScratchDir();
  std::string text = Header + "end 10 result 0 hash 1\n";
  // 9 is the length of "variant 0", so only the digit changes. The parser accepts variants 0 and
  // 1, which means the refusal has to come from the game itself and not from a bad file.
  text.replace(text.find("variant 0"), 9, "variant 1");
  Write(dir + "/alt.rec", text);
  RunResult r = RunIn(dir, "env -u DISPLAY '" + Stage("selkhar") + "' --play alt.rec");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("watch it with selkhar-alt"), std::string::npos) << r.output;
  RunIn(dir, "rm -rf '" + dir + "'");
}

TEST(GameCommandLine, AnAddonThatCannotBeOpenedOrListedStopsTheGame) {
  const std::string dir = ScratchDir();
  const std::string game = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + Stage("selkhar") + "'";
  RunResult gone = RunIn(dir, game + " --addon nothere.mif");
  EXPECT_EQ(gone.status, 2) << gone.output;
  // The option gave a bare name but the message holds the whole path: the name is taken relative
  // to the folder the game was started in.
  EXPECT_NE(gone.output.find("no add-on file '" + dir + "/nothere.mif'"), std::string::npos)
      << gone.output;
  // The folder's name has 53 characters. With the slash before it and "/m.mif" after it that makes
  // 60, so a scratch path of 4 or more characters goes over the limit of 63. The option is just
  // "m.mif", which shows that the full path is what gets measured.
  const std::string deep = dir + "/a-folder-name-long-enough-to-overflow-the-add-on-list";
  // The file has to exist, or the run could end with the missing-file message before its length
  // matters.
  RunIn(dir, "mkdir -p '" + deep + "' && touch '" + deep + "/m.mif'");
  RunResult longer = RunIn(deep, game + " --addon m.mif");
  EXPECT_EQ(longer.status, 2) << longer.output;
  EXPECT_NE(longer.output.find("longer than the add-on list holds (63 characters)"), std::string::npos)
      << longer.output;
  RunIn(dir, "rm -rf '" + dir + "'");
}

TEST(GameCommandLine, OptionsAndWhatDoesNotGoTogether) {
  struct Case {
    std::vector<std::string> args;
    GameArguments result;
    const char* error;  // expected in the message
  };
  // A value may be the next word or follow an equals sign. An option with no word after it and one
  // with nothing after the equals sign give the same message.
  const Case cases[] = {
      {{"--mission", "8"}, GameArgumentsRun, ""},
      {{"--mission=57", "--record", "r.rec"}, GameArgumentsRun, ""},
      {{"--addon", "addon/x.mif", "--record=r.rec"}, GameArgumentsRun, ""},
      {{"--play", "r.rec"}, GameArgumentsRun, ""},
      {{"--timedemo", "r.rec"}, GameArgumentsRun, ""},
      {{"--help"}, GameArgumentsHelp, ""},
      {{"--mission", "58"}, GameArgumentsBad, "unknown mission row '58' (0-57)"},
      {{"--mission", "x"}, GameArgumentsBad, "unknown mission row 'x'"},
      {{"--mission"}, GameArgumentsBad, "'--mission' needs a value"},
      {{"--record="}, GameArgumentsBad, "'--record' needs a value"},
      {{"--mission", "1", "--addon", "a.mif"}, GameArgumentsBad, "only one of --mission and --addon"},
      {{"--play", "a", "--timedemo", "b"}, GameArgumentsBad, "only one of --play and --timedemo"},
      {{"--play", "a", "--record", "b"}, GameArgumentsBad, "take no other option"},
      {{"--play", "a", "--mission", "3"}, GameArgumentsBad, "take no other option"},
      {{"--fast"}, GameArgumentsBad, "unknown option '--fast'"},
      {{"mission"}, GameArgumentsBad, "unknown option 'mission'"},
  };
  for (const Case& c : cases) {
    // The first word takes the place of the program name, as in a real argv.
    std::vector<std::string> words = {"selkhar"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // Pointers are taken only once words is complete, since adding a string later could move the
    // storage and leave them dangling. data() gives writable text with a closing null.
    for (std::string& w : words) argv.push_back(w.data());
    GameOptions o;
    std::string error;
    EXPECT_EQ(ParseGameArguments(static_cast<int>(argv.size()), argv.data(), &o, &error), c.result)
        << c.args[0] << " " << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.args[0] << ": " << error;
  }
  GameOptions o;
  std::string error;
  char a0[] = "selkhar", a1[] = "--timedemo", a2[] = "t.rec";
  char* argv[] = {a0, a1, a2};
  ASSERT_EQ(ParseGameArguments(3, argv, &o, &error), GameArgumentsRun);
  // --timedemo sets its own flag and also puts the file name in replay.
  EXPECT_TRUE(o.timedemo);
  EXPECT_EQ(o.replay, "t.rec");
}

TEST(Timedemo, ReportsFramesRateMedianAndSlowest) {
  const unsigned long long odd[] = {1000, 3000, 2000};
  // Frame times and the total are in microseconds, and the times need not be sorted. The middle of
  // 1000, 2000 and 3000 is 2.00 ms. 3 frames in 0.006 s make 500.0 a second, although the time
  // itself prints rounded as 0.01.
  EXPECT_EQ(TimedemoLine(odd, 3, 6000),
            "3 frames in 0.01 s: 500.0 frames/s (median 2.00 ms, slowest 3.00 ms)");
  const unsigned long long even[] = {4000, 1000, 2000, 30000};
  // An even count takes the mean of the middle two: 1000, 2000, 4000, 30000 gives (2000 + 4000) /
  // 2 = 3000, or 3.00 ms. The rate comes from the total passed in, 4 frames in 2 s, and not from
  // the sum of the frame times, which is only 0.037 s.
  EXPECT_EQ(TimedemoLine(even, 4, 2000000),
            "4 frames in 2.00 s: 2.0 frames/s (median 3.00 ms, slowest 30.00 ms)");
  // With no frames and no time every figure must print as 0, without a division by zero or a read
  // through the null pointer.
  EXPECT_EQ(TimedemoLine(nullptr, 0, 0),
            "0 frames in 0.00 s: 0.0 frames/s (median 0.00 ms, slowest 0.00 ms)");
}

}  // namespace
