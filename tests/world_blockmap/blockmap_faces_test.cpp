// What the loader derives: normals (with the collinear fallback), centres,
// planes, band limits and masks, shades and the order of the vertex buffers.
#include <gtest/gtest.h>

#include <cmath>

#include "map_fixture.h"
#include "render/map_buffers.h"

namespace {

TEST(BlockFaces, BoxNormalsShadesCentresAndPlanes) {
  UseBlocks({MakeBox(1, 2, 3, 3, 6, 4)});
  struct Case {
    int face;
    Vec3 normal;
    int shade;
    Vec3 centre;
  } cases[] = {
      {0, {0, 1, 0}, 233, {2, 6, 3.5f}},  // top
      {1, {0, -1, 0}, 152, {2, 2, 3.5f}},  // bottom
      {2, {0, 0, -1}, 199, {2, 4, 3}},
      {3, {1, 0, 0}, 171, {3, 4, 3.5f}},
      {4, {0, 0, 1}, 186, {2, 4, 4}},
      {5, {-1, 0, 0}, 214, {1, 4, 3.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Vec3 n = FaceNormals[0][c.face];
    EXPECT_EQ(n.x, c.normal.x);
    EXPECT_EQ(n.y, c.normal.y);
    EXPECT_EQ(n.z, c.normal.z);
    EXPECT_EQ(FaceShade(n), c.shade);
    Vec3 centre = FaceCentres[0][c.face];
    EXPECT_NEAR(centre.x, c.centre.x, 1e-6);
    EXPECT_NEAR(centre.y, c.centre.y, 1e-6);
    EXPECT_NEAR(centre.z, c.centre.z, 1e-6);
    const float* plane = FacePlanes[0][c.face];
    EXPECT_EQ(plane[0], n.x);
    EXPECT_EQ(plane[1], n.y);
    EXPECT_EQ(plane[2], n.z);
    EXPECT_EQ(plane[3], -(centre.x * n.x + centre.y * n.y + centre.z * n.z));
    EXPECT_EQ(&FaceNormal(c.face), &FaceNormals[0][c.face]);
  }
}

TEST(BlockFaces, ShadeOfSlopesAndDegenerateFaces) {
  struct Case {
    Vec3 normal;
    int shade;
  } cases[] = {
      {{0, 0, 0}, 193},
      {{NAN, 0, 0}, 193},
      // Facing straight against the light: the brightest.
      {Normalized({-6, 10, -2}), 255},
  };
  for (const Case& c : cases) EXPECT_EQ(FaceShade(c.normal), c.shade);
  // The formula itself gives 193 at a right angle to the light.
  float a = AngleBetween(Normalized({6, -10, 2}), {0, 0, 0});
  EXPECT_EQ(255 - static_cast<int>((180.0f - a * 57.29579f) * 0.7f), 193);
}

TEST(BlockFaces, CollinearCornersTakeTheNormalFromTheOtherThree) {
  Block b = MakeBox(0, 0, 0, 1, 1, 1);
  // Corner 2 on the line from corner 3 to corner 1: c3, c2, c1 are collinear.
  b.x[2] = (b.x[1] + b.x[3]) * 0.5f;
  b.z[2] = (b.z[1] + b.z[3]) * 0.5f;
  // A face whose corners all coincide has no normal at all.
  Block flat = MakeBox(0, 0, 0, 1, 1, 1);
  for (int c : {7, 6, 5, 4}) {
    flat.x[c] = 3;
    flat.y[c] = 3;
    flat.z[c] = 3;
  }
  UseBlocks({b, flat});
  EXPECT_EQ(FaceNormals[0][0].x, 0.0f);
  EXPECT_EQ(FaceNormals[0][0].y, 1.0f);
  EXPECT_EQ(FaceNormals[0][0].z, 0.0f);
  Vec3 zero = FaceNormals[1][1];
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.y, 0.0f);
  EXPECT_EQ(zero.z, 0.0f);
  EXPECT_EQ(FaceShade(zero), 193);
}

TEST(BlockFaces, BandLimitsAndMasks) {
  // Mean |x| per block: 1.5, 0.5, 6, 2 file-unit tenths -> mx = 2.5 world units.
  UseBlocks({
      MakeBox(1, 0, -0.5f, 2, 1, 0.5f),    // x in band 2 only
      MakeBox(-1, 0, 0, 0, 1, 1),          // x bands 1 (0 belongs to band 1)
      MakeBox(-8, 0, 4, 4, 1, 5),          // x bands 0..3, z band 3 only
      MakeBox(-2, 0, -5, 2, 1, -4),        // x bands 1..2, z band 0 only
  });
  EXPECT_FLOAT_EQ(BandLimitX, 2.5f);
  // Mean |z|: 0.5, 0.5, 4.5, 4.5 -> 2.5.
  EXPECT_FLOAT_EQ(BandLimitZ, 2.5f);
  const uint8_t maskX[4] = {0b0100, 0b0010, 0b1111, 0b0110};
  const uint8_t maskZ[4] = {0b0110, 0b0110, 0b1000, 0b0001};
  for (int b = 0; b < 4; b++) {
    SCOPED_TRACE(b);
    EXPECT_EQ(BandMaskX[b], maskX[b]);
    EXPECT_EQ(BandMaskZ[b], maskZ[b]);
  }
  struct Band {
    float value, limit;
    int band;
  } bands[] = {{-3, 2, 0}, {-2, 2, 1}, {-0.0f, 2, 1}, {0, 2, 1}, {1e-30f, 2, 2}, {2, 2, 2}, {2.0001f, 2, 3}};
  for (const Band& c : bands) EXPECT_EQ(BandOf(c.value, c.limit), c.band) << c.value;
}

TEST(BlockFaces, VerticesOfAFaceAndTheirOrderInTheBuffer) {
  Block low = MakeBox(0, 0, 0, 1, 1, 1, 5);
  Block high = MakeBox(4, 0, 0, 5, 1, 1, 5);
  for (int f = 0; f < 6; f++) {
    low.texture[f] = 1;
    high.texture[f] = 1;
  }
  low.texture[2] = 7;
  high.texture[4] = 7;
  UseBlocks({MakeBox(9, 9, 9, 10, 10, 10), low, MakeBox(9, 9, 9, 10, 10, 10), high});
  EXPECT_EQ(FacesPerTexture[7], 2);

  MapVertex vertices[12];
  ASSERT_EQ(BuildTextureVertices(7, vertices, 12), 12);
  // Block 1's face comes before block 3's.
  MapVertex face[6];
  BuildFaceVertices(1, 2, face);
  EXPECT_EQ(memcmp(face, vertices, sizeof face), 0);
  BuildFaceVertices(3, 4, face);
  EXPECT_EQ(memcmp(face, vertices + 6, sizeof face), 0);
  // Refuses to write past the room it is given.
  EXPECT_EQ(BuildTextureVertices(7, vertices, 11), 6);

  // Triangles (c3, c2, c1) and (c3, c1, c0); uv j goes with corner row[3 - j].
  BuildFaceVertices(1, 2, face);
  const signed char* row = FaceCorners[2];
  const int corner[6] = {row[3], row[2], row[1], row[3], row[1], row[0]};
  const int uv[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(face[i].x, Blocks[1].x[corner[i]]);
    EXPECT_EQ(face[i].y, Blocks[1].y[corner[i]]);
    EXPECT_EQ(face[i].z, Blocks[1].z[corner[i]]);
    EXPECT_EQ(face[i].u, Blocks[1].u[8 + uv[i]]);
    EXPECT_EQ(face[i].v, Blocks[1].v[8 + uv[i]]);
    EXPECT_EQ(face[i].colour, 0xFFC7C7C7u);  // shade 199, facing -z
  }
}

}  // namespace
