// pd1 build: the text form of a point file back into the file.
#include <climits>
#include <cstdint>
#include <cstring>

#include "tools/tool/pd1_text.h"
#include "tools/tool/tool_output.h"
#include "world/points.h"

namespace {

// The words of a line, up to a "#".
std::vector<std::string> Words(const std::string& line) {
  // A "#" ends the line even in the middle of a word: "12#note" gives the word "12", and the next
  // turn of the loop then stops at the "#".
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == '#') break;
    // "\r" counts as blank, so text with CRLF line ends gives the same words.
    if (c == ' ' || c == '\t' || c == '\r') {
      i++;
      continue;
    }
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') i++;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

// Records and trailing bytes are gathered apart because the count stands first in the file but is
// known only after the last line. Every failure returns before `bytes` is cleared, so refused text
// leaves the caller's vector as it was.
bool PointTextToBytes(const std::string& text, std::vector<uint8_t>& bytes, std::string& error) {
  bool countGiven = false;
  long count = 0;
  std::vector<uint8_t> records;
  size_t points = 0;
  std::vector<uint8_t> trailing;
  TextLines lines{text};
  std::string line;
  auto fail = [&](const std::string& message) { return lines.Fail(error, message); };
  while (lines.Next(line)) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    const std::string& key = w[0];
    if (key == "point") {
      // Trailing bytes are written after all records, so a point below them would change places
      // with them.
      if (!trailing.empty()) return fail("a point after the trailing bytes");
      if (w.size() != 10) return fail("expected: point N TYPE X Y Z ANGLE P2 P3 ID");
      long label;
      // The label must be a whole number but is otherwise unused; the order of the lines decides
      // the order of the records.
      if (!ParseTextInt(w[1], 0, LONG_MAX, &label)) return fail("the point number is not a whole number");
      long type, p2, p3, id;
      float v[4];
      // Both spellings of a byte are taken: 200 and -56 are stored as the same eight bits.
      if (!ParseTextInt(w[2], -128, 255, &type)) return fail("TYPE is a byte (-128..255)");
      for (int k = 0; k < 4; k++)
        if (!ParseTextFloat(w[3 + k], &v[k])) return fail("X, Y, Z and ANGLE are numbers");
      if (!ParseTextInt(w[7], -128, 255, &p2) || !ParseTextInt(w[8], -128, 255, &p3) ||
          !ParseTextInt(w[9], -128, 255, &id))
        return fail("P2, P3 and ID are bytes (-128..255)");
      WritePointRecord(records, {v[0], v[1], v[2], v[3], static_cast<int8_t>(type),
                                 static_cast<int8_t>(p2), static_cast<int8_t>(p3),
                                 static_cast<int8_t>(id)});
      points++;
    } else if (key == "count") {
      if (countGiven) return fail("count given twice");
      // The given count is not compared with the number of points, so a file whose count disagrees
      // with its records can be rebuilt unchanged.
      if (w.size() != 2 || !ParseTextInt(w[1], INT16_MIN, INT16_MAX, &count))
        return fail("expected: count N (-32768..32767)");
      countGiven = true;
    } else if (key == "trailing") {
      for (size_t i = 1; i < w.size(); i++) {
        if (!ParseHexBytes(w[i], trailing)) return fail("trailing bytes are pairs of hex digits");
      }
    } else {
      return fail("unknown keyword '" + key + "' (point, count, trailing)");
    }
  }
  if (!countGiven) {
    // The count is stored as a signed 16-bit number, so 32767 is the most that can be derived from
    // the points.
    if (points > static_cast<size_t>(INT16_MAX)) {
      error = "more points than a point file can count";
      return false;
    }
    count = static_cast<long>(points);
  }
  bytes.clear();
  WritePointFileCount(bytes, static_cast<int16_t>(count));
  bytes.insert(bytes.end(), records.begin(), records.end());
  bytes.insert(bytes.end(), trailing.begin(), trailing.end());
  return true;
}

int BuildPointText(const char* textPath, const char* outPath) {
  return BuildFileFromText("pd1 build", textPath, outPath, PointTextToBytes);
}
