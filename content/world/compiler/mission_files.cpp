// A mission source compiled, and the files the game reads from it.
#include <cmath>
#include <cstring>

#include "content/world/compiler/mission_build.h"
#include "world/points.h"

namespace {

// Tenths of a world unit, held to a thousandth of a tenth.
float FileUnits(double world) {
  // 1.23456 becomes 12345.6, rounds to 12346 and is stored as 12.346.
  double v = std::round(world * 10.0 * 1000.0) / 1000.0;
  // A tiny negative such as -0.00001 rounds to minus zero, which compares equal to 0 and is
  // replaced, so the sign bit stays out of the file.
  return static_cast<float>(v == 0 ? 0.0 : v);
}

bool PictureLine(const SourceLine& at, const Words& w, PlanPicture& p, Diagnostics& d) {
  for (const std::string& a : w.args) {
    if (a == "enemies") p.enemies = true;
    else {
      d.Error(at, "unknown word '%s' in the picture line", a.c_str());
      return false;
    }
  }
  for (const auto& o : w.options) {
    double v;
    if (o.first == "cut" || o.first == "floor") {
      if (!ParseNumber(o.second, v)) {
        d.Error(at, "%s=%s is not a number", o.first.c_str(), o.second.c_str());
        return false;
      }
      (o.first == "cut" ? p.cut : p.level) = v;
    } else if (o.first == "area") {
      double c[4];
      size_t start = 0;
      int n = 0;
      bool ok = true;
      // Reads at most four fields. A fifth field or a trailing comma leaves start within the text,
      // which the test below refuses.
      while (n < 4 && start <= o.second.size()) {
        size_t comma = o.second.find(',', start);
        if (comma == std::string::npos) comma = o.second.size();
        // After one bad field the rest are not parsed, so c may hold unset values; !ok is tested
        // first for that reason.
        ok = ok && ParseNumber(o.second.substr(start, comma - start), c[n]);
        n++;
        start = comma + 1;
      }
      if (!ok || n != 4 || start <= o.second.size() || c[2] - c[0] < 1 || c[3] - c[1] < 1) {
        d.Error(at, "area=X0,Z0,X1,Z1 expected, the second corner north-east of the first");
        return false;
      }
      p.area = true;
      p.x0 = c[0], p.z0 = c[1], p.x1 = c[2], p.z1 = c[3];
    } else {
      d.Error(at, "unknown option %s= in the picture line", o.first.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

bool CompileMissionSource(const std::string& path, const MapSource& map,
                          const std::string& pictureBase, MissionOutput& out, Diagnostics& d) {
  out = MissionOutput{};
  std::vector<SourceLine> lines;
  if (!ReadSourceLines(path, lines, d)) return false;
  MissionSource src;
  src.path = path;
  ParseMission(lines, src, out, d);
  // BuildMissionPoints works on the parsed source, so it runs only when parsing reported nothing.
  if (!d.Ok()) return false;
  BuildMissionPoints(src, out, d);
  if (!d.Ok()) return false;
  size_t text = 0;
  // The 2 stands for the \r\n that BriefingFileText puts after each line.
  for (const std::string& l : out.briefing) text += l.size() + 2;
  if (text > static_cast<size_t>(BriefingMaxText))
    d.ErrorIn(path, 0, "the briefing text has %zu characters with its line ends; the game keeps %d",
              text, BriefingMaxText);
  if (src.haveBriefing) {
    if (src.pictureLines.size() > 2)
      d.Error(src.pictureLines[2].first, "a briefing shows at most two pictures");
    for (size_t i = 0; i < src.pictureLines.size() && i < 2; i++) {
      PlanPicture p;
      // The map's own cut height is the default; cut= in the picture line replaces it.
      p.cut = map.planCut;
      if (!PictureLine(src.pictureLines[i].first, src.pictureLines[i].second, p, d)) continue;
      // The suffix follows the position of the line: the first picture has the bare base name, the
      // second adds _b.
      p.name = pictureBase + (i == 0 ? "" : "_b");
      out.pictures.push_back(p);
    }
    // A briefing without picture lines still gets one plan, with the default settings.
    if (src.pictureLines.empty()) {
      PlanPicture p;
      p.cut = map.planCut;
      p.name = pictureBase;
      out.pictures.push_back(p);
    }
  } else if (!src.pictureLines.empty()) {
    d.Error(src.pictureLines[0].first, "pictures belong to a briefing, and this mission has none");
  }
  return d.Ok();
}

std::vector<uint8_t> PointFileBytes(const MissionOutput& m) {
  std::vector<uint8_t> out;
  WritePointFileCount(out, static_cast<int16_t>(m.points.size()));
  for (const MissionPoint& p : m.points) {
    // With p2Point set, p2 is an index into m.points and the file gets that point's id instead;
    // otherwise p2 is written as it stands. p3 works alike.
    int p2 = p.p2Point ? m.points[p.p2].id : p.p2;
    int p3 = p.p3Point ? m.points[p.p3].id : p.p3;
    PointRecord r{FileUnits(p.x), FileUnits(p.y), FileUnits(p.z), static_cast<float>(p.angle),
                  static_cast<int8_t>(p.type), static_cast<int8_t>(p2), static_cast<int8_t>(p3),
                  static_cast<int8_t>(p.id)};
    WritePointRecord(out, r);
  }
  return out;
}

std::string MessageFileText(const MissionOutput& m) {
  std::string s;
  // Messages are written in the order of their numbers, so the line position, counted from 0, is
  // the value kept in messageIndex.
  for (const std::string& line : m.messages) s += line + "\n";
  return s;
}

std::string BriefingFileText(const MissionOutput& m) {
  // The first two lines are always written, since the sky and the text follow by position: without
  // pictures they are an empty line and "!".
  std::string s = m.pictures.empty() ? "" : m.pictures[0].name;
  s += "\r\n";
  s += m.pictures.size() > 1 ? m.pictures[1].name : "!";
  s += "\r\n";
  // One digit only, which holds because ParseMission accepts a sky from 0 to 5.
  s += static_cast<char>('0' + m.sky);
  s += "\r\n";
  for (size_t i = 0; i < m.briefing.size(); i++) s += m.briefing[i] + "\r\n";
  return s;
}
