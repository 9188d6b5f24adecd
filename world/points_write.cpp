// Writing point files: the count and the 20-byte records, exactly as
// ReadPointRecords reads them back.
#include "world/file_bytes.h"
#include "world/points.h"

void WritePointFileCount(std::vector<uint8_t>& out, int16_t count) { PutInt16(out, count); }

void WritePointRecord(std::vector<uint8_t>& out, const PointRecord& record) {
  PutFloat32(out, record.x);
  PutFloat32(out, record.y);
  PutFloat32(out, record.z);
  PutFloat32(out, record.angle);
  out.push_back(static_cast<uint8_t>(record.type));
  out.push_back(static_cast<uint8_t>(record.p2));
  out.push_back(static_cast<uint8_t>(record.p3));
  out.push_back(static_cast<uint8_t>(record.p4));
}
