#include "platform/mesh_levels.h"

#include <meshoptimizer.h>

#include <cmath>

std::vector<MeshLevel> MeshBuildLevels(const float* positions, size_t vertexCount,
                                       size_t strideBytes, const uint32_t* indices,
                                       size_t indexCount, size_t minTriangles) {
  std::vector<MeshLevel> levels;
  if (!positions || !indices || vertexCount == 0 || indexCount / 3 < minTriangles) return levels;
  for (size_t i = 0; i < indexCount; i++)
    if (indices[i] >= vertexCount) return levels;
  for (size_t v = 0; v < vertexCount; v++) {
    const float* p = reinterpret_cast<const float*>(reinterpret_cast<const char*>(positions) +
                                                    v * strideBytes);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return levels;
  }
  // The simplifier's errors are relative to the mesh's extent.
  float extent = meshopt_simplifyScale(positions, vertexCount, strideBytes);
  size_t previous = indexCount - indexCount % 3;
  for (int level = 0; level < MeshMaxLevels; level++) {
    size_t target = previous / 6 * 3;
    if (target < 3) break;
    // A level is worth keeping when it drops at least a quarter of the triangles.
    auto enough = [previous](size_t n) { return n <= previous - previous / 4; };
    MeshLevel out;
    out.indices.resize(indexCount);
    float error = 0;
    // Edge collapses keep the shape best; models built from many small closed
    // parts cannot collapse far that way, and clustering takes over.
    size_t n = meshopt_simplify(out.indices.data(), indices, indexCount, positions, vertexCount,
                                strideBytes, target, 1.0f, 0, &error);
    if (!enough(n)) {
      n = meshopt_simplifySloppy(out.indices.data(), indices, indexCount, positions, vertexCount,
                                 strideBytes, target, 1.0f, &error);
    }
    if (n == 0 || !enough(n)) break;
    out.indices.resize(n);
    // Renumber the vertices the level uses from 0, in order of first use.
    std::vector<uint32_t> renumber(vertexCount, UINT32_MAX);
    for (uint32_t& index : out.indices) {
      if (renumber[index] == UINT32_MAX) {
        renumber[index] = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back(index);
      }
      index = renumber[index];
    }
    out.error = error * extent;
    // A coarser level is never more faithful than a finer one.
    if (!levels.empty() && out.error < levels.back().error) out.error = levels.back().error;
    previous = n;
    levels.push_back(std::move(out));
  }
  return levels;
}
