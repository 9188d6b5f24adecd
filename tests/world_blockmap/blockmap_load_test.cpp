// Reading block files: counts out of range, short files, unterminated names,
// a missing file, and the textures and buffers a load creates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/game.h"
#include "map_fixture.h"
#include "platform/gfx_recording.h"
#include "platform/image.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/map_buffers.h"

namespace {

// Feeds block files, built in memory or written to a temporary directory, to the map loader and
// checks the global tables it fills. The first tests hand bytes straight to ReadBlockBytes; the
// BlockMapLoad ones go through LoadBlockMap, with a recording device counting the textures,
// buffers and draws that result. Boxes supplies the blocks for both: box i starts at x = i, is
// half a unit wide and uses texture i % 3, so its position and texture tell which block was read.
// The tables outlive a test, so several cases first put stale values in them.
std::vector<Block> Boxes(int n) {
  std::vector<Block> blocks;
  for (int i = 0; i < n; i++) {
    blocks.push_back(MakeBox(static_cast<float>(i), 0, 0, static_cast<float>(i) + 0.5f, 1, 1, i % 3));
  }
  return blocks;
}

TEST(BlockFileRead, CountIsBoundedByTheTableAndTheFile) {
  struct Case {
    const char* what;
    int count;        // as written in the file
    int blocksHeld;   // whole blocks the file holds
    int extraBytes;   // part of one more block
    int expected;
  } cases[] = {
      {"empty map", 0, 0, 0, 0},
      {"three blocks", 3, 3, 0, 3},
      {"count 200, 200 blocks held", 200, 200, 0, 160},
      {"count 200, three blocks held", 200, 3, 0, 3},
      {"count 5, four and a half blocks", 5, 4, 158, 4},
      {"negative count", -7, 3, 0, 0},
      {"count -32768", -32768, 1, 0, 0},
      {"count 32767, none held", 32767, 0, 0, 0},
      {"count 2, three held", 2, 3, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = BlockFileBytes({"a.bmp"}, c.count, Boxes(c.blocksHeld));
    bytes.insert(bytes.end(), c.extraBytes, 0x41);
    // Whatever the last map held must not leak into this one.
    BlockCount = 99;
    EXPECT_EQ(ReadBlockBytes(bytes.data(), bytes.size()), c.expected);
    EXPECT_EQ(BlockCount, c.expected);
    for (int b = 0; b < c.expected; b++) {
      // Corner 1 lies on the far x side, and the table holds tenths of a world unit: block 2 ends
      // at 2.5, stored as 25.
      EXPECT_EQ(Blocks[b].x[1], (static_cast<float>(b) + 0.5f) * 10.0f);
    }
  }
}

// Names take 31 bytes each, so name 1 starts at byte 31 and a 35-byte file holds just its first
// four letters. The ten names end at 310 and the count fills the next two bytes: 311 bytes cut the
// count in half, 312 give a count of 3 with no block behind it, and 628 hold one whole block.
TEST(BlockFileRead, ShortHeaderReadsAsFarAsItGoes) {
  std::vector<uint8_t> bytes = BlockFileBytes({"wall.bmp", "floor.bmp"}, 3, Boxes(3));
  struct Case {
    size_t size;
    const char* name1;
    int blocks;
  } cases[] = {{0, "", 0}, {20, "", 0}, {35, "floo", 0}, {311, "floor.bmp", 0}, {312, "floor.bmp", 0},
               {312 + 316, "floor.bmp", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(ReadBlockBytes(bytes.data(), c.size), c.blocks);
    char name[TextureNameSize + 1];
    TextureName(1, name);
    EXPECT_STREQ(name, c.name1);
  }
}

TEST(BlockFileRead, NameFillingItsFieldStopsAtTheField) {
  std::vector<uint8_t> bytes = BlockFileBytes({}, 0, {});
  // The two bytes after the names stay as they were, so the count is still 0.
  memset(bytes.data(), 'x', 310);  // ten names, none terminated
  ReadBlockBytes(bytes.data(), bytes.size());
  for (int t = 0; t < MapTextureCount; t++) {
    char name[TextureNameSize + 1];
    TextureName(t, name);
    // With no terminator in the field, the length has to come from the field's size, or the name
    // would run on into the next one.
    EXPECT_EQ(strlen(name), 31u);
  }
  // The index is one past the last name. The filler text shows that the call writes an empty name
  // instead of leaving the buffer alone.
  char name[TextureNameSize + 1] = "unchanged";
  TextureName(10, name);
  EXPECT_STREQ(name, "");
}

TEST(BlockFileRead, ReservedWordIsZeroedBeforeReading) {
  std::vector<Block> blocks = Boxes(2);
  blocks[1].reserved = 77;
  // Every table entry is made stale, so zeros past the two blocks read can only come from the
  // load.
  for (Block& b : Blocks) b.reserved = 5;
  std::vector<uint8_t> bytes = BlockFileBytes({}, 2, blocks);
  ReadBlockBytes(bytes.data(), bytes.size());
  EXPECT_EQ(Blocks[1].reserved, 77);  // read with the block
  EXPECT_EQ(Blocks[2].reserved, 0);
  EXPECT_EQ(Blocks[159].reserved, 0);
}

// Whole loads through the file system, on the headless os and the recording device.
class BlockMapLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    GfxUseRecording();
    ASSERT_EQ(GfxOpen(), 1);
    ASSERT_EQ(GfxCreateDevice(GFX_DEVICE_HARDWARE, GfxPresentParams{}), 1);
    // mkdtemp writes the final name into this array, so it must be writable and not a pointer to a
    // literal.
    char pattern[] = "/tmp/selkhar-blockmap-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The closing slash matters: file names are appended to dir_ directly.
    dir_ = std::string(pattern) + "/";
  }
  void TearDown() override {
    // The map's textures and buffers belong to the device, so they go before it does.
    ReleaseBlockMap();
    GfxReleaseDevice();
    GfxClose();
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  // A failed ASSERT here returns from this helper alone; the calling test carries on.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen((dir_ + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  std::string dir_;
};

TEST_F(BlockMapLoad, MissingFileIsReportedAndKeepsTheOldMap) {
  Write("temp.bd1", BlockFileBytes({}, 2, Boxes(2)));
  LoadBlockMap(dir_.c_str(), "temp.bd1");
  ASSERT_EQ(BlockCount, 2);
  Vec3 normal = FaceNormals[1][0];

  // Set to 1 so that the 0 below is known to come from the failed load.
  Running = 1;
  LoadBlockMap(dir_.c_str(), "missing.bd1");
  ASSERT_EQ(OsHeadlessMessageBoxCount(), 1);
  EXPECT_STREQ(OsHeadlessMessageBoxCaption(0), "error");
  EXPECT_STREQ(OsHeadlessMessageBoxText(0), "block data open failed");
  EXPECT_EQ(Running, 0);
  EXPECT_EQ(BlockCount, 2);
  EXPECT_EQ(FaceNormals[1][0].y, normal.y);
}

TEST_F(BlockMapLoad, TexturesLoadFromTheMapDirectoryAndMissingOnesStayEmpty) {
  std::vector<uint32_t> pixels(16 * 16, 0xFF808080);
  ASSERT_TRUE(ImageWritePng((dir_ + "wall.png").c_str(), 16, 16, pixels.data()));
  std::vector<Block> blocks = Boxes(2);
  // Boxes(2) uses textures 0 and 1; this single face gives texture 9 something to draw.
  blocks[1].texture[3] = 9;
  Write("temp.bd1", BlockFileBytes({"wall.png", "nothing.png", "", "", "", "", "", "", "", "wall.png"}, 2, blocks));
  LoadBlockMap(dir_.c_str(), "temp.bd1");
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
  EXPECT_NE(TextureSlots[0], nullptr);
  EXPECT_EQ(TextureSlots[1], nullptr);
  EXPECT_EQ(TextureSlots[2], nullptr);
  EXPECT_NE(TextureSlots[9], nullptr);
  // Four levels of a 16-pixel image are 16, 8, 4 and 2 wide, one short of a single pixel.
  EXPECT_EQ(GfxTextureLevels(TextureSlots[0]), 4);
  // Textures 0, 1 and 9 have faces: three buffers, none for the others.
  EXPECT_EQ(GfxRecordingLiveBuffers(), 3);
  EXPECT_NE(MapVertexBuffers[9], nullptr);
  EXPECT_EQ(MapVertexBuffers[2], nullptr);

  // TearDown releases once more after this, so a second release has to be harmless.
  ReleaseBlockMap();
  EXPECT_EQ(GfxRecordingLiveBuffers(), 0);
  EXPECT_EQ(GfxRecordingLiveTextures(), 0);
  for (int t = 0; t < MapTextureCount; t++) {
    EXPECT_EQ(TextureSlots[t], nullptr);
    EXPECT_EQ(MapVertexBuffers[t], nullptr);
  }
  EXPECT_EQ(BlockCount, 2);  // the block data stays until the next load
}

TEST_F(BlockMapLoad, EmptyMapHasNoBuffersAndDrawsNothing) {
  Write("temp.bd1", BlockFileBytes({}, 0, {}));
  LoadBlockMap(dir_.c_str(), "temp.bd1");
  EXPECT_EQ(BlockCount, 0);
  EXPECT_EQ(GfxRecordingLiveBuffers(), 0);
  GfxRecordingClear();
  DrawBlockMap();
  EXPECT_EQ(GfxRecordingDraws().size(), 0u);
  EXPECT_EQ(PointInBlocks(0, 0, 0), 0);
  // A miss must leave the caller's face untouched, and -5 is no face number.
  int face = -5;
  EXPECT_EQ(FindBlockAt(0, 0, 0, 0, &face), -1);
  EXPECT_EQ(face, -5);
  EXPECT_EQ(RayFirstFace({-5, 0, 0}, {5, 0, 0}, nullptr), -1);
  EXPECT_EQ(SegmentBlocked({-5, 0, 0}, {5, 0, 0}), 0);
  float x = 1, y = 2, z = 3;
  EXPECT_EQ(SlideOutOfBlock(0, 0, 0, x, y, z, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(x, 1);
}

TEST_F(BlockMapLoad, DrawsOneBufferPerTextureScaledToWorldUnits) {
  std::vector<Block> blocks = Boxes(4);  // textures 0, 1, 2, 0
  // Texture numbers 10 and -1 fall outside the ten slots. Block 2 loses those two faces and keeps
  // 4 of its 6, while texture 0 gets 12 from blocks 0 and 3.
  blocks[2].texture[5] = 10;             // never drawn
  blocks[2].texture[4] = -1;
  Write("temp.bd1", BlockFileBytes({}, 4, blocks));
  LoadBlockMap(dir_.c_str(), "temp.bd1");
  EXPECT_EQ(FacesPerTexture[0], 12);
  EXPECT_EQ(FacesPerTexture[1], 6);
  EXPECT_EQ(FacesPerTexture[2], 4);
  GfxSetVertexFormat(GFX_VERTEX_MAP);
  GfxRecordingClear();
  DrawBlockMap();
  const auto& draws = GfxRecordingDraws();
  ASSERT_EQ(draws.size(), 3u);
  // Two triangles for each face: 12, 6 and 4 faces make 24, 12 and 8.
  const int triangles[3] = {24, 12, 8};
  for (int t = 0; t < 3; t++) {
    SCOPED_TRACE(t);
    EXPECT_EQ(draws[t].type, GFX_TRIANGLE_LIST);
    EXPECT_EQ(draws[t].primitiveCount, triangles[t]);
    EXPECT_EQ(draws[t].format, GFX_VERTEX_MAP);
    EXPECT_EQ(draws[t].texture, TextureSlots[t]);
    // The buffers keep the file's tenths, and the world matrix scales them by 0.1 when drawing,
    // with no shift.
    EXPECT_FLOAT_EQ(draws[t].world.m[0][0], 0.1f);
    EXPECT_FLOAT_EQ(draws[t].world.m[1][1], 0.1f);
    EXPECT_FLOAT_EQ(draws[t].world.m[2][2], 0.1f);
    EXPECT_EQ(draws[t].world.m[3][0], 0.0f);
    ASSERT_EQ(draws[t].vertexCount(), triangles[t] * 3);
  }
  // The first vertex of texture 1's buffer is corner 3 of block 1's face 0.
  const GfxMapVertex& v = draws[1].map(0);
  EXPECT_EQ(v.x, Blocks[1].x[3]);
  EXPECT_EQ(v.colour, 0xFFE9E9E9u);  // shade 233, a top face
}

}  // namespace
