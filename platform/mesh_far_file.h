// Far copies made when the content is built: a file beside a model
// ("up0.x" + "up0.x.far") holding the coarser copies of that model, and of
// the in-between poses blended from it, ready to upload, so start-up does not
// run the simplifier over every fixed model.
//
// The file is outside input like the model itself.  A record is taken only
// for the model it was made from: the same vertex count, index count and
// checksum of the model's vertices and indices.  Anything else (an add-on's
// model, a model edited since, a cut or padded file) is passed over and the
// copies are made at load as before.
//
// Layout, little-endian: "SELKFAR1", u32 record count; each record: u32
// vertex count, u32 index count, u64 checksum of the model, u32 level count;
// each level: f32 error, f32 slide, u32 vertex count, u32 index count, the
// vertices (x, y, z, u, v as f32), the indices (u32).  A record of no levels
// says the model has none worth drawing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mesh_levels.h"

// Of vertices laid out as MeshLevelVertex and a triangle list.
uint64_t MeshChecksum(const MeshLevelVertex* vertices, size_t vertexCount, const uint32_t* indices,
                      size_t indexCount);

struct MeshFarRecord {
  uint32_t vertexCount, indexCount;
  uint64_t checksum;
  std::vector<MeshLevel> levels;
};

std::vector<uint8_t> MeshEncodeFarCopies(const std::vector<MeshFarRecord>& records);

// The levels of the record made from this model, checked as a load would
// build them: at most MeshMaxLevels, each of fewer triangles than the one
// before (and than the model), no more vertices than the model, every index
// inside its level, every number finite and errors that never shrink.  False
// when no such record is there or the file is not sound (levels left empty).
bool MeshFindFarCopies(const uint8_t* data, size_t size, uint32_t vertexCount,
                       uint32_t indexCount, uint64_t checksum, std::vector<MeshLevel>* levels);

// Reads "<modelPath>.far" (resolved as the game opens files) and finds the
// record as above.
bool MeshReadFarCopies(const char* modelPath, uint32_t vertexCount, uint32_t indexCount,
                       uint64_t checksum, std::vector<MeshLevel>* levels);
