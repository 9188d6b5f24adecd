// Coarser copies of a model's triangle list for drawing it small: each level
// has about half the triangles of the one before and records how far its
// surface strays from the full model, so the renderer can pick the coarsest
// one whose error stays under a pixel or so on screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A level keeps only the vertices it uses, so a rasterizer that shades every
// vertex in a draw's range shades no more than it needs.
struct MeshLevel {
  std::vector<uint32_t> vertices;  // the full mesh's vertex numbers, in order of first use
  std::vector<uint32_t> indices;   // triangle list over `vertices`
  float error;                     // largest displacement, in model units
};

constexpr int MeshMaxLevels = 3;

// Positions are three floats at the start of every `strideBytes`.  Stops
// early when a level would not shrink the list by at least a quarter; a mesh
// under `minTriangles`, or with an index past `vertexCount` or a position
// that is not finite, gets no levels.
std::vector<MeshLevel> MeshBuildLevels(const float* positions, size_t vertexCount,
                                       size_t strideBytes, const uint32_t* indices,
                                       size_t indexCount, size_t minTriangles = 48);
