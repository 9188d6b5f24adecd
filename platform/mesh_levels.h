// Coarser copies of a model's triangle list for drawing it small: each level
// has fewer triangles than the one before and records how far it strays
// from the full model, in its shape and in where its picture lies on
// it, so the renderer can pick the coarsest one whose error stays under a
// pixel or so on screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct MeshLevelVertex {
  float x, y, z, u, v;
};

// A level keeps only the vertices it uses, so a rasterizer that shades every
// vertex in a draw's range shades no more than it needs.
struct MeshLevel {
  std::vector<MeshLevelVertex> vertices;  // in order of first use
  std::vector<uint32_t> indices;   // triangle list over `vertices`
  float error;  // largest displacement of a surface point, picture included, model units
  float slide;  // of it, the largest slide of the picture along the surface
};

constexpr int MeshMaxLevels = 4;
// Models of more triangles get no levels: the simplifier's tables grow with
// the model, and such a model is one draw of an add-on.
constexpr size_t MeshLevelMaxTriangles = 1u << 16;

// Positions are three floats at the start of every `strideBytes`, texture
// coordinates two floats at `uvs` in the same stride (none: null).  A level
// drops at least an eighth of the triangles of the one before; none strays
// by more than an eighth of the model's size, or slides its picture by more
// than a sixteenth (such a copy is refused).  A mesh under `minTriangles` or
// over MeshLevelMaxTriangles, or with an index past `vertexCount` or a
// coordinate that is not finite, gets no levels.
std::vector<MeshLevel> MeshBuildLevels(const float* positions, const float* uvs,
                                       size_t vertexCount, size_t strideBytes,
                                       const uint32_t* indices, size_t indexCount,
                                       size_t minTriangles = 48);
