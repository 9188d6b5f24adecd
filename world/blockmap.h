// The block map of a mission: up to 160 hexahedral blocks read from a .bd1
// file and the per-face data the collision queries use.  render/map_buffers.h
// draws it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "world/vecmath.h"

constexpr int MaxBlocks = 160;
constexpr int MapTextureCount = 10;
constexpr int TextureNameSize = 31;
constexpr int BlockFileHeaderSize = MapTextureCount * TextureNameSize + 2;  // names + int16 count

// One block, exactly as stored in the file (316 bytes, little-endian).
// Coordinates are file units: ten to a world unit.
struct Block {
  float x[8], y[8], z[8];  // corners
  float u[24], v[24];      // texture coordinate j of face f at 4f + j
  int32_t texture[6];      // texture number 0..9 of each face
  int32_t reserved;        // never used
};
static_assert(sizeof(Block) == 316, "a block is 316 bytes in the file");

// The corners of each face, in order.  uv j of a face belongs to corner row[3 - j].
extern const signed char FaceCorners[6][4];

// ---- the map (filled by LoadBlockMap; read by the queries and the game) ----
extern int BlockCount;                              // 0..160
extern Block Blocks[MaxBlocks];
extern char TextureNames[MapTextureCount][TextureNameSize];  // as read, maybe unterminated
extern Vec3 FaceNormals[MaxBlocks][6];              // unit, outward (zero when degenerate)
extern Vec3 FaceCentres[MaxBlocks][6];              // world units
extern float FacePlanes[MaxBlocks][6][4];           // a, b, c = normal; d = -(normal . centre)
extern uint8_t BandMaskX[MaxBlocks];
extern uint8_t BandMaskZ[MaxBlocks];
extern float BandLimitX;                            // world units
extern float BandLimitZ;
extern int FacesPerTexture[MapTextureCount];
// Bit f set when face f's normal has length at most 1.001 (unit or zero, the
// usual case): the collision queries may then decide its face test with a
// cheap estimate.  Set by PrepareBlockMapData.
extern uint8_t QuickFaceMask[MaxBlocks];
// The blocks whose band masks hold x band i and z band j, in index order:
// BandBlockCount[i][j] of them in BandBlocks[i][j].  Made by
// PrepareBlockMapData for the BlockCount of that moment (BandBlocksPrepared);
// a query skips entries at or past the current BlockCount.
extern uint8_t BandBlocks[4][4][MaxBlocks];
extern uint8_t BandBlockCount[4][4];
extern int BandBlocksPrepared;
// Counts the times the tables above were made again (PrepareBlockMapData,
// a block file read), so a query may keep answers made for the blocks of
// one count.
extern uint32_t BlockMapGeneration;

// The normal of global face number g = 6 * block + face; a zero vector for
// a number outside the table (such as the -1 of "no face").
inline const Vec3& FaceNormal(int g) {
  static const Vec3 none{0.0f, 0.0f, 0.0f};
  if (g < 0 || g >= MaxBlocks * 6) return none;
  return FaceNormals[g / 6][g % 6];
}

// 0 below -limit, 1 for -limit..0, 2 for above 0..limit, 3 above limit.
int BandOf(float value, float limit);

// ---- loading ----
// Reads directory + fileName (plain concatenation) into the tables.  A file
// that cannot be opened shows "block data open failed", ends the game after
// this frame, leaves everything as it was and returns 0.  The whole load of
// a map (its textures and vertex buffers too) is LoadBlockMap in render/.
int ReadBlockMap(const char* directory, const char* fileName);

// The pieces of the load, for the tools and tests.
// Reads names, count and blocks from an open file, bounded to 0..160 blocks
// and to what the file holds.  Returns the number of blocks read.
int ReadBlockFile(FILE* file);
// The same from bytes in memory.
int ReadBlockBytes(const uint8_t* data, size_t size);
// Normals, centres, planes, bands and faces per texture from the blocks.
void PrepareBlockMapData();
// The name of texture t, cut at its field and terminated.
void TextureName(int t, char out[TextureNameSize + 1]);

// ---- writing (the tools and the map compiler) ----
// The header: the ten name fields as given, then the count as stored.
void WriteBlockFileHeader(std::vector<uint8_t>& out,
                          const char names[MapTextureCount][TextureNameSize], int16_t count);
// One block's 316 bytes.
void WriteBlock(std::vector<uint8_t>& out, const Block& block);
