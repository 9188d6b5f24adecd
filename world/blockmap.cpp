#include "world/blockmap.h"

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

void LoadBlockMap(const char*, const char*) {}
void ReleaseBlockMap() {}
void DrawBlockMap() {}
int ReadBlockFile(FILE*) { return 0; }
int ReadBlockBytes(const uint8_t*, size_t) { return 0; }
void PrepareBlockMapData() {}
int FaceShade(Vec3) { return 193; }
void BuildFaceVertices(int, int, MapVertex*) {}
int BuildTextureVertices(int, MapVertex*, int) { return 0; }
void TextureName(int, char out[TextureNameSize + 1]) { out[0] = 0; }
