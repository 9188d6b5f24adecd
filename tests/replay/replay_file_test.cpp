// The replay file: what the writer puts down reads back the same, and every
// kind of bad file is refused with the line that is wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/replay_file.h"
#include "data/key_names.h"

namespace {

const std::string Config(47 * 2, '0');
const std::string Header = "selkhar-replay 1\nmission 8\nseed 1234567\nvariant 0\nconfig " + Config + "\n";

// Merges events and checks by frame. With checks at 100 and 200 and events at 0, 0, 99 and 150,
// the output is the first three events, check 100, event 150, check 200 and the end line.
std::string Written(const Replay& r) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  WriteReplayHeader(f, r);
  // In the order of the run: a check comes before the events of its frame.
  size_t e = 0;
  for (const ReplayCheck& c : r.checks) {
    // Strictly less, so an event on the check's own frame waits until after the check. The parser
    // refuses the other order as going backwards.
    for (; e < r.events.size() && r.events[e].frame < c.frame; e++) WriteReplayFrame(f, &r.events[e], 1);
    WriteReplayCheck(f, c.frame, c.hash);
  }
  // Writes what is left from the last check's frame onwards, or all events when there are no
  // checks.
  for (; e < r.events.size(); e++) WriteReplayFrame(f, &r.events[e], 1);
  WriteReplayEnd(f, r.endFrames, r.endResult, r.endHash);
  // open_memstream guarantees buffer and size only after a flush or close, so they are read after
  // this line. The memory then belongs to the caller, hence the free.
  std::fclose(f);
  std::string text(buffer, size);
  free(buffer);
  return text;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  for (bool addon : {false, true}) {
    Replay r;
    // A replay names either a catalogue row or an add-on file, and -1 stands for no row. The space
    // in the add-on's name checks that the name is not cut at the first blank.
    r.mission = addon ? -1 : 57;
    r.addon = addon ? "addon/my mission.mif" : "";
    // The largest 32-bit value. One more, 4294967296, is among the bad files below.
    r.seed = 4294967295u;
    r.variant = addon ? 1 : 0;
    // Gives every byte a different value, wrapping at 256: 7 * 37 = 259 is stored as 3. A lost or
    // swapped byte then shows in the memcmp.
    for (int i = 0; i < ConfigSize; i++) r.config[i] = static_cast<uint8_t>(i * 37);
    r.events = {{0, InputKeyDown, VirtualKeyFromName("W"), 0, 0},
                {0, InputMove, 0, -320, 239},
                {99, InputKeyUp, VirtualKeyFromName("W"), 0, 0},
                {150, InputKeyDown, VirtualKeyFromName("F12"), 0, 0}};
    // A hash of 0 is an ordinary value and its check must not get lost. The end hash takes the
    // other extreme, all 64 bits set.
    r.checks = {{100, 0x3f2a9c10e4b7d251ull}, {200, 0}};
    r.endFrames = 250;
    r.endResult = 2;
    r.endHash = 0xffffffffffffffffull;

    const std::string text = Written(r);
    Replay back;
    std::string error;
    ASSERT_TRUE(ParseReplay(text, "r.rec", &back, &error)) << error << "\n" << text;
    EXPECT_EQ(back.mission, r.mission);
    EXPECT_EQ(back.addon, r.addon);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.variant, r.variant);
    EXPECT_EQ(std::memcmp(back.config, r.config, ConfigSize), 0);
    ASSERT_EQ(back.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); i++) {
      EXPECT_EQ(back.events[i].frame, r.events[i].frame) << i;
      EXPECT_EQ(back.events[i].kind, r.events[i].kind) << i;
      EXPECT_EQ(back.events[i].key, r.events[i].key) << i;
      EXPECT_EQ(back.events[i].dx, r.events[i].dx) << i;
      EXPECT_EQ(back.events[i].dy, r.events[i].dy) << i;
    }
    ASSERT_EQ(back.checks.size(), 2u);
    EXPECT_EQ(back.checks[0].hash, r.checks[0].hash);
    EXPECT_EQ(back.endFrames, 250);
    EXPECT_EQ(back.endResult, 2);
    EXPECT_EQ(back.endHash, r.endHash);
  }
}

TEST(ReplayFile, IsTextAPlayerCanEdit) {
  // Comments, blank lines, letter case of key names, header lines in any order.
  const std::string text = "# my run\nselkhar-replay 1\n\nseed 7\nconfig " + Config +
                           "\nvariant 0   # the normal tables\naddon addon/#2 on my map.mif  \n"
                           "0 down w\n3 move 5 -2\ncheck 100 ABC\nend 120 result 1 hash 0\n";
  Replay r;
  std::string error;
  ASSERT_TRUE(ParseReplay(text, "r.rec", &r, &error)) << error;
  // The # opens a comment on the variant line but is kept inside an add-on's name, while the two
  // spaces after the name are dropped.
  EXPECT_EQ(r.addon, "addon/#2 on my map.mif");
  // Comment and blank lines count too, which makes the addon line the seventh.
  EXPECT_EQ(r.addonLine, 7);
  EXPECT_EQ(r.events[0].key, VirtualKeyFromName("W"));
  EXPECT_EQ(r.checks[0].hash, 0xabcu);
}

TEST(ReplayFile, BadFilesNameTheLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;  // expected in the message, after "r.rec:"
  };
  const std::string end = "end 10 result 0 hash 1\n";
  // Each expected message begins with the line number. A file that stops too early is reported one
  // past its last line: the two-line header at 3, the seven-line body at 8. A check has to stand
  // before the events of its own frame, so "check 100" after "100 down W" is refused although the
  // frame is the same.
  const Case cases[] = {
      {"empty", "", "1: empty"},
      {"not a replay", "hello\n", "1: not a replay"},
      {"a later version", "selkhar-replay 2\n", "1: replay version '2'"},
      {"truncated in the header", "selkhar-replay 1\nmission 8\n", "3: the header has no 'seed'"},
      {"truncated in the body", Header + "0 down W\ncheck 100 ab\n", "8: the replay stops before"},
      {"an unknown line", Header + "0 down W\njump 5\n" + end, "7: unknown line 'jump 5'"},
      {"an unknown key", Header + "0 down BANANA\n" + end, "6: unknown key 'BANANA'"},
      {"an event before the header is whole",
       "selkhar-replay 1\nmission 8\nseed 1\n0 down W\n", "4: the header has no 'variant'"},
      {"a header line among the events", Header + "0 down W\nseed 5\n" + end, "7: 'seed' belongs in the header"},
      {"two missions", Header + "addon a.mif\n" + end, "6: the mission is named twice"},
      {"two seeds", Header + "seed 5\n" + end, "6: a second 'seed' line"},
      {"events going backwards", Header + "50 down W\n40 up W\n" + end, "7: frame 40 goes backwards"},
      {"an event before a check already passed", Header + "check 100 1\n99 down W\nend 200 result 0 hash 1\n",
       "7: frame 99 goes backwards"},
      {"a check for a frame whose events are listed", Header + "100 down W\ncheck 100 1\nend 200 result 0 hash 1\n",
       "7: frame 100 goes backwards"},
      {"the end before the last event", Header + "20 down W\n" + end, "7: the end at frame 10 comes before"},
      {"a line after the end", Header + end + "11 down W\n", "7: a line after the end"},
      {"an absurd frame", Header + "99999999999 down W\n" + end, "6: bad frame number '99999999999'"},
      {"an absurd movement", Header + "0 move 5000000 0\n" + end, "6: bad movement"},
      {"an absurd seed", "selkhar-replay 1\nmission 8\nseed 4294967296\n", "3: bad seed '4294967296'"},
      {"a negative frame count", Header + "end -1 result 0 hash 1\n", "6: bad frame count '-1'"},
      {"a result that is none", Header + "end 10 result 3 hash 1\n", "6: bad result '3'"},
      {"a hash too long", Header + "check 10 12345678901234567\n", "6: bad hash"},
      {"a hash that is not hex", Header + "end 10 result 0 hash xyz\n", "6: bad hash 'xyz'"},
      {"a row past the missions", "selkhar-replay 1\nmission 58\n", "2: catalogue row '58' is not a mission (0-57)"},
      {"a row that is no number", "selkhar-replay 1\nmission -1\n", "2: catalogue row '-1'"},
      {"a variant that is none", "selkhar-replay 1\nvariant 2\n", "2: bad variant '2' (0-1)"},
      {"a short config", "selkhar-replay 1\nconfig 00ff\n", "2: the config must be the 47 bytes"},
      {"a long config", "selkhar-replay 1\nconfig " + Config + "00\n", "2: the config must be the 47 bytes"},
      {"a config that is not hex", "selkhar-replay 1\nconfig " + std::string(94, 'g') + "\n",
       "2: the config must be the 47 bytes"},
      {"a control character in the add-on's name", "selkhar-replay 1\naddon a" + std::string(1, '\0') + "b.mif\n",
       "2: the add-on file's name holds a control character"},
      {"an end line with parts missing", Header + "end 10 result 0\n", "6: the end line is"},
  };
  for (const Case& c : cases) {
    Replay r;
    // 99 is outside the valid rows 0 to 57, so it cannot have come from the text. Many cases hold
    // a good "mission 8" line before the bad one, and even then the caller's Replay must stay
    // untouched.
    r.mission = 99;  // must be left alone
    std::string error;
    EXPECT_FALSE(ParseReplay(c.text, "r.rec", &r, &error)) << c.what;
    EXPECT_NE(error.find(std::string("r.rec:") + c.error), std::string::npos)
        << c.what << ": " << error;
    EXPECT_EQ(r.mission, 99) << c.what;
  }
}

TEST(ReplayFile, AFileThatIsNotThereIsNamed) {
  Replay r;
  std::string error;
  EXPECT_FALSE(ReadReplayFile("/nonexistent/r.rec", &r, &error));
  // The reason follows the path directly, with no line number, because no line was read.
  EXPECT_NE(error.find("/nonexistent/r.rec: cannot open"), std::string::npos) << error;
}

}  // namespace
