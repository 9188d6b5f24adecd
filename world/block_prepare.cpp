// What the loader derives from the blocks: face normals, centres and planes
// for the collision queries, the band masks, and the faces per texture.
#include <cmath>

#include "world/blockmap.h"

namespace {

Vec3 Corner(const Block& block, int c) { return {block.x[c], block.y[c], block.z[c]}; }

// Unit outward normal from three corners of the face; when c3, c2, c1 are in
// a line the face takes c2, c1, c0 instead.
Vec3 FaceNormalOf(const Block& block, int f) {
  const signed char* row = FaceCorners[f];
  Vec3 a = Corner(block, row[3]);
  Vec3 b = Corner(block, row[2]);
  Vec3 c = Corner(block, row[1]);
  if (!TriangleNotFlat(a, b, c)) {
    a = Corner(block, row[2]);
    b = Corner(block, row[1]);
    c = Corner(block, row[0]);
  }
  Vec3 n = EdgeCross(c, b, a);
  NormalizeVec3(n);
  return n;
}

// Bits from the lowest to the highest band the eight values meet.
uint8_t BandMask(const float values[8], float limit) {
  int low = 3, high = 0;
  for (int c = 0; c < 8; c++) {
    int band = BandOf(values[c], limit);
    if (band < low) low = band;
    if (band > high) high = band;
  }
  uint8_t mask = 0;
  for (int k = low; k <= high; k++) mask |= static_cast<uint8_t>(1 << k);
  return mask;
}

float MeanAbs(const float values[8]) {
  float sum = 0.0f;
  for (int c = 0; c < 8; c++) sum += std::fabs(values[c]);
  return sum / 8.0f;
}

}  // namespace

uint8_t QuickFaceMask[MaxBlocks];
uint8_t BandBlocks[4][4][MaxBlocks];
uint8_t BandBlockCount[4][4];
int BandBlocksPrepared = 0;
uint32_t BlockMapGeneration = 0;

void PrepareBlockMapData() {
  for (int b = 0; b < BlockCount; b++) {
    const Block& block = Blocks[b];
    for (int f = 0; f < 6; f++) {
      Vec3 n = FaceNormalOf(block, f);
      FaceNormals[b][f] = n;

      const signed char* row = FaceCorners[f];
      Vec3 centre;
      centre.x = (block.x[row[0]] + block.x[row[1]] + block.x[row[2]] + block.x[row[3]]) * 0.25f * 0.1f;
      centre.y = (block.y[row[0]] + block.y[row[1]] + block.y[row[2]] + block.y[row[3]]) * 0.25f * 0.1f;
      centre.z = (block.z[row[0]] + block.z[row[1]] + block.z[row[2]] + block.z[row[3]]) * 0.25f * 0.1f;
      FaceCentres[b][f] = centre;

      FacePlanes[b][f][0] = n.x;
      FacePlanes[b][f][1] = n.y;
      FacePlanes[b][f][2] = n.z;
      FacePlanes[b][f][3] = -Dot(centre, n);
    }
    // A normal made from corners a hair apart can come out well off unit
    // length (or NaN); its faces always take the full test.
    uint8_t quick = 0;
    for (int f = 0; f < 6; f++) {
      if (Dot(FaceNormals[b][f], FaceNormals[b][f]) <= 1.001f) quick |= static_cast<uint8_t>(1 << f);
    }
    QuickFaceMask[b] = quick;
  }

  // Band limits: the mean over the blocks of each block's mean distance from
  // the axis, in file units for the masks.
  float mx = 0.0f, mz = 0.0f;
  if (BlockCount > 0) {
    float sumX = 0.0f, sumZ = 0.0f;
    for (int b = 0; b < BlockCount; b++) {
      sumX += MeanAbs(Blocks[b].x);
      sumZ += MeanAbs(Blocks[b].z);
    }
    mx = sumX / static_cast<float>(BlockCount);
    mz = sumZ / static_cast<float>(BlockCount);
  }
  for (int b = 0; b < BlockCount; b++) {
    BandMaskX[b] = BandMask(Blocks[b].x, mx);
    BandMaskZ[b] = BandMask(Blocks[b].z, mz);
  }
  BandLimitX = mx * 0.1f;
  BandLimitZ = mz * 0.1f;
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      int n = 0;
      for (int b = 0; b < BlockCount; b++) {
        if (((BandMaskX[b] >> i) & 1) && ((BandMaskZ[b] >> j) & 1)) BandBlocks[i][j][n++] = static_cast<uint8_t>(b);
      }
      BandBlockCount[i][j] = static_cast<uint8_t>(n);
    }
  }
  BandBlocksPrepared = BlockCount;
  BlockMapGeneration++;

  for (int t = 0; t < MapTextureCount; t++) FacesPerTexture[t] = 0;
  for (int b = 0; b < BlockCount; b++) {
    for (int f = 0; f < 6; f++) {
      int t = Blocks[b].texture[f];
      if (t >= 0 && t < MapTextureCount) FacesPerTexture[t]++;
    }
  }
}
