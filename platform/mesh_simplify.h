// Edge collapses that keep a textured model's picture where it was: every
// vertex is a point of five coordinates (the position and the texture
// coordinates turned into model units), and a collapse costs the squared
// distance it moves the surface in all five, so a collapse that would slide
// the picture costs as much as one that bends the shape.  The vertices an
// edge joins take the place of least cost along the surfaces they stood on
// (or the far end's own place, where that costs less), so a copy has
// vertices of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct MeshPoint5 {
  float p[5];  // x, y, z, u and v in model units
};

// Vertices at one position (the copies a texture seam makes) move together,
// each onto a copy of one neighbouring position along an edge of its own,
// and the joined ones share one new position with a texture coordinate
// each, so seams never open; a vertex on an open edge moves only along it.
// A copy with no edge of its own to the far end (a box's face whose corner
// goes) may instead go along to the new position by itself, its picture
// carried on over its face, when that face is flat and the new position
// lies over it or just past its edge.  No collapse turns a triangle over, in
// space or in the picture.
//
// Collapses `indices` (a triangle list over `points`) in rounds, cheapest
// first, down to `target` triangles or until no collapse under `reach`
// (squared, summed over the faces round a vertex) is left, and returns the
// list after every round, with where every vertex stands then.  A part of
// the model not joined to the rest may go as a whole instead (a sight, a
// trigger): `pruned[v]` is then the size of the part vertex v went with, 0
// for the others.  `into[v]` is the vertex that vertex v
// was moved onto (itself while it is kept); moves happen in order, so the
// first vertex of a list on v's chain is the one standing in for it there.
// `placeFree` false keeps every vertex where it was (each moves onto another).
struct MeshCollapseStep {
  std::vector<uint32_t> indices;
  std::vector<MeshPoint5> points;  // every vertex's place in this list
};
std::vector<MeshCollapseStep> MeshCollapse(const std::vector<MeshPoint5>& points,
                                           const std::vector<uint32_t>& indices, size_t target,
                                           float reach, std::vector<uint32_t>& into,
                                           std::vector<float>& pruned, bool placeFree = true);
