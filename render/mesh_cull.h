// Whether a mesh drawn with a world matrix can reach the screen: its
// bounding sphere against the six planes of the current view and projection.
// A mesh wholly outside the view volume draws no pixel, so it is not sent.
#pragma once

#include "platform/maths.h"

struct MeshBounds {
  float x, y, z;  // centre, model space
  float radius;
};

// The smallest box's centre and the farthest vertex from it.
MeshBounds MeshBoundsOf(const float* positions, int vertexCount, int strideFloats);
// world must be a uniform scale by `scale`, a rotation and a translation.
bool MeshMayBeSeen(const MeshBounds& b, const Matrix& world, float scale);
// Pixels of the 480-line target one world unit spans at the sphere's nearest
// point (huge when the sphere reaches the eye), for choosing a level of detail.
float MeshPixelsPerUnit(const MeshBounds& b, const Matrix& world, float scale);
