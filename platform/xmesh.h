// X model files: the text, binary and zlib-compressed forms.  The loader reads
// every mesh of the file with its frame transforms applied, merges them into
// one, and keeps positions, one set of texture coordinates and the material
// list (materials become subsets, in file order).  Normals, material colours
// and texture names are read past and dropped.  The result is plain arrays a
// device can upload as they are.
//
// A loader never reads past what a file holds: any malformed file, however
// broken, fails the load and leaves `out` empty.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct XMeshVertex {
  float x, y, z;  // position after the frame transforms
  float u, v;     // texture coordinate (0, 0 when the mesh has none)
};
static_assert(sizeof(XMeshVertex) == 20, "the position + uv vertex is 20 bytes");

// One material's triangles: indices [firstIndex, firstIndex + indexCount).
struct XMeshSubset {
  uint32_t firstIndex;
  uint32_t indexCount;
};

struct XMeshData {
  std::vector<XMeshVertex> vertices;
  std::vector<uint32_t> indices;      // triangle list, grouped by subset
  std::vector<XMeshSubset> subsets;   // one per material (a mesh without a list has one)
};

// Bounds a file may not exceed, whatever it says.
constexpr size_t XMeshMaxFileBytes = 64u << 20;    // also the limit after decompression
constexpr uint32_t XMeshMaxVertices = 1u << 20;    // for the whole merged mesh
constexpr uint32_t XMeshMaxTriangles = 1u << 21;
constexpr int XMeshMaxDepth = 64;                  // nesting of data objects

// Parses a whole file held in memory.  False (and `out` empty) on any fault.
bool XMeshLoadMemory(const void* data, size_t size, XMeshData* out);
// Reads a file (path resolved by OsOpenFile) and parses it.
bool XMeshLoadFile(const char* path, XMeshData* out);

// Turns a text or binary X file ("txt " / "bin " in its header) into its
// compressed form ("tzip" / "bzip"), for tools and test fixtures.  False when
// `file` is not an uncompressed X file.
bool XMeshCompress(const void* file, size_t size, std::vector<uint8_t>* out);
