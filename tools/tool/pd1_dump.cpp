// pd1 dump: a point file as text.
#include <cstdio>
#include <cstring>

#include "tools/tool/pd1_text.h"
#include "tools/tool/tool_output.h"
#include "combat/human.h"
#include "world/points.h"

namespace {

// Every line starts with "#", so the build skips the header and a dump can be fed back without
// editing.
const char Header[] =
    "# Selkhar point file.  Positions are file units, ten to a world unit; the\n"
    "# angle is a heading in radians (0 faces +z, growing turns right).\n"
    "# One line per point:  point N  TYPE  X Y Z  ANGLE  P2 P3 ID\n"
    "# TYPE, P2, P3 and ID are bytes, -128..127 (or 0..255).  A parameter that\n"
    "# names another point gives that point's ID; the first point carrying it is\n"
    "# meant.  ID 0 on a character point makes it the player; -100, -110 and\n"
    "# -120 start the three script chains.\n"
    "# Types: 1 character, 2 weapon, 3 path point, 5 article, 6 character with one\n"
    "# gun, 7 one of two weapons, 8 path fork, 10 success, 11 failure, 12 wait\n"
    "# until dead, 13 wait until near, 14 switch a path point, 15 wait until\n"
    "# destroyed, 16 wait for the case, 17 wait seconds, 18 message, 19 join team 0.\n"
    "# Point numbers are labels: points are written in the order they stand here.\n"
    "# `selkhar-tool pd1 build` turns this text back into the point file.\n";

// A weapon's name without its padding.
std::string WeaponName(int w) {
  // The number comes from a signed parameter byte, so it can be negative or past the table; both
  // are shown as text instead of being used as an index.
  if (w < 0 || w >= WeaponCount) return "no weapon " + std::to_string(w);
  // strnlen stops at the field size, so a name that fills its field without a closing zero is
  // still read within bounds.
  std::string name(WeaponNames[w], strnlen(WeaponNames[w], WeaponNameSize));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Indexed by P2 of a path point. The check for 0 to 6 in AppendNote must change together with the
// number of entries here.
const char* const PathActions[] = {"walk to", "run to", "stand", "follow", "guard", "wait", "fire at"};

// A note on what a point does, with its references resolved as the game does.
void AppendNote(std::string& text, int i, int8_t id) {
  // Reads the game's own table, so SetMapPoints must have been called first. There p2 and p3 are
  // used as indexes of other points, while the file holds IDs; `id` is therefore passed in from
  // the file's record.
  const MapPoint& p = MapPoints[i];
  const char* name = PointTypeName(p.type);
  text += "  # ";
  text += name ? name : "no behaviour of its own";
  auto pointRef = [&](const char* what, int index) {
    if (PointValid(index))
      AppendFormat(text, ", %s point %d", what, index);
    else
      AppendFormat(text, ", %s names no point", what);
  };
  switch (p.type) {
    case PointCharacter:
    case PointCharacterOneGun:
      // A character's P2 leads to a second point, and it is that point's p2 and p3 that give the
      // type and team shown.
      if (PointValid(p.p2))
        AppendFormat(text, ", type %d team %d", MapPoints[p.p2].p2, MapPoints[p.p2].p3);
      else
        text += ", definition names no point";
      pointRef("path", p.p3);
      if (id == 0) text += "; the player";
      break;
    case PointWeapon:
      // Rounds are read as an unsigned byte: a stored -56 is shown as 200.
      AppendFormat(text, " %s, %d rounds", WeaponName(p.p2).c_str(), static_cast<uint8_t>(p.p3));
      break;
    case PointWeaponChoice:
      AppendFormat(text, " %s or %s", WeaponName(p.p2).c_str(), WeaponName(p.p3).c_str());
      break;
    case PointArticle:
      AppendFormat(text, " kind %d, %s", p.p2, p.p3 ? "dropped" : "at its height");
      break;
    case PointPath:
      if (p.p2 >= 0 && p.p2 <= 6) AppendFormat(text, ", %s", PathActions[p.p2]);
      // With action 3, "follow", P3 names a character to go after instead of the next path point.
      pointRef(p.p2 == 3 ? "followed character" : "next", p.p3);
      break;
    case PointFork:
      pointRef("A", p.p2);
      pointRef("B", p.p3);
      break;
    case PointSuccess: case PointFailure:
      break;
    case PointWaitDead: case PointWaitNear: case PointSwitchPath: case PointWaitDestroyed:
    case PointWaitCase: case PointJoinTeam:
      pointRef("subject", p.p2);
      pointRef("next", p.p3);
      break;
    case PointWaitTime:
      AppendFormat(text, " %d", p.p2);
      pointRef("next", p.p3);
      break;
    case PointMessage:
      AppendFormat(text, " line %d", p.p2);
      pointRef("next", p.p3);
      break;
    default:
      break;
  }
  // Stands outside the switch because the ID alone marks the start of a chain, whatever the type
  // of the point.
  for (int c = 0; c < 3; c++)
    if (id == ScriptStartIds[c]) AppendFormat(text, "; script chain %d starts here", c);
}

}  // namespace

// Null means the type is not listed; AppendNote then writes its own phrase, so a new type needs a
// case here to be named in the dump.
const char* PointTypeName(int type) {
  switch (type) {
    case PointCharacter: return "character";
    case PointWeapon: return "weapon";
    case PointPath: return "path point";
    case PointArticle: return "article";
    case PointCharacterOneGun: return "character with one gun";
    case PointWeaponChoice: return "one of two weapons";
    case PointFork: return "path fork";
    case PointSuccess: return "script: success";
    case PointFailure: return "script: failure";
    case PointWaitDead: return "script: wait until dead";
    case PointWaitNear: return "script: wait until near";
    case PointSwitchPath: return "script: switch a path point";
    case PointWaitDestroyed: return "script: wait until destroyed";
    case PointWaitCase: return "script: wait for the case";
    case PointWaitTime: return "script: wait seconds";
    case PointMessage: return "script: message";
    case PointJoinTeam: return "script: join team 0";
    default: return nullptr;
  }
}

// Works in two passes: the first decodes all records and hands them to the game's table, the
// second writes the lines. A note may refer to a point further down, so no line can be written
// before the whole table is set.
bool PointBytesToText(const std::vector<uint8_t>& bytes, const char* source, std::string& text,
                      std::string& error) {
  if (bytes.size() < 2) {
    error = std::to_string(bytes.size()) + " bytes is too short for a point file (at least 2)";
    return false;
  }
  const uint8_t* data = bytes.data();
  // The count is little-endian and signed: the bytes FF FF give -1, which yields no point lines at
  // all.
  int count = static_cast<int16_t>(data[0] | (data[1] << 8));
  // The division drops an incomplete last record; its bytes come out as trailing bytes instead.
  size_t whole = (bytes.size() - 2) / PointRecordSize;
  size_t lines = count > 0 ? static_cast<size_t>(count) : 0;
  // The smaller of the count and the records present wins. A count of 5 with room for 3 whole
  // records gives 3 lines; a count of 2 with the same room gives 2, and the third record is kept
  // as trailing bytes.
  if (lines > whole) lines = whole;

  // The game's view of the points, for the notes.
  std::vector<PointRecord> records(lines);
  for (size_t i = 0; i < lines; i++) {
    const uint8_t* r = data + 2 + i * PointRecordSize;
    // Copied byte by byte because the floats in the file need not be aligned, and so that unusual
    // bit patterns survive.
    memcpy(&records[i].x, r, 4);
    memcpy(&records[i].y, r + 4, 4);
    memcpy(&records[i].z, r + 8, 4);
    memcpy(&records[i].angle, r + 12, 4);
    records[i].type = static_cast<int8_t>(r[16]);
    records[i].p2 = static_cast<int8_t>(r[17]);
    records[i].p3 = static_cast<int8_t>(r[18]);
    records[i].p4 = static_cast<int8_t>(r[19]);
  }
  // The table gets at most MaxMapPoints entries, though all records are still written as text.
  SetMapPoints(records.data(), static_cast<int>(lines < MaxMapPoints ? lines : MaxMapPoints));

  text = Header;
  AppendFormat(text, "# from %s: %zu point%s\n", source, lines, lines == 1 ? "" : "s");
  // The line is written only on a mismatch, since the build otherwise counts the points itself. A
  // file with count 5 and 3 records gets "count 5" and so gets its own count back.
  if (count != static_cast<int>(lines))
    AppendFormat(text, "\n# The file's point count differs from the points it holds.\ncount %d\n", count);
  if (lines > static_cast<size_t>(MaxMapPoints))
    AppendFormat(text, "# The game reads only the first %d points.\n", MaxMapPoints);
  text += '\n';
  for (size_t i = 0; i < lines; i++) {
    const PointRecord& r = records[i];
    AppendFormat(text, "point %zu  %d  ", i, r.type);
    // The exact form matters here: a rounded coordinate would build into different bytes.
    AppendExactFloat(text, r.x);
    text += ' ';
    AppendExactFloat(text, r.y);
    text += ' ';
    AppendExactFloat(text, r.z);
    text += "  ";
    AppendExactFloat(text, r.angle);
    // The rounds of a weapon point are an unsigned byte.
    int p3 = r.type == PointWeapon ? static_cast<uint8_t>(r.p3) : r.p3;
    AppendFormat(text, "  %d %d %d", r.p2, p3, r.p4);
    // Points past the table's limit get no note, because AppendNote would read beyond what was set
    // above.
    if (i < static_cast<size_t>(MaxMapPoints)) AppendNote(text, static_cast<int>(i), r.p4);
    text += '\n';
  }
  // First byte after the last record written as a line. Everything from here on, whole records
  // beyond the count included, is kept as hex.
  size_t rest = 2 + lines * PointRecordSize;
  AppendTrailingBytes(text, data, rest, bytes.size(), "points");
  return true;
}

int DumpPointText(const char* path) { return DumpFileAsText("pd1 dump", path, PointBytesToText); }
