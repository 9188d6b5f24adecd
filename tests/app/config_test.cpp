// Reading config.dat and the key table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "data/key_table.h"
#include "platform/os.h"

namespace {

// Returns the path of a new file holding the bytes; the caller unlinks it. mkstemp writes the
// unique name into its argument, so path has to be a writable array.
std::string WriteTemp(const std::vector<uint8_t>& bytes) {
  char path[] = "/tmp/selkhar-config-XXXXXX";
  int fd = mkstemp(path);
  if (fd >= 0) {
    if (!bytes.empty()) {
      EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    close(fd);
  }
  return path;
}

// Byte i holds i + 1, so for the sizes used here no byte is 0 and each value tells its offset.
std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; i++) v[i] = static_cast<uint8_t>(i + 1);
  return v;
}

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    // 0xAB is neither 0 nor a value Counting gives here, so a byte ReadConfig leaves alone shows
    // up.
    memset(&ConfigData, 0xAB, sizeof ConfigData);
  }
};

TEST_F(ConfigTest, MissingFileIsReported) {
  EXPECT_EQ(ReadConfig("/nonexistent/config.dat"), 0);
  ASSERT_EQ(OsHeadlessMessageBoxCount(), 1);
  EXPECT_STREQ(OsHeadlessMessageBoxCaption(0), "error");
  EXPECT_STREQ(OsHeadlessMessageBoxText(0), "config data open failed");
}

TEST_F(ConfigTest, FileSizesReadAsFarAsTheyHold) {
  struct Case {
    // With 10 bytes, offsets 0 to 9 read 1 to 10 and the other 37 read 0; with 100, what follows
    // the 47th is ignored.
    size_t size;
    size_t fieldsFromFile;  // bytes that come from the file; the rest read 0
  } cases[] = {{0, 0}, {10, 10}, {47, 47}, {100, 47}};
  for (const Case& c : cases) {
    std::string path = WriteTemp(Counting(c.size));
    // Filled again for each size, or values from the case before could pass for fresh ones.
    memset(&ConfigData, 0xAB, sizeof ConfigData);
    ASSERT_EQ(ReadConfig(path.c_str()), 1) << c.size;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&ConfigData);
    for (size_t i = 0; i < 47; i++)
      EXPECT_EQ(bytes[i], i < c.fieldsFromFile ? i + 1 : 0) << "size " << c.size << " byte " << i;
    unlink(path.c_str());
  }
  // A short or even empty file is no error: no message box appears.
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
}

TEST_F(ConfigTest, FieldsSitAtTheirOffsets) {
  std::string path = WriteTemp(Counting(47));
  ASSERT_EQ(ReadConfig(path.c_str()), 1);
  // Each expected value is the offset plus one: KeyFire reads 18, so it sits at offset 17.
  EXPECT_EQ(ConfigData.KeyLookUp, 1);
  EXPECT_EQ(ConfigData.KeyFire, 18);
  EXPECT_EQ(ConfigData.MouseSensitivity, 19);
  EXPECT_EQ(ConfigData.FullScreen, 20);
  EXPECT_EQ(ConfigData.SoundOn, 21);
  EXPECT_EQ(ConfigData.Brightness, 23);
  EXPECT_EQ(ConfigData.CrosshairStyle, 26);
  unlink(path.c_str());
}

TEST(KeyTable, BindingsNameVirtualKeys) {
  struct Case {
    int binding, vk;
  } cases[] = {{0, 38},  {3, 39},  {4, 96},  {13, 105}, {15, 13},  {17, 32},
               {18, 1},  {19, 2},  {22, 48}, {32, 65},  {57, 90},  {58, 191},
               {65, 226}, {69, 222}, {70, 106}, {74, 110},
               // outside the table: unbound
               {75, 0},  {200, 0}, {255, 0}};
  // A binding is any byte, so values from 75 up must give 0 rather than read past the table.
  for (const Case& c : cases) EXPECT_EQ(BoundKey(static_cast<uint8_t>(c.binding)), c.vk) << c.binding;
}

}  // namespace
