// selkhar-tool bd1: the JSON answers, the byte-exact dump/build round trip on
// odd files, and the one-line errors with status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "map_fixture.h"

namespace {

// status is the exit code as the shell passes it on, or -1 when the shell itself did not exit
// normally.
struct RunResult {
  int status;
  std::string out, err;
};

// Binary mode keeps the bytes as they are; a file that can't be opened gives an empty string, not
// an error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test works in a fresh temporary directory that holds its inputs and the captured streams.
// Run overwrites the same two capture files on each call, so it returns their text at once.
class ToolBd1 : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the pattern must be a writable array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/selkhar-tool-bd1-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = std::string(pattern) + "/";
  }
  void TearDown() override { EXPECT_EQ(system(("rm -rf '" + dir_ + "'").c_str()), 0); }

  // args reaches the shell unquoted, so that one string can carry several arguments; a path with a
  // space in it would be split.
  RunResult Run(const std::string& args) {
    std::string command = std::string(SELKHAR_STAGE) + "/selkhar-tool " + args + " >'" + dir_ +
                          "out' 2>'" + dir_ + "err'";
    int raw = system(command.c_str());
    // A tool killed by a signal shows up as -1 or as the shell's 128 plus the signal number, so a
    // crash can't pass for the status 2 of a refused input.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir_ + "out"), ReadText(dir_ + "err")};
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir_ + name;
    FILE* f = fopen(path.c_str(), "wb");
    // EXPECT and not ASSERT, because ASSERT returns without a value and so can't stand in a
    // function that returns one; the test below then skips the null file.
    EXPECT_NE(f, nullptr);
    if (f) {
      fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
    return path;
  }
  std::string dir_;
};

TEST_F(ToolBd1, InfoInsideAndRay) {
  Block box = MakeBox(0, 0, 0, 2, 1, 2, 3);
  // Past the ten names of the table: info has to report the number as stored.
  box.texture[4] = 12;
  std::string map = Write("m.bd1", BlockFileBytes({"wall.bmp", "a\"b"}, 1, {box}));
  RunResult r = Run("bd1 info " + map);
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole text is compared, signs of zero and line breaks included. Positions are in world
  // units, a tenth of what the file stores: top corners at x 0 and 20 give centre x 1. Mask 14 is
  // binary 1110, bands 1 to 3.
  EXPECT_EQ(r.out,
            "{\"blocks\": 1, \"textures\": [\"wall.bmp\", \"a\\\"b\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"], "
            "\"bandLimitX\": 1, \"bandLimitZ\": 1, \"bandMaskX\": [14], \"bandMaskZ\": [14], \"faces\": [\n"
            "  {\"block\": 0, \"face\": 0, \"texture\": 3, \"normal\": [-0, 1, 0], \"centre\": [1, 1, 1], \"shade\": 233},\n"
            "  {\"block\": 0, \"face\": 1, \"texture\": 3, \"normal\": [0, -1, 0], \"centre\": [1, 0, 1], \"shade\": 152},\n"
            "  {\"block\": 0, \"face\": 2, \"texture\": 3, \"normal\": [0, 0, -1], \"centre\": [1, 0.5, 0], \"shade\": 199},\n"
            "  {\"block\": 0, \"face\": 3, \"texture\": 3, \"normal\": [1, 0, -0], \"centre\": [2, 0.5, 1], \"shade\": 171},\n"
            "  {\"block\": 0, \"face\": 4, \"texture\": 12, \"normal\": [0, 0, 1], \"centre\": [1, 0.5, 2], \"shade\": 186},\n"
            "  {\"block\": 0, \"face\": 5, \"texture\": 3, \"normal\": [-1, -0, -0], \"centre\": [0, 0.5, 1], \"shade\": 214}\n"
            "]}\n");

  // (1, 1, 1) lies on the top face and so counts as outside; the ray that ends at y 1.5 stops
  // above the top at y 1 and gets no hit key; 1e1 checks that exponents are read.
  struct Query {
    std::string args, out;
  } queries[] = {
      {"inside " + map + " 1 0.5 1", "{\"inside\": 1, \"block\": 0}\n"},
      {"inside " + map + " 1 1 1", "{\"inside\": 0, \"block\": -1}\n"},
      {"ray " + map + " 0.5 3 0.25 0.5 -3 0.25", "{\"face\": 0, \"hit\": [0.5, 1, 0.25], \"blocked\": 1}\n"},
      {"ray " + map + " 0.5 3 0.25 0.5 1.5 0.25", "{\"face\": -1, \"blocked\": 0}\n"},
      {"ray " + map + " -1 0.5 1 1e1 0.5 1", "{\"face\": 5, \"hit\": [0, 0.5, 1], \"blocked\": 1}\n"},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(q.args);
    RunResult qr = Run("bd1 " + q.args);
    EXPECT_EQ(qr.status, 0) << qr.err;
    EXPECT_EQ(qr.out, q.out);
  }
  // An empty map still gives the whole object.
  std::string empty = Write("e.bd1", BlockFileBytes({}, 0, {}));
  r = Run("bd1 info " + empty);
  EXPECT_EQ(r.out,
            "{\"blocks\": 0, \"textures\": [\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"], "
            "\"bandLimitX\": 0, \"bandLimitZ\": 0, \"bandMaskX\": [], \"bandMaskZ\": [], \"faces\": []}\n");
}

TEST_F(ToolBd1, DumpAndBuildGiveBackTheSameBytes) {
  std::vector<Block> boxes = {MakeBox(0, 0, 0, 2, 1, 2, 1), MakeBox(-3.3f, 0.1f, 5, 1.7f, 2.9f, 6.1f, 4),
                              MakeBox(1, 1, 1, 2, 2, 2)};
  Block odd = MakeBox(0, 0, 0, 1, 1, 1);
  // Copied in as bits below, since a plain decimal nan would carry neither the payload nor the
  // sign through the text.
  uint32_t payloadNan = 0x7FC01234, negativeNan = 0xFFC00000;
  memcpy(&odd.x[0], &payloadNan, 4);
  memcpy(&odd.y[3], &negativeNan, 4);
  odd.z[1] = -0.0f;
  odd.u[5] = INFINITY;
  odd.v[7] = -INFINITY;
  odd.u[9] = 1e-42f;  // subnormal
  odd.v[23] = 3.4028235e38f;
  odd.texture[2] = -2147483647 - 1;
  odd.reserved = -5;

  std::vector<uint8_t> garbageNames = BlockFileBytes({}, 1, {odd});
  memset(garbageNames.data(), 'q', 31);                 // unterminated
  memcpy(garbageNames.data() + 31, "ab\0cd\x80\xff\"\\", 9);  // bytes after the terminator
  // Name 2 fills bytes 62 to 92, so its only nonzero byte sits behind 30 zeros; a dump that
  // stopped at the first zero would lose it.
  garbageNames[62 + 30] = 7;                             // a last byte only

  // Claims five blocks but holds three and 100 bytes of a fourth, which needs 316. Both the false
  // count and the loose bytes must come back.
  std::vector<uint8_t> partial = BlockFileBytes({"x.bmp"}, 5, boxes);
  partial.resize(partial.size() + 100, 0x5A);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"plain map", BlockFileBytes({"wall.bmp", "floor.dds"}, 3, boxes)},
      {"no blocks", BlockFileBytes({}, 0, {})},
      {"odd numbers and names", garbageNames},
      {"count above what the file holds, part of a block", partial},
      {"negative count", BlockFileBytes({"n.bmp"}, -3, boxes)},
      {"count below what it holds", BlockFileBytes({}, 1, boxes)},
      {"trailing bytes", [&] {
         std::vector<uint8_t> b = BlockFileBytes({}, 3, boxes);
         b.insert(b.end(), {1, 2, 3});
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bd1 = Write("in.bd1", c.bytes);
    RunResult dump = Run("bd1 dump " + bd1);
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::string text = dir_ + "in.txt";
    {
      // The temporary stream closes at the end of this statement, so the text is on disk before
      // the build reads it.
      std::ofstream(text, std::ios::binary) << dump.out;
    }
    RunResult build = Run("bd1 build " + text + " " + dir_ + "back.bd1");
    ASSERT_EQ(build.status, 0) << build.err;
    std::string original(c.bytes.begin(), c.bytes.end());
    // Compared inside EXPECT_TRUE, so a mismatch does not print two binary strings.
    EXPECT_TRUE(ReadText(dir_ + "back.bd1") == original);
  }
}

TEST_F(ToolBd1, DumpIsReadable) {
  Block box = MakeBox(0, 0, 0, 2, 1, 2, 1);
  // To nine digits 0.1f is 0.100000001; the dump has to show the short 0.1.
  box.u[0] = 0.1f;
  std::string map = Write("m.bd1", BlockFileBytes({"wall.bmp"}, 1, {box}));
  RunResult r = Run("bd1 dump " + map);
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("texture 0 \"wall.bmp\"\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nblock 0\n  corner 0  0 10 0\n  corner 1  20 10 0\n"), std::string::npos);
  EXPECT_NE(r.out.find("  face 0  texture 1  uv  0.1 0  1 1  2 2  3 3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nend\n"), std::string::npos);
  EXPECT_EQ(r.out.find("count"), std::string::npos);  // the count follows from the blocks
  EXPECT_EQ(r.out.find("reserved"), std::string::npos);

  // An author's text with comments, any block numbers and faces in any order.
  std::string text =
      "# a crate\n"
      "texture 3 \"crate.bmp\"   # the only texture\n"
      "block 17\n"
      "  face 5 texture 3 uv 0 0 1 0 1 1 0 1\n";
  for (int f = 0; f < 5; f++) text += "  face " + std::to_string(f) + " texture 3 uv 0 0 1 0 1 1 0 1\n";
  // The bits of c give x, z and y in that order: corner 6 becomes 0 1 1. The corners follow the
  // faces here, the reverse of the dump's order.
  for (int c = 0; c < 8; c++) {
    text += "  corner " + std::to_string(c) + " " + std::to_string(c % 2) + " " + std::to_string(c / 4) + " " +
            std::to_string((c / 2) % 2) + "\n";
  }
  text += "end\n";
  std::ofstream(dir_ + "crate.txt") << text;
  r = Run("bd1 build " + dir_ + "crate.txt " + dir_ + "crate.bd1");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string bytes = ReadText(dir_ + "crate.bd1");
  // Ten names of 31 bytes and a two-byte count make 312; one block is 316.
  ASSERT_EQ(bytes.size(), 312u + 316u);
  // Texture 3 starts at 3 * 31 = 93. The explicit length 10 keeps the terminator in the
  // comparison.
  EXPECT_EQ(bytes.substr(93, 10), std::string("crate.bmp\0", 10));
  // The count is stored low byte first and is 1, although the text numbered its block 17.
  EXPECT_EQ(bytes[310], 1);
  EXPECT_EQ(bytes[311], 0);
}

TEST_F(ToolBd1, BadTextIsRefusedWithItsLine) {
  // A complete block body, so that each block case below breaks one thing only: cutting the text
  // at "corner 1" drops just corner 0, and adding a line repeats just corner 3.
  std::string box;
  for (int c = 0; c < 8; c++) box += "corner " + std::to_string(c) + " 0 0 0\n";
  for (int f = 0; f < 6; f++) box += "face " + std::to_string(f) + " texture 0 uv 0 0 0 0 0 0 0 0\n";
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"unknown keyword", "texture 0 \"a\"\nwall 3\n", "line 2: unknown keyword"},
      {"name too long", "texture 0 \"" + std::string(32, 'n') + "\"\n", "line 1: a texture name holds at most 31"},
      {"texture out of range", "texture 10 \"a\"\n", "line 1: expected: texture N"},
      {"missing corner", "block\n" + box.substr(box.find("corner 1")) + "end\n", "lacks corner 0"},
      {"corner twice", "block\n" + box + "corner 3 1 1 1\nend\n", "corner 3 given twice"},
      {"not a number", "block\ncorner 0 1 x 2\n", "line 2: a corner coordinate is not a number"},
      {"no end", "block\n" + box, "line 1: block without end"},
      {"count too big", "count 40000\n", "line 1: expected: count N"},
      {"bad escape", "texture 0 \"a\\q\"\n", "line 1: bad escape"},
      {"open string", "texture 0 \"abc\n", "line 1: unterminated string"},
      {"odd hex", "trailing 123\n", "line 1: trailing bytes are pairs"},
      {"block after trailing", "trailing 00\nblock\n", "line 2: a block after the trailing bytes"},
      {"bad bits", "block\ncorner 0 bits:12 0 0\n", "line 2: a corner coordinate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir_ + "bad.txt") << c.text;
    RunResult r = Run("bd1 build " + dir_ + "bad.txt " + dir_ + "bad.bd1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // One newline means one line of error, with no usage text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // All cases share this output path, so a file left by one would fail the later ones too.
    EXPECT_NE(access((dir_ + "bad.bd1").c_str(), F_OK), 0);  // nothing written
  }
}

TEST_F(ToolBd1, BadArgumentsAndUnreadableFiles) {
  std::string map = Write("m.bd1", BlockFileBytes({}, 1, {MakeBox(0, 0, 0, 1, 1, 1)}));
  // 100 bytes can't hold even the 312-byte header.
  std::string shortFile = Write("short.bd1", std::vector<uint8_t>(100, 0));
  // The map itself is valid, so the cases that name it fail for their arguments: a missing or
  // extra one, a nan, or a number with letters behind it, as in 6x.
  const std::string cases[] = {
      "",
      "nonsense",
      "bd1",
      "bd1 frob " + map,
      "bd1 info",
      "bd1 info " + map + " extra",
      "bd1 info " + dir_ + "missing.bd1",
      "bd1 info " + dir_,  // a directory
      "bd1 inside " + map + " 1 2",
      "bd1 inside " + map + " 1 2 z",
      "bd1 inside " + map + " 1 2 nan",
      "bd1 ray " + map + " 1 2 3 4 5",
      "bd1 ray " + map + " 1 2 3 4 5 6x",
      "bd1 dump " + dir_ + "missing.bd1",
      "bd1 dump " + shortFile,
      "bd1 build " + dir_ + "missing.txt " + dir_ + "o.bd1",
      "bd1 build " + map,
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    RunResult r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Without arguments only the status and the empty standard output are checked, not the length
    // of the message.
    if (!args.empty()) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  // Help that was asked for is a success, unlike the bare commands above, which end with 2.
  EXPECT_EQ(Run("--help").status, 0);
  EXPECT_EQ(Run("bd1 --help").status, 0);
}

}  // namespace
