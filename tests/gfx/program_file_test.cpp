// The file a GL program is kept in: what reads back, and every way a file
// that is not one stored under the key is refused.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/program_file.h"

namespace {

constexpr uint64_t Key = 0x0123456789ABCDEFull;
const uint8_t Binary[5] = {1, 2, 3, 4, 5};

TEST(ProgramFile, ReadsBackWhatWasWritten) {
  const std::vector<uint8_t> bytes = EncodeProgramFile(Key, 0x8740, Binary, 5);
  ProgramFile f{};
  ASSERT_TRUE(ParseProgramFile(bytes.data(), bytes.size(), Key, &f));
  EXPECT_EQ(f.format, 0x8740u);
  ASSERT_EQ(f.length, 5u);
  EXPECT_EQ(memcmp(f.binary, Binary, 5), 0);
  EXPECT_EQ(f.binary + f.length, bytes.data() + bytes.size());
}

TEST(ProgramFile, RefusesWhatIsNotOneStoredUnderTheKey) {
  const std::vector<uint8_t> good = EncodeProgramFile(Key, 7, Binary, 5);
  struct Case {
    const char* what;
    size_t at;        // byte changed, or SIZE_MAX for none
    uint8_t value;
    long sizeChange;  // bytes added (junk) or cut at the end
    uint64_t key;
  } const cases[] = {
      {"another key", SIZE_MAX, 0, 0, Key + 1},
      {"another magic", 0, 'X', 0, Key},
      {"another version", 4, 2, 0, Key},
      {"a length one more", 12, 6, 0, Key},
      {"a length one less", 12, 4, 0, Key},
      {"a huge length", 15, 0x80, 0, Key},
      {"a byte more", SIZE_MAX, 0, 1, Key},
      {"a byte less", SIZE_MAX, 0, -1, Key},
      {"the header alone", SIZE_MAX, 0, -5, Key},
      {"half a header", SIZE_MAX, 0, -20, Key},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    if (c.at != SIZE_MAX) bytes[c.at] = c.value;
    bytes.resize(static_cast<size_t>(static_cast<long>(bytes.size()) + c.sizeChange), 0);
    ProgramFile f{};
    EXPECT_FALSE(ParseProgramFile(bytes.data(), bytes.size(), c.key, &f)) << c.what;
  }
  ProgramFile f{};
  EXPECT_FALSE(ParseProgramFile(nullptr, 0, Key, &f));
  const std::vector<uint8_t> empty = EncodeProgramFile(Key, 7, nullptr, 0);
  EXPECT_FALSE(ParseProgramFile(empty.data(), empty.size(), Key, &f)) << "no binary";
}

}  // namespace
