/*
 * Writes and reads back the prebuilt coarser copies of models. Encoding appends each record to one
 * byte vector; finding walks the same layout with a cursor that checks what is left. Records store
 * no byte length, so passing over one means reading its counts level by level. Any change to the
 * layout has to be made in the encoder, in ReadLevel and in the record loop together.
 */
#include "platform/mesh_far_file.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char Magic[8] = {'S', 'E', 'L', 'K', 'F', 'A', 'R', '1'};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  // Shifting fixes the byte order whatever the machine: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  Put32(out, v);
}

// Reads forward through the bytes; every read checks what is left first.
struct Cursor {
  const uint8_t* p;
  size_t left;
  bool Skip(size_t n) {
    if (n > left) return false;
    left -= n;
    p += n;
    return true;
  }
  bool U32(uint32_t* v) {
    if (left < 4) return false;
    *v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return Skip(4);
  }
  bool F32(float* f) {
    uint32_t v;
    if (!U32(&v)) return false;
    std::memcpy(f, &v, 4);
    // A NaN or infinity counts as a failed read, which is what lets the callers compare these
    // numbers plainly.
    return std::isfinite(*f);
  }
};

// One level, checked; `fill` false only walks past it.
bool ReadLevel(Cursor& c, uint32_t modelVertices, bool fill, MeshLevel* out) {
  float error, slide;
  uint32_t vertices, indices;
  if (!c.F32(&error) || !c.F32(&slide) || !c.U32(&vertices) || !c.U32(&indices)) return false;
  if (!(error >= 0) || !(slide >= 0) || vertices == 0 || vertices > modelVertices ||
      indices == 0 || indices % 3 != 0)
    return false;
  // Sizes are checked against what is left before anything is made of them.
  if (uint64_t(vertices) * 20 + uint64_t(indices) * 4 > c.left) return false;
  // A vertex is five 4-byte floats and an index 4 bytes, so 3 vertices and 3 indices take 72
  // bytes. A level walked past has its header checked, but not its coordinates or indices.
  if (!fill) return c.Skip(size_t(vertices) * 20 + size_t(indices) * 4);
  out->error = error;
  out->slide = slide;
  out->vertices.resize(vertices);
  for (MeshLevelVertex& v : out->vertices)
    if (!c.F32(&v.x) || !c.F32(&v.y) || !c.F32(&v.z) || !c.F32(&v.u) || !c.F32(&v.v)) return false;
  out->indices.resize(indices);
  for (uint32_t& i : out->indices)
    if (!c.U32(&i) || i >= vertices) return false;
  return true;
}

}  // namespace

// Depends on the exact bits and their order, so 0 and -0 give different sums. The build and the
// load must pass the same arrays, laid out alike.
uint64_t MeshChecksum(const MeshLevelVertex* vertices, size_t vertexCount, const uint32_t* indices,
                      size_t indexCount) {
  // FNV-1a over 32-bit words: the vertices' bits, then the indices.
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](uint32_t w) { h = (h ^ w) * 0x100000001b3ull; };
  for (size_t i = 0; i < vertexCount; i++) {
    uint32_t w[5];
    // Takes the first 20 bytes of each vertex; a field added beyond them would go unnoticed by the
    // checksum.
    std::memcpy(w, &vertices[i], sizeof w);
    for (uint32_t x : w) mix(x);
  }
  for (size_t i = 0; i < indexCount; i++) mix(indices[i]);
  return h;
}

std::vector<uint8_t> MeshEncodeFarCopies(const std::vector<MeshFarRecord>& records) {
  std::vector<uint8_t> out(Magic, Magic + sizeof Magic);
  Put32(out, static_cast<uint32_t>(records.size()));
  for (const MeshFarRecord& r : records) {
    Put32(out, r.vertexCount);
    Put32(out, r.indexCount);
    // Low half first, so the two words together form one little-endian 64-bit number.
    Put32(out, static_cast<uint32_t>(r.checksum));
    Put32(out, static_cast<uint32_t>(r.checksum >> 32));
    Put32(out, static_cast<uint32_t>(r.levels.size()));
    for (const MeshLevel& l : r.levels) {
      PutFloat(out, l.error);
      PutFloat(out, l.slide);
      Put32(out, static_cast<uint32_t>(l.vertices.size()));
      Put32(out, static_cast<uint32_t>(l.indices.size()));
      for (const MeshLevelVertex& v : l.vertices)
        for (float f : {v.x, v.y, v.z, v.u, v.v}) PutFloat(out, f);
      for (uint32_t i : l.indices) Put32(out, i);
    }
  }
  return out;
}

bool MeshFindFarCopies(const uint8_t* data, size_t size, uint32_t vertexCount,
                       uint32_t indexCount, uint64_t checksum, std::vector<MeshLevel>* levels) {
  if (!levels) return false;
  levels->clear();
  if (!data || size < sizeof Magic || std::memcmp(data, Magic, sizeof Magic) != 0) return false;
  Cursor c{data + sizeof Magic, size - sizeof Magic};
  uint32_t records;
  if (!c.U32(&records)) return false;
  for (uint32_t r = 0; r < records; r++) {
    uint32_t vertices, indices, lo, hi, count;
    if (!c.U32(&vertices) || !c.U32(&indices) || !c.U32(&lo) || !c.U32(&hi) || !c.U32(&count))
      return false;
    const bool mine = vertices == vertexCount && indices == indexCount &&
                      (lo | (uint64_t(hi) << 32)) == checksum;
    // This limit holds for records of other models too, so one bad count ends the search.
    if (count > MeshMaxLevels) return false;
    for (uint32_t l = 0; l < count; l++) {
      MeshLevel level;
      if (!ReadLevel(c, vertices, mine, &level)) {
        levels->clear();
        return false;
      }
      // Levels of other models are still read, because that is the only way to reach the next
      // record.
      if (!mine) continue;
      // The first level is measured against the model: with 300 indices, or 100 triangles, it may
      // have at most 99. Later ones are measured against the level before.
      const size_t before = levels->empty() ? indices / 3 : levels->back().indices.size() / 3;
      if (level.indices.size() / 3 >= before ||
          (!levels->empty() && level.error < levels->back().error)) {
        levels->clear();
        return false;
      }
      levels->push_back(std::move(level));
    }
    // The first matching record wins. One with no levels still returns true with levels empty,
    // which is a different answer from finding no record.
    if (mine) return true;
  }
  return false;
}
