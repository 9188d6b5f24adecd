// The block map tables and the .bd1 file reader.
#include "world/blockmap.h"

#include <bit>
#include <cstring>

#include "core/error.h"
#include "core/game.h"
#include "platform/os.h"

static_assert(std::endian::native == std::endian::little,
              "blocks are read straight from the little-endian file");

const signed char FaceCorners[6][4] = {
    {0, 1, 2, 3}, {7, 6, 5, 4}, {4, 5, 1, 0}, {5, 6, 2, 1}, {6, 7, 3, 2}, {7, 4, 0, 3},
};

int BlockCount = 0;
Block Blocks[MaxBlocks];
char TextureNames[MapTextureCount][TextureNameSize];
Vec3 FaceNormals[MaxBlocks][6];
Vec3 FaceCentres[MaxBlocks][6];
float FacePlanes[MaxBlocks][6][4];
uint8_t BandMaskX[MaxBlocks];
uint8_t BandMaskZ[MaxBlocks];
float BandLimitX = 0.0f;
float BandLimitZ = 0.0f;
int FacesPerTexture[MapTextureCount];

int BandOf(float value, float limit) {
  if (value < -limit) return 0;
  if (value <= 0.0f) return 1;
  if (value <= limit) return 2;
  return 3;
}

void TextureName(int t, char out[TextureNameSize + 1]) {
  out[0] = 0;
  if (t < 0 || t >= MapTextureCount) return;
  // A name that fills its field without a terminator ends at the field.
  size_t n = strnlen(TextureNames[t], TextureNameSize);
  memcpy(out, TextureNames[t], n);
  out[n] = 0;
}

namespace {

// Where the reader takes its bytes from: an open file or a buffer.
struct ByteSource {
  FILE* file;
  const uint8_t* data;
  size_t size;
  size_t at;

  // Reads up to n bytes; returns how many it got.
  size_t Read(void* out, size_t n) {
    if (file) return fread(out, 1, n, file);
    size_t left = size - at;
    if (n > left) n = left;
    if (n) memcpy(out, data + at, n);
    at += n;
    return n;
  }
};

int ReadFrom(ByteSource& source) {
  for (Block& block : Blocks) block.reserved = 0;

  // Whatever the file does not hold reads as zero.
  memset(TextureNames, 0, sizeof TextureNames);
  source.Read(TextureNames, sizeof TextureNames);

  uint8_t countBytes[2] = {0, 0};
  int count = 0;
  if (source.Read(countBytes, 2) == 2) {
    count = static_cast<int16_t>(countBytes[0] | (countBytes[1] << 8));
  }
  if (count > MaxBlocks) count = MaxBlocks;
  if (count < 0) count = 0;  // a negative count holds no blocks

  // Only whole blocks are kept: a file that ends early has as many blocks as
  // it holds.
  int read = 0;
  while (read < count) {
    Block block;
    if (source.Read(&block, sizeof block) != sizeof block) break;
    Blocks[read++] = block;
  }
  BlockCount = read;
  BlockMapGeneration++;
  return read;
}

}  // namespace

int ReadBlockFile(FILE* file) {
  ByteSource source{file, nullptr, 0, 0};
  return ReadFrom(source);
}

int ReadBlockBytes(const uint8_t* data, size_t size) {
  ByteSource source{nullptr, data, data ? size : 0, 0};
  return ReadFrom(source);
}

int ReadBlockMap(const char* directory, const char* fileName) {
  char path[1024];
  int length = snprintf(path, sizeof path, "%s%s", directory ? directory : "",
                        fileName ? fileName : "");
  FILE* file = nullptr;
  if (length >= 0 && length < static_cast<int>(sizeof path)) file = OsOpenFile(path, "rb");
  if (!file) {
    ShowError("error", "block data open failed");
    Running = 0;
    return 0;
  }
  ReadBlockFile(file);
  fclose(file);
  return 1;
}
