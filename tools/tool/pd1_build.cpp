// pd1 build: the text form of a point file back into the file.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/tool/pd1_text.h"
#include "tools/tool/tool_output.h"
#include "world/points.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The words of a line, up to a "#".
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == '#') break;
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

bool ParseInt(const std::string& word, long low, long high, long* out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long value = strtol(word.c_str(), &end, 10);
  if (*end != 0 || errno == ERANGE || value < low || value > high) return false;
  *out = value;
  return true;
}

bool ParseFloat(const std::string& t, float* out) {
  if (t.empty()) return false;
  if (t.compare(0, 5, "bits:") == 0) {
    if (t.size() != 13) return false;
    uint32_t bits = 0;
    for (size_t i = 5; i < t.size(); i++) {
      int d = HexDigit(t[i]);
      if (d < 0) return false;
      bits = bits * 16 + static_cast<uint32_t>(d);
    }
    memcpy(out, &bits, sizeof bits);
    return true;
  }
  char* end = nullptr;
  float value = strtof(t.c_str(), &end);
  if (*end != 0) return false;
  *out = value;
  return true;
}

void PutFloat(std::vector<uint8_t>& b, float f) {
  uint32_t u;
  memcpy(&u, &f, sizeof u);
  for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

}  // namespace

bool PointTextToBytes(const std::string& text, std::vector<uint8_t>& bytes, std::string& error) {
  bool countGiven = false;
  long count = 0;
  std::vector<uint8_t> records;
  size_t points = 0;
  std::vector<uint8_t> trailing;
  size_t at = 0;
  int lineNumber = 0;
  auto fail = [&](const std::string& message) {
    error = "line " + std::to_string(lineNumber) + ": " + message;
    return false;
  };
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> w = Words(text.substr(at, end - at));
    at = end + 1;
    lineNumber++;
    if (w.empty()) continue;
    const std::string& key = w[0];
    if (key == "point") {
      if (!trailing.empty()) return fail("a point after the trailing bytes");
      if (w.size() != 10) return fail("expected: point N TYPE X Y Z ANGLE P2 P3 ID");
      long label;
      if (!ParseInt(w[1], 0, LONG_MAX, &label)) return fail("the point number is not a whole number");
      long type, p2, p3, id;
      float v[4];
      if (!ParseInt(w[2], -128, 255, &type)) return fail("TYPE is a byte (-128..255)");
      for (int k = 0; k < 4; k++)
        if (!ParseFloat(w[3 + k], &v[k])) return fail("X, Y, Z and ANGLE are numbers");
      if (!ParseInt(w[7], -128, 255, &p2) || !ParseInt(w[8], -128, 255, &p3) ||
          !ParseInt(w[9], -128, 255, &id))
        return fail("P2, P3 and ID are bytes (-128..255)");
      for (float f : v) PutFloat(records, f);
      records.push_back(static_cast<uint8_t>(type));
      records.push_back(static_cast<uint8_t>(p2));
      records.push_back(static_cast<uint8_t>(p3));
      records.push_back(static_cast<uint8_t>(id));
      points++;
    } else if (key == "count") {
      if (countGiven) return fail("count given twice");
      if (w.size() != 2 || !ParseInt(w[1], INT16_MIN, INT16_MAX, &count))
        return fail("expected: count N (-32768..32767)");
      countGiven = true;
    } else if (key == "trailing") {
      for (size_t i = 1; i < w.size(); i++) {
        const std::string& hex = w[i];
        if (hex.size() % 2) return fail("trailing bytes are pairs of hex digits");
        for (size_t j = 0; j < hex.size(); j += 2) {
          int hi = HexDigit(hex[j]), lo = HexDigit(hex[j + 1]);
          if (hi < 0 || lo < 0) return fail("trailing bytes are pairs of hex digits");
          trailing.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
      }
    } else {
      return fail("unknown keyword '" + key + "' (point, count, trailing)");
    }
  }
  if (!countGiven) {
    if (points > static_cast<size_t>(INT16_MAX)) {
      error = "more points than a point file can count";
      return false;
    }
    count = static_cast<long>(points);
  }
  bytes.clear();
  uint16_t c = static_cast<uint16_t>(static_cast<int16_t>(count));
  bytes.push_back(static_cast<uint8_t>(c & 0xFF));
  bytes.push_back(static_cast<uint8_t>(c >> 8));
  bytes.insert(bytes.end(), records.begin(), records.end());
  bytes.insert(bytes.end(), trailing.begin(), trailing.end());
  return true;
}

int BuildPointText(const char* textPath, const char* outPath) {
  std::vector<uint8_t> raw;
  bool fromStdin = !strcmp(textPath, "-");
  if (fromStdin) {
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, stdin)) > 0) raw.insert(raw.end(), buffer, buffer + n);
    if (ferror(stdin)) return ToolError("pd1 build: cannot read stdin");
  } else if (!ReadWholeFile(textPath, raw)) {
    return ToolError("pd1 build: cannot read %s: %s", textPath, strerror(errno));
  }
  std::string text(raw.begin(), raw.end());
  std::vector<uint8_t> bytes;
  std::string error;
  if (!PointTextToBytes(text, bytes, error))
    return ToolError("pd1 build: %s: %s", fromStdin ? "stdin" : textPath, error.c_str());
  if (!WriteWholeFile(outPath, bytes.data(), bytes.size()))
    return ToolError("pd1 build: cannot write %s: %s", outPath, strerror(errno));
  return 0;
}
