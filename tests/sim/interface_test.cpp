// The command line of selkhar-sim: its errors, the add-on, input, render,
// seed and variant options, on a small add-on mission of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/image.h"
#include "sim/sim_process.h"

namespace {

using Args = std::vector<std::string>;

// Any stat failure counts as absent, so an unreadable folder on the way also gives false; a folder
// at the path itself gives true.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The record of the player in the summary.
size_t PlayerRecord(const std::string& json) {
  // The result is an offset into the summary text, for JsonNumberAt to start reading from. With
  // playerIndex -1, as in a demo or the opening, no record should match and npos comes back, so
  // callers assert on it before reading fields.
  int player = static_cast<int>(JsonNumberAt(json, "playerIndex"));
  for (size_t at : HumanRecords(json))
    if (JsonNumberAt(json, "i", at) == player) return at;
  return std::string::npos;
}

// The message is the text that must follow "selkhar-sim: " directly. It may stop short of the
// line's end, as "give only one of" does, because it is looked for as a substring.
struct BadCall {
  Args args;
  const char* message;
};

// Status 2 is kept for calls that are wrong in themselves. A correct call whose game data is
// missing ends with status 1, as the SimAddon and SimRoot tests below expect.
TEST(SimArguments, BadArgumentsStopWithStatus2AndOneClearLine) {
  // Several cases sit on the edge of a range: row 65 is one past the last row 64, and seed
  // 4294967296 is 2 to the 32nd, one more than 32 bits hold. The value 3x checks that digits
  // followed by other text are refused, not cut to 3.
  const BadCall cases[] = {
      {{}, "give --mission ROW, --addon FILE.mif, --startup, --replay FILE or --survey ROWS"},
      {{"--survey", "58"}, "bad rows '58'"},
      {{"--survey", "9-3"}, "bad rows '9-3'"},
      {{"--place", "x"}, "bad rows 'x'"},
      {{"--survey", "all", "--seeds", "0"}, "bad --seeds '0'"},
      {{"--survey", "all", "--mission", "1"}, "give only one of"},
      {{"--startup", "--autopilot", "auto"}, "--autopilot plays a briefed row"},
      {{"--mission", "60", "--autopilot", "auto"}, "--autopilot plays a briefed row"},
      {{"--mission", "1", "--record", "x.rec"}, "--record writes what the autopilot plays"},
      {{"--mission", "65"}, "unknown catalogue row '65' (0-64)"},
      {{"--mission", "-1"}, "unknown catalogue row '-1'"},
      {{"--mission", "3x"}, "unknown catalogue row '3x'"},
      {{"--mission"}, "option '--mission' needs a value"},
      {{"--mission", "1", "--frames", "-5"}, "bad frame count '-5'"},
      {{"--mission", "1", "--frames", ""}, "bad frame count ''"},
      {{"--mission", "1", "--seed", "4294967296"}, "bad seed '4294967296'"},
      {{"--mission", "1", "--addon", "x.mif"}, "give only one of"},
      {{"--startup", "--render", "0", "--out", "x"}, "bad --render interval '0'"},
      {{"--startup", "--render", "5"}, "--render needs --out DIR"},
      {{"--startup", "--out", "x"}, "--out needs --render EVERY"},
      {{"--startup", "--colour"}, "unknown option '--colour'"},
      {{"--startup", "-x"}, "unknown option '-x'"},
      {{"--startup", "extra"}, "unexpected argument 'extra'"},
      {{"--addon", "/nonexistent/x.mif"}, "cannot open the add-on file"},
      {{"--root", "/nonexistent", "--startup"}, "no data tree at '/nonexistent'"},
      {{"--mission", "1", "--input", "/nonexistent/in.txt"}, "cannot open input script"},
      {{"--mission", "1", "--restart-every", "0"}, "bad --restart-every '0'"},
      {{"--mission", "1", "--rss-check", "x"}, "bad --rss-check frame 'x'"},
      {{"--mission", "1", "--rss-check", "300"}, "--rss-check needs a frame before the last"},
      {{"--addon", "/dev/zero"}, "cannot open the add-on file"},
      {{"--replay", "r.rec", "--frames", "9"}, "a replay brings its own frames, seed, input and tables"},
      {{"--replay", "r.rec", "--mission", "3"}, "give only one of"},
      {{"--replay", ""}, "--replay needs a file name"},
  };
  for (const BadCall& c : cases) {
    SimRun r = RunSim(c.args);
    std::string call;
    // The arguments are joined again just to name the failing case; the first case has none and
    // shows as an empty string.
    for (const std::string& a : c.args) call += a + " ";
    EXPECT_EQ(r.status, 2) << call;
    EXPECT_NE(r.err.find("selkhar-sim: " + std::string(c.message)), std::string::npos)
        << call << "\n" << r.err;
    EXPECT_NE(r.err.find("Try 'selkhar-sim --help'"), std::string::npos) << call;
    // Standard output is for the summary alone, so a refused call must leave it empty for whoever
    // parses it.
    EXPECT_EQ(r.out, "") << call;
  }
}

// A device or FIFO given as a replay would be read for ever: it is no replay.
TEST(SimArguments, ASpecialFileIsNoReplay) {
  // The path opens without error and has no end, so a refusal has to come from the kind of file it
  // is. Without one this run would not return.
  SimRun r = RunSim({"--replay", "/dev/zero"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("/dev/zero: cannot open the replay"), std::string::npos) << r.err;
}

// Asking for help is a successful call, so the text is expected on standard output with status 0,
// while errors go to standard error. A new option is covered here once its word is added to the
// list.
TEST(SimArguments, HelpDescribesEveryOption) {
  SimRun r = RunSim({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* word : {"Usage: selkhar-sim", "--root", "--mission", "--addon", "--startup",
                           "--frames", "--seed", "--input", "--render", "--out", "--variant", "--survey",
                           "--seeds", "--place", "--place-defence", "--face-open",
                           "--autopilot", "--record", "--sound", "--restart-every", "--rss-check"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST(SimArguments, AnAddonPathTooLongForTheGamesListIsRefused) {
  AddonFixture fx;
  // The folder name alone is 70 characters, so the path passes the limit of 63 however short the
  // scratch folder's own path is.
  std::string deep = fx.dir + "/" + std::string(70, 'd');
  ASSERT_EQ(mkdir(deep.c_str(), 0777), 0);
  // The file really exists, so the refusal cannot be put down to a missing file.
  std::string mif = fx.Write(std::string(70, 'd') + "/m.mif", "x\n");
  SimRun r = RunSim({"--addon", mif});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("longer than the game's add-on list holds (63 characters)"),
            std::string::npos)
      << r.err;
}

// The message starts at the colon before the line number; the test puts the script's path in
// front, since that is known only at run time.
struct BadScript {
  const char* text;
  const char* message;
};

TEST(SimInputScript, ABadLineIsNamedWithItsNumber) {
  AddonFixture fx;
  const BadScript cases[] = {
      {"x down W\n", ":1: bad frame number 'x'"},
      {"# fine\n\n5 jump W\n", ":3: unknown action 'jump' (down, up, move or pad)"},
      {"5 down\n", ":1: 'down' takes one key name"},
      {"5 up W S\n", ":1: 'up' takes one key name"},
      {"1 down W\n5 down NOPE\n", ":2: unknown key 'NOPE'"},
      {"5 move 3\n", ":1: 'move' takes DX and DY"},
      {"5 move a b\n", ":1: bad movement 'a b'"},
      {"7\n", ":1: missing action after the frame"},
      {"-3 down W\n", ":1: bad frame number '-3'"},
      {"5 pad down Z\n", ":1: unknown pad button 'Z'"},
      {"5 pad LEFTZ 100\n", ":1: unknown pad axis 'LEFTZ'"},
      {"5 pad LEFTX 32768\n", ":1: pad axis value '32768' is not -32768..32767"},
      {"5 pad\n", ":1: 'pad' takes AXIS VALUE, down BUTTON or up BUTTON"},
  };
  for (const BadScript& c : cases) {
    std::string script = fx.Write("in.txt", c.text);
    SimRun r = RunSim({"--addon", fx.mif, "--frames", "1", "--input", script});
    EXPECT_EQ(r.status, 2) << c.text;
    // Path and message are joined before the search, so the error must read as path, colon, line
    // number with nothing in between.
    EXPECT_NE(r.err.find(script + c.message), std::string::npos) << c.text << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.text;
  }
}

// The one script mixes the accepted forms: Windows line ends, leading spaces, a comment after an
// event, a lower case key, a plus sign and a last line without a line end. Its movement for frame
// 4 also stands after the event for frame 9, so lines need not be in frame order.
TEST(SimInputScript, CommentsBlankLinesLetterCaseAndWindowsLineEndsAreAccepted) {
  AddonFixture fx;
  std::string script =
      fx.Write("in.txt", "# walk a little\r\n\r\n  3 down w   # lower case\r\n9 up W\r\n4 move -2 +3");
  // Twelve frames reach past the last event at frame 9, so all three take effect within the run.
  SimRun r = RunSim({"--addon", fx.mif, "--frames", "12", "--input", script});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(SimInputScript, HeldForwardKeyAndMouseMoveThePlayer) {
  AddonFixture fx;
  // The run without input is the baseline: same mission, length and default seed, so a difference
  // in the later runs comes from their scripts.
  SimRun still = RunSim({"--addon", fx.mif, "--frames", "100"});
  ASSERT_EQ(still.status, 0) << still.err;
  size_t p0 = PlayerRecord(still.out);
  ASSERT_NE(p0, std::string::npos) << still.out;

  // An event applies before its frame is played, so the key is held for frames 5 to 59, which is
  // 55 frames of walking.
  std::string walk = fx.Write("walk.txt", "5 down W\n60 up W\n");
  SimRun walked = RunSim({"--addon", fx.mif, "--frames", "100", "--input", walk});
  ASSERT_EQ(walked.status, 0) << walked.err;
  size_t p1 = PlayerRecord(walked.out);
  ASSERT_NE(p1, std::string::npos);
  // Facing +z: forward is +z, and nothing is in the way.
  EXPECT_GT(JsonNumberAt(walked.out, "z", p1) - JsonNumberAt(still.out, "z", p0), 2.0);
  // The hash must change along with the position, which shows that it covers what the input did to
  // the game.
  EXPECT_NE(JsonStringOf(walked.out, "hash"), JsonStringOf(still.out, "hash"));

  std::string turn = fx.Write("turn.txt", "5 move 100 0\n");
  SimRun turned = RunSim({"--addon", fx.mif, "--frames", "100", "--input", turn});
  ASSERT_EQ(turned.status, 0) << turned.err;
  size_t p2 = PlayerRecord(turned.out);
  ASSERT_NE(p2, std::string::npos);
  // The size of the turn is what counts here, not its direction, hence the absolute difference.
  EXPECT_GT(std::fabs(JsonNumberAt(turned.out, "yaw", p2) - JsonNumberAt(still.out, "yaw", p0)),
            0.1);

  // Scripted runs repeat exactly too.
  SimRun again = RunSim({"--addon", fx.mif, "--frames", "100", "--input", walk});
  // Timing figures differ between two equal runs, so they are taken out of both summaries before
  // the texts are compared.
  EXPECT_EQ(WithoutTiming(again.out), WithoutTiming(walked.out));
}

TEST(SimInputScript, PadEventsMoveTurnAndFireThePlayer) {
  AddonFixture fx;
  SimRun still = RunSim({"--addon", fx.mif, "--frames", "100"});
  ASSERT_EQ(still.status, 0) << still.err;
  size_t p0 = PlayerRecord(still.out);
  ASSERT_NE(p0, std::string::npos) << still.out;

  // The two sticks overlap: the left one is held from frame 5 to 59 and the right one from 5 to 7,
  // so the player turns while running. The button X goes down and up before the same frame 90.
  // Events are grouped by control, so frame 5 appears again after frame 60.
  std::string script = fx.Write("pad.txt",
                                "5 pad LEFTY -32768\n60 pad LEFTY 0\n"
                                "5 pad RIGHTX 32767\n8 pad RIGHTX 0\n"
                                "70 pad TRIGGERRIGHT 32767\n80 pad TRIGGERRIGHT 0\n"
                                "90 pad down X\n90 pad up X\n");
  SimRun padded = RunSim({"--addon", fx.mif, "--frames", "100", "--input", script});
  ASSERT_EQ(padded.status, 0) << padded.err;
  size_t p1 = PlayerRecord(padded.out);
  ASSERT_NE(p1, std::string::npos);
  const double dx = JsonNumberAt(padded.out, "x", p1) - JsonNumberAt(still.out, "x", p0);
  const double dz = JsonNumberAt(padded.out, "z", p1) - JsonNumberAt(still.out, "z", p0);
  // The turn changes which way forward is, so z alone would not do as it does in the keyboard
  // test. The squared distance is compared with 4.0, that is 2 units: 1.5 along both axes gives
  // 4.5 and passes.
  EXPECT_GT(dx * dx + dz * dz, 4.0) << "the left stick ran the player forward";
  EXPECT_GT(std::fabs(JsonNumberAt(padded.out, "yaw", p1) - JsonNumberAt(still.out, "yaw", p0)),
            0.1)
      << "the right stick turned";
  // Nobody else has anyone to fight in this mission, so a round counted here is the player's.
  EXPECT_GT(JsonNumberAt(padded.out, "roundsFired"), 0) << "the right trigger fired";

  SimRun again = RunSim({"--addon", fx.mif, "--frames", "100", "--input", script});
  EXPECT_EQ(WithoutTiming(again.out), WithoutTiming(padded.out));
}

TEST(SimAddon, BriefsAndPlaysTheAddonMission) {
  AddonFixture fx;
  SimRun r = RunSim({"--addon", fx.mif, "--frames", "50"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& j = r.out;
  // An add-on mission has no catalogue row, so -1 stands in the place of 0 to 64.
  EXPECT_EQ(JsonNumberAt(j, "mission"), -1);
  EXPECT_EQ(JsonNumberAt(j, "frames"), 50);
  EXPECT_EQ(JsonNumberAt(j, "gameState"), 3) << "fading out, not yet the result page";
  // Nobody of another team: the objective is met in the first frame.
  EXPECT_EQ(JsonNumberAt(j, "missionResult"), 1);
  // The mission's own count stops when the result is decided, in the first frame, while the run
  // goes on to the 50 frames it was asked for.
  EXPECT_EQ(JsonNumberAt(j, "missionFrames"), 1);
  EXPECT_EQ(JsonNumberAt(j, "playerIndex"), 0);
  EXPECT_EQ(HumanRecords(j).size(), 3u);
  EXPECT_EQ(JsonNumberAt(j, "pickups"), 1);
  EXPECT_EQ(JsonNumberAt(j, "articles"), 1);
  EXPECT_EQ(JsonNumberAt(j, "bullets"), 0) << "nobody fights a friend";
  EXPECT_EQ(JsonStringOf(j, "hash").size(), 16u);
  for (const char* key : {"roundsFired", "bulletHits", "pelletHits", "headShots",
                          "pelletHeadShots", "kills", "effects", "grenades", "decals",
                          "meshSlotsLoaded", "textureSlotsLoaded", "simMicrosPerFrame",
                          "renderMillisPerFrame"}) {
    // Many of these counts are rightly zero here, so the value cannot tell a zero from a missing
    // key; the found flag does.
    bool found = false;
    JsonNumberAt(j, key, 0, &found);
    EXPECT_TRUE(found) << key;
  }
  EXPECT_EQ(j.back(), '\n');
  // The first line end in the text must be its last character, so a reader can take the summary as
  // a single line.
  EXPECT_EQ(j.find('\n'), j.size() - 1) << "one line";
}

TEST(SimAddon, AFightPlaysTheSameWayEveryTime) {
  // The argument adds the enemies; the fixture without it has nobody of another team.
  AddonFixture fx(true);
  SimRun a = RunSim({"--addon", fx.mif, "--frames", "300", "--seed", "5"});
  ASSERT_EQ(a.status, 0) << a.err;
  // Two armed enemies in the open: the player is hit, or dead by now.
  size_t at = HumanRecords(a.out).at(0);
  // Either sign is enough. For example hp 80 with state 2 passes as hit, and a state other than 2
  // passes whatever hp says; hp 115 with state 2 would mean an untouched player.
  EXPECT_TRUE(JsonNumberAt(a.out, "hp", at) < 115 || JsonNumberAt(a.out, "state", at) != 2)
      << a.out;
  SimRun b = RunSim({"--addon", fx.mif, "--frames", "300", "--seed", "5"});
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(WithoutTiming(b.out), WithoutTiming(a.out));
}

TEST(SimAddon, MissingMissionFilesGiveTheGamesMessageAndStatus1) {
  AddonFixture fx;
  // The add-on file itself is there and can be read; what is missing are the block and point files
  // that its third and fourth lines name. That makes this a failure of the game's loading, with
  // status 1, and not a bad argument.
  std::string mif = fx.Write("gone.mif", "GONE\ngone\n" + fx.dir + "/none.bd1\n" + fx.dir +
                                             "/none.pd1\n0\n0\n!\n!\n!\n");
  SimRun r = RunSim({"--addon", mif, "--frames", "10"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("error: block data open failed"), std::string::npos) << r.err;
  // Both messages are expected from one run, so loading must go on to the point data after the
  // block data has failed.
  EXPECT_NE(r.err.find("error: point data open failed"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// What the soak runs lean on: an add-on with nobody to fight is won at once
// and on its result page by frame 400 unless the mission restarts; a demo
// row never restarts; the resident set is measured and printed.
TEST(SimSoak, RestartsKeepABriefedMissionInPlayAndTheResidentSetIsMeasured) {
  AddonFixture fx;
  SimRun ended = RunSim({"--addon", fx.mif, "--frames", "400"});
  ASSERT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(JsonNumberAt(ended.out, "gameState"), 4);
  // The restart at 300 leaves 100 frames of the 400. The mission is won again at once, but those
  // are too few to reach the result page, so the state is 3 and not 4.
  SimRun kept = RunSim({"--addon", fx.mif, "--frames", "400", "--restart-every", "300"});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(JsonNumberAt(kept.out, "gameState"), 3) << "won again, 100 frames into its fade";
  // The demo is run past the restart point of 1000 and must equal the plain run, which shows that
  // the option left it alone.
  SimRun demo = RunSim({"--mission", "60", "--frames", "1500", "--restart-every", "1000"});
  SimRun plain = RunSim({"--mission", "60", "--frames", "1500"});
  ASSERT_EQ(demo.status, 0) << demo.err;
  EXPECT_EQ(WithoutTiming(demo.out), WithoutTiming(plain.out));
  // The recording device frees what it logged every frame; a sanitizer build
  // would hold that back and grow, so it keeps none, as the soak runs do.
  const char* asan = getenv("ASAN_OPTIONS");
  // The text is copied because setenv may make the pointer from getenv invalid. After this the
  // pointer serves only to tell whether the variable was set.
  std::string saved = asan ? asan : "";
  // The option is added behind existing ones with a colon, so detect_leaks=0 becomes
  // detect_leaks=0:quarantine_size_mb=0. An unset or empty variable gets no leading colon. It has
  // to be in place before RunSim, as the new process takes it from this environment.
  setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "quarantine_size_mb=0").c_str(), 1);
  SimRun measured = RunSim({"--mission", "60", "--frames", "1500", "--rss-check", "1000"});
  // A variable that was unset is removed again, not left empty, so later tests see the environment
  // they would have had.
  if (asan)
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
  ASSERT_EQ(measured.status, 0) << measured.err;
  // The measurement must not touch the game, and its report goes to standard error, so the summary
  // equals the plain run's.
  EXPECT_EQ(WithoutTiming(measured.out), WithoutTiming(plain.out));
  EXPECT_NE(measured.err.find("selkhar-sim: resident set "), std::string::npos) << measured.err;
  EXPECT_NE(measured.err.find("anonymous) after frame 1000"), std::string::npos) << measured.err;
  // The second reading is taken at the last frame, to be set against the one at 1000. This is why
  // the argument test refuses a check frame that is not before the last.
  EXPECT_NE(measured.err.find("anonymous) after frame 1500"), std::string::npos) << measured.err;
}

TEST(SimRoot, ATreeWithoutTheCatalogueFilesStopsWithTheGamesMessages) {
  AddonFixture fx;  // an empty folder of our own as the tree
  std::string root = fx.dir + "/tree";
  // The folder must exist, as a missing one is refused earlier with status 2 and "no data tree";
  // being empty, it fails at the first file the game reads.
  ASSERT_EQ(mkdir(root.c_str(), 0777), 0);
  SimRun noConfig = RunSim({"--root", root, "--mission", "1"});
  EXPECT_EQ(noConfig.status, 1);
  EXPECT_NE(noConfig.err.find("error: config data open failed"), std::string::npos)
      << noConfig.err;

  // With the config in place the next runs get past the first failure and show which file each way
  // of starting misses next.
  std::string copy = "cp '" + std::string(SELKHAR_STAGE) + "/config.dat' '" + root + "/'";
  ASSERT_EQ(std::system(copy.c_str()), 0);
  SimRun noBriefing = RunSim({"--root", root, "--mission", "1"});
  EXPECT_EQ(noBriefing.status, 1);
  EXPECT_NE(noBriefing.err.find("error: briefing data open failed"), std::string::npos)
      << noBriefing.err;
  EXPECT_NE(noBriefing.err.find("./data/map5/ext"), std::string::npos) << noBriefing.err;
  // A demo row is not briefed, so its first missing file is the block data and not the briefing.
  SimRun noDemo = RunSim({"--root", root, "--mission", "60"});
  EXPECT_EQ(noDemo.status, 1);
  EXPECT_NE(noDemo.err.find("error: block data open failed"), std::string::npos) << noDemo.err;
  SimRun noOpening = RunSim({"--root", root, "--startup"});
  EXPECT_EQ(noOpening.status, 1);
  EXPECT_NE(noOpening.err.find("error: block data open failed"), std::string::npos)
      << noOpening.err;
  for (const SimRun* r : {&noConfig, &noBriefing, &noDemo, &noOpening}) EXPECT_EQ(r->out, "");
}

TEST(SimSeed, TheSeedDecidesThePopulationsDraws) {
  AddonFixture fx;
  SimRun a = RunSim({"--addon", fx.mif, "--frames", "20", "--seed", "1"});
  SimRun b = RunSim({"--addon", fx.mif, "--frames", "20", "--seed", "2"});
  SimRun a2 = RunSim({"--addon", fx.mif, "--frames", "20"});  // 1 is the default
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(JsonNumberAt(b.out, "seed"), 2);
  // The summary repeats the seed, so the two whole texts would differ in any case; the hash is
  // compared to show that the game's state differs.
  EXPECT_NE(JsonStringOf(a.out, "hash"), JsonStringOf(b.out, "hash"));
  EXPECT_EQ(WithoutTiming(a2.out), WithoutTiming(a.out));
}

TEST(SimRender, SavesEveryNthFrameAndPlaysTheSameGame) {
  AddonFixture fx;
  // Neither of the two folder levels exists yet, so the run has to create both.
  std::string out = fx.dir + "/pictures/deeper";
  SimRun drawn = RunSim({"--addon", fx.mif, "--frames", "30", "--render", "10", "--out", out});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_TRUE(Exists(out + "/frame-00000.png"));
  EXPECT_TRUE(Exists(out + "/frame-00010.png"));
  EXPECT_TRUE(Exists(out + "/frame-00020.png"));
  // Frames count from 0, so a run of 30 ends with frame 29 and the pictures are those of 0, 10 and
  // 20.
  EXPECT_FALSE(Exists(out + "/frame-00030.png"));
  EXPECT_FALSE(Exists(out + "/frame-00001.png"));
  EXPECT_GT(JsonNumberAt(drawn.out, "renderMillisPerFrame"), 0.0);

  // Drawing on a real device changes nothing in the game.
  SimRun recorded = RunSim({"--addon", fx.mif, "--frames", "30"});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_EQ(WithoutTiming(drawn.out), WithoutTiming(recorded.out));

  // The last picture shows the world, not just the cleared screen.
  ImageArgb picture;
  ASSERT_TRUE(ImageLoadFile((out + "/frame-00020.png").c_str(), &picture));
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  // The set keeps one entry for each distinct pixel value. A screen that was just cleared would
  // give a single colour, so more than 8 means something was drawn.
  std::set<uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
  EXPECT_GT(colours.size(), 8u) << "a flat picture";
}

TEST(SimVariant, RunsTheVariantTables) {
  AddonFixture fx;
  SimRun normal = RunSim({"--addon", fx.mif, "--frames", "5"});
  SimRun variant = RunSim({"--addon", fx.mif, "--frames", "5", "--variant"});
  ASSERT_EQ(normal.status, 0) << normal.err;
  ASSERT_EQ(variant.status, 0) << variant.err;
  // Every character type of the variant carries the grenade launcher in both hands.
  ASSERT_EQ(HumanRecords(variant.out).size(), 3u);
  size_t launchers = 0;
  // The search goes on one character after the last find, so each pair is counted once and the
  // loop ends at npos.
  for (size_t at = variant.out.find("\"weapon\": [13, 13]"); at != std::string::npos;
       at = variant.out.find("\"weapon\": [13, 13]", at + 1))
    launchers++;
  EXPECT_EQ(launchers, 3u) << variant.out;
  // The normal tables must show no such pair, or the count of 3 would say nothing about the
  // variant.
  EXPECT_EQ(normal.out.find("\"weapon\": [13, 13]"), std::string::npos) << normal.out;
}

// --sound plays through the real library in real time, so SDL's disk driver
// records the mix; the game plays exactly as it does silent.
TEST(SimSound, PlaysThroughTheLibraryAtTheGamesPaceAndChangesNothingInTheGame) {
  AddonFixture fx;
  std::string raw = fx.dir + "/mix.raw";
  // SDL reads these two variables in the started process, which inherits them. They are removed
  // directly after the run so that the silent run and later tests do not get the disk driver.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  SimRun heard = RunSim({"--addon", fx.mif, "--frames", "20", "--sound"});
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  ASSERT_EQ(heard.status, 0) << heard.err;
  EXPECT_NE(heard.err.find("sounds played in 20 frames"), std::string::npos) << heard.err;
  // The size limit below works out so: 44100 frames of 4 bytes are 176400 bytes a second, and four
  // tenths of that are 70560 bytes. The full 0.6 s would be 105840, so a third may be missing, for
  // instance from a late start of the device.
  struct stat st;
  ASSERT_EQ(stat(raw.c_str(), &st), 0) << "nothing recorded";
  // 20 frames of 30 ms are 0.6 s: 44100 frames a second of two 16-bit channels.
  EXPECT_GT(st.st_size, 44100 * 4 * 4 / 10);
  SimRun silent = RunSim({"--addon", fx.mif, "--frames", "20"});
  ASSERT_EQ(silent.status, 0) << silent.err;
  EXPECT_EQ(WithoutTiming(heard.out), WithoutTiming(silent.out));
}

TEST(SimStartup, RunsTheOpeningAndLeavesItForTheMissionList) {
  SimRun early = RunSim({"--startup", "--frames", "100"});
  ASSERT_EQ(early.status, 0) << early.err;
  // The opening is played on the last catalogue row, 64, and like a demo it has people but no
  // player.
  EXPECT_EQ(JsonNumberAt(early.out, "mission"), 64);
  EXPECT_EQ(JsonNumberAt(early.out, "gameState"), 0) << "still the opening";
  EXPECT_EQ(JsonNumberAt(early.out, "playerIndex"), -1);
  EXPECT_FALSE(HumanRecords(early.out).empty());
  SimRun again = RunSim({"--startup", "--frames", "100"});
  EXPECT_EQ(WithoutTiming(again.out), WithoutTiming(early.out));

  // The opening lasts 550 frames; then the mission list runs over a demo.
  SimRun late = RunSim({"--startup", "--frames", "600"});
  ASSERT_EQ(late.status, 0) << late.err;
  EXPECT_EQ(JsonNumberAt(late.out, "gameState"), 1);
  // The frame count runs on across the change from the opening to the mission list.
  EXPECT_EQ(JsonNumberAt(late.out, "frames"), 600);
}

TEST(SimStartup, EnterLeavesTheOpeningAndEscapeOnTheListEndsTheRun) {
  AddonFixture fx;  // for the script's folder
  // Enter is let go at 12, well before Escape at 20, so the two keys act as separate presses.
  // Frame 20 is the 21st frame played, which gives the count of 21 out of the 100 asked for.
  std::string keys = fx.Write("keys.txt", "10 down ENTER\n12 up ENTER\n20 down ESCAPE\n");
  SimRun r = RunSim({"--startup", "--frames", "100", "--input", keys});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(JsonNumberAt(r.out, "gameState"), 1) << "on the mission list";
  // Escape on the list ends the game after that frame: the run stops there.
  EXPECT_EQ(JsonNumberAt(r.out, "frames"), 21);
}

}  // namespace

// The autopilot turns no faster than a hand (60 pixels a frame at the
// default sensitivity is 12 degrees), and what it records plays back with
// every check matching, whether the run was won or not.
TEST(SimAutopilot, RecordsAReplayThatPlaysBackAndTurnsAsAHandDoes) {
  char path[] = "/tmp/selkhar-sim-autopilot-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Only the unique name is needed, so the empty file is closed at once and the run writes its
  // replay to that path.
  close(fd);
  SimRun run = RunSim({"--mission", "6", "--seed", "1", "--frames", "400", "--autopilot", "auto",
                       "--record", path});
  // Status 1 is accepted beside 0 because the test is about the recording, which has to hold for a
  // run that was not won too.
  ASSERT_TRUE(run.status == 0 || run.status == 1) << run.err;
  EXPECT_LE(JsonNumberAt(run.out, "largestMove"), 60) << run.out;
  // A largest move of 0 would pass the upper limit without the autopilot having turned at all.
  EXPECT_GT(JsonNumberAt(run.out, "largestMove"), 0) << run.out;
  SimRun back = RunSim({"--replay", path});
  unlink(path);
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_NE(back.out.find("\"matches\": true"), std::string::npos) << back.out;
  // The autopilot's summary gives the outcome as "result" and the replay's as "missionResult"; the
  // two must agree.
  EXPECT_EQ(JsonNumberAt(back.out, "missionResult"), JsonNumberAt(run.out, "result")) << back.out;
}

// A route file's waypoint is X Z with "level Y", "wait SECONDS" and "quiet"
// in any order; anything else is refused naming the file and line, before a
// frame is played.
TEST(SimAutopilot, RouteFilesTakeLevelWaitAndQuietAndRefuseTheRest) {
  struct Case {
    const char* text;
    bool ok;
  };
  // In "quiet 2" the 2 is refused because quiet takes no value. A wait needs a number that is
  // neither negative nor as large as 601. The order of the words is free, as the third and fourth
  // cases show.
  const Case cases[] = {
      {"# a comment line\n-20 -3\n", true},
      {"-20 -3 level 0 wait 2\n", true},
      {"-20 -3 wait 2 level 0   # hold a moment\n", true},
      {"-20 -3 quiet\n-18 -3 level 0 quiet wait 1\n", true},
      {"-20 -3 quiet 2\n", false},
      {"-20\n", false},
      {"-20 -3 wait\n", false},
      {"-20 -3 wait -1\n", false},
      {"-20 -3 wait 601\n", false},
      {"-20 -3 level\n", false},
      {"-20 -3 run 4\n", false},
  };
  for (const Case& c : cases) {
    char path[] = "/tmp/selkhar-sim-route-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The length comes from strlen, so the terminating zero is not written to the route file.
    ASSERT_EQ(write(fd, c.text, strlen(c.text)), static_cast<ssize_t>(strlen(c.text)));
    close(fd);
    SimRun run = RunSim({"--mission", "2", "--frames", "30", "--autopilot", path});
    unlink(path);
    if (c.ok) {
      EXPECT_TRUE(run.status == 0 || run.status == 1) << c.text << run.err;
      // The full 30 frames show that the route was accepted and played, whichever status the run
      // ended with.
      EXPECT_EQ(JsonNumberAt(run.out, "frames"), 30) << c.text << run.out;
    } else {
      EXPECT_EQ(run.status, 2) << c.text;
      EXPECT_NE(run.err.find(":1: a waypoint is X Z"), std::string::npos) << c.text << run.err;
    }
  }
}
