/*
 * Reads a mission's point file into MapPoints and turns the identifiers in it into table indices.
 * LoadMissionPoints drives the work: ReadPointRecords decodes the bytes, SetMapPoints converts and
 * stores them, resolves the references and finds the script starts, and the message file is read
 * last. Later, CharacterOfPoint and ArticleOfPoint lead from a point to its character or article
 * through p4.
 */
#include "world/points.h"

#include <cstring>

#include "core/error.h"
#include "core/game.h"
#include "combat/human.h"
#include "platform/os.h"
#include "world/articles.h"
#include "world/objectives.h"

MapPoint MapPoints[MaxMapPoints];
int MapPointCount = 0;

namespace {

float FloatFromLittleEndian(const uint8_t* b) {
  uint32_t bits = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                  (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The point index of the first point whose identifier (as read from the
// file) is id, or id itself when there is none.
int16_t Resolve(const int16_t* ids, int count, int16_t id) {
  for (int i = 0; i < count; i++)
    if (ids[i] == id) return static_cast<int16_t>(i);
  return id;
}

}  // namespace

int ReadPointRecords(FILE* file, PointRecord* out, int capacity, int* countInFile) {
  uint8_t head[2];
  if (countInFile) *countInFile = 0;
  if (std::fread(head, 1, 2, file) != 2) return 0;
  int count = static_cast<int16_t>(head[0] | (head[1] << 8));
  // Stored before the limits below, so a caller can tell that a file stating 300 points was cut to
  // a capacity of 200.
  if (countInFile) *countInFile = count;
  if (count < 0) count = 0;
  if (count > capacity) count = capacity;
  int read = 0;
  uint8_t b[PointRecordSize];
  // A record cut short by the end of the file stops the loop and is not counted.
  while (read < count && std::fread(b, 1, PointRecordSize, file) == PointRecordSize) {
    PointRecord& r = out[read++];
    r.x = FloatFromLittleEndian(b);
    r.y = FloatFromLittleEndian(b + 4);
    r.z = FloatFromLittleEndian(b + 8);
    r.angle = FloatFromLittleEndian(b + 12);
    // The signed cast matters: byte 0x9C becomes -100, the first of the script start identifiers.
    r.type = static_cast<int8_t>(b[16]);
    r.p2 = static_cast<int8_t>(b[17]);
    r.p3 = static_cast<int8_t>(b[18]);
    r.p4 = static_cast<int8_t>(b[19]);
  }
  return read;
}

// Types left out here keep p2 as a plain number, such as the seconds of PointWaitTime or the line
// of PointMessage.
bool PointTypeRefersP2(int type) {
  switch (type) {
    case PointCharacter: case PointCharacterOneGun: case PointFork:
    case PointWaitDead: case PointWaitNear: case PointSwitchPath: case PointWaitDestroyed:
    case PointWaitCase: case PointJoinTeam:
      return true;
    default:
      return false;
  }
}

bool PointTypeRefersP3(int type) {
  switch (type) {
    case PointCharacter: case PointCharacterOneGun: case PointFork: case PointPath:
    case PointSuccess: case PointFailure:
    case PointWaitDead: case PointWaitNear: case PointSwitchPath: case PointWaitDestroyed:
    case PointWaitCase: case PointWaitTime: case PointMessage: case PointJoinTeam:
      return true;
    default:
      return false;
  }
}

void ResolvePointReferences() {
  // Always against the identifiers as read, so the order does not matter.
  int16_t ids[MaxMapPoints];
  for (int i = 0; i < MapPointCount; i++) ids[i] = MapPoints[i].p4;
  // Fields are overwritten in place, so this runs once per load; a second pass would take indices
  // for identifiers. With identifiers 7, -100, 3 in the table, a p3 of 3 becomes index 2.
  for (int i = 0; i < MapPointCount; i++) {
    MapPoint& p = MapPoints[i];
    if (PointTypeRefersP2(p.type)) p.p2 = Resolve(ids, MapPointCount, p.p2);
    if (PointTypeRefersP3(p.type)) p.p3 = Resolve(ids, MapPointCount, p.p3);
  }
}

void FindScriptStarts() {
  for (int c = 0; c < 3; c++) {
    // Without this, a chain that has no start point would go on from the cursor of the mission
    // before.
    ScriptCursor[c] = -1;
    for (int i = 0; i < MapPointCount; i++)
      if (MapPoints[i].p4 == ScriptStartIds[c]) ScriptCursor[c] = i;  // the last one counts
  }
}

void SetMapPoints(const PointRecord* records, int count) {
  if (count < 0) count = 0;
  if (count > MaxMapPoints) count = MaxMapPoints;
  MapPointCount = count;
  for (int i = 0; i < count; i++) {
    const PointRecord& r = records[i];
    MapPoint& p = MapPoints[i];
    // A file coordinate of 25 becomes 2.5 world units; the angle is not scaled.
    p.x = r.x * 0.1f;
    p.y = r.y * 0.1f;
    p.z = r.z * 0.1f;
    p.angle = r.angle;
    p.type = r.type;
    p.p2 = r.p2;
    p.p3 = r.p3;
    p.p4 = r.p4;
  }
  ResolvePointReferences();
  FindScriptStarts();
}

void LoadMissionPoints(const char* directory, const char* fileName) {
  char path[512];
  std::snprintf(path, sizeof path, "%s%s", directory, fileName);
  FILE* file = OsOpenFile(path, "rb");
  if (!file) {
    ShowError("error", "point data open failed");
    Running = 0;
    return;
  }
  static PointRecord records[MaxMapPoints];
  int count = ReadPointRecords(file, records, MaxMapPoints, nullptr);
  std::fclose(file);
  SetMapPoints(records, count);

  char messagePath[512];
  MessagePathFor(path, messagePath, sizeof messagePath);
  FILE* messages = OsOpenFile(messagePath, "r");
  // Called even when the file did not open, because a null file still empties the previous
  // mission's lines.
  ReadMessageFile(messages);
  if (messages) std::fclose(messages);
}

int CharacterOfPoint(int index) {
  if (!PointValid(index)) return -1;
  const MapPoint& p = MapPoints[index];
  // The type is checked first, since p4 of other points is not a character index.
  if (p.type != PointCharacter && p.type != PointCharacterOneGun) return -1;
  if (p.p4 < 0 || p.p4 >= MaxHumans) return -1;
  return p.p4;
}

int ArticleOfPoint(int index) {
  if (!PointValid(index)) return -1;
  const MapPoint& p = MapPoints[index];
  if (p.type != PointArticle) return -1;
  if (p.p4 < 0 || p.p4 >= MaxArticles) return -1;
  return p.p4;
}
