// The block and point writers write what the readers read back, byte for
// byte, including values the game never writes itself (odd counts, a
// reserved word, negative bytes).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "world/blockmap.h"
#include "world/points.h"

namespace {

// Gives nearly every field a value of its own, so that a writer that swaps or skips one changes
// the bytes: seed 1.5 puts 3.5, -3 and 0.25 in corner 2. Texture -1 and the nonzero reserved word
// check that neither is tidied up on the way.
Block SampleBlock(float seed) {
  Block b = {};
  for (int c = 0; c < 8; c++) {
    b.x[c] = seed + c;
    b.y[c] = -seed * c;
    b.z[c] = 0.125f * c;
  }
  for (int i = 0; i < 24; i++) {
    b.u[i] = i * 0.5f;
    b.v[i] = -i * 0.25f;
  }
  for (int f = 0; f < 6; f++) b.texture[f] = f == 5 ? -1 : f;
  b.reserved = 0x12345678;
  return b;
}

TEST(FileWriters, BlockFileReadsBackAsWritten) {
  char names[MapTextureCount][TextureNameSize] = {};
  std::strcpy(names[0], "wall.bmp");
  std::memset(names[9], 'x', TextureNameSize);  // a full field has no terminator
  std::vector<uint8_t> bytes;
  WriteBlockFileHeader(bytes, names, 2);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(BlockFileHeaderSize));
  const Block written[2] = {SampleBlock(1.5f), SampleBlock(-7.0f)};
  for (const Block& b : written) WriteBlock(bytes, b);
  ASSERT_EQ(bytes.size(), BlockFileHeaderSize + 2 * sizeof(Block));

  // Reading fills the globals TextureNames and Blocks, which are compared as raw bytes: float
  // equality would let -0 pass for 0, and y[0] is -0 when the seed is 1.5.
  ASSERT_EQ(ReadBlockBytes(bytes.data(), bytes.size()), 2);
  EXPECT_EQ(std::memcmp(TextureNames, names, sizeof names), 0);
  for (int i = 0; i < 2; i++) EXPECT_EQ(std::memcmp(&Blocks[i], &written[i], sizeof(Block)), 0) << i;
}

TEST(FileWriters, PointFileReadsBackAsWritten) {
  const PointRecord written[3] = {
      {10.0f, 0.5f, -20.0f, 1.25f, PointCharacter, 4, -1, 0},
      {-3.0f, 2.0f, 7.5f, 0.0f, PointPath, 1, -128, 127},
      {0.0f, 0.0f, 0.0f, -3.0f, PointMessage, 15, 0, -100},
  };
  std::vector<uint8_t> bytes;
  WritePointFileCount(bytes, 3);
  for (const PointRecord& r : written) WritePointRecord(bytes, r);
  ASSERT_EQ(bytes.size(), 2u + 3u * PointRecordSize);

  // fmemopen reads straight from the vector's buffer, so bytes must stay alive and unresized until
  // the fclose.
  FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
  ASSERT_NE(file, nullptr);
  // One place more than the file holds, so the returned 3 comes from the file and not from a full
  // array.
  PointRecord read[4] = {};
  int stated = 0;
  EXPECT_EQ(ReadPointRecords(file, read, 4, &stated), 3);
  std::fclose(file);
  EXPECT_EQ(stated, 3);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(read[i].x, written[i].x) << i;
    EXPECT_EQ(read[i].z, written[i].z) << i;
    EXPECT_EQ(read[i].angle, written[i].angle) << i;
    EXPECT_EQ(read[i].type, written[i].type) << i;
    EXPECT_EQ(read[i].p3, written[i].p3) << i;
    EXPECT_EQ(read[i].p4, written[i].p4) << i;
  }
}

}  // namespace
