/*
 * Gives the tool's commands their error reports, number and JSON output, file access and the
 * reading and writing of line-based text. A dump reads a whole file, lets a converter turn it into
 * text and prints that; a build goes the other way and ends in a file. The lower helpers report
 * failure by returning false, with errno kept for file errors, and the two drivers at the end turn
 * that into one message and exit status 2. The float writer and reader are a pair: what one
 * writes, the other must read back to the same bits.
 */
#include "tools/tool/tool_output.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Always returns 2, so a command can report and leave in one statement. The message is cut at 1023
// characters.
int ToolError(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // One line, whatever the message holds.
  for (char* p = text; *p; p++) {
    if (*p == '\n' || *p == '\r') *p = ' ';
  }
  fprintf(stderr, "selkhar-tool: %s\n", text);
  return 2;
}

// Takes the fewest digits, from 7 up, that read back to the same value; 9 are enough for any
// finite float. 0.1f stops at once as "0.1". A NaN equals nothing, so it runs through all three
// tries and keeps the last text.
void FormatFloat(char out[32], float value) {
  for (int digits = 7; digits <= 9; digits++) {
    snprintf(out, 32, "%.*g", digits, static_cast<double>(value));
    if (strtof(out, nullptr) == value) return;
  }
}

void PrintJsonFloat(FILE* out, float value) {
  // JSON has no way to write infinity or NaN as a number.
  if (!std::isfinite(value)) {
    fputs("null", out);
    return;
  }
  char text[32];
  FormatFloat(text, value);
  fputs(text, out);
}

void PrintJsonString(FILE* out, const char* bytes, size_t length) {
  fputc('"', out);
  for (size_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '"' || c == '\\') {
      fputc('\\', out);
      fputc(c, out);
    } else if (c < 0x20 || c >= 0x7F) {
      fprintf(out, "\\u%04x", c);
    } else {
      fputc(c, out);
    }
  }
  fputc('"', out);
}

bool ParseFloatArgument(const char* text, float* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  float value = strtof(text, &end);
  // The whole text must be the number: "1.5x" is refused, and `out` is then left alone.
  if (*end != 0 || end == text) return false;
  if (!std::isfinite(value)) return false;
  *out = value;
  return true;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  out.clear();
  uint8_t buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  bool ok = !ferror(f);
  // fclose may change errno, and callers print it to explain a failed read.
  int saved = errno;
  fclose(f);
  errno = saved;
  return ok;
}

bool WriteWholeFile(const char* path, const void* data, size_t size) {
  // Written beside the target and then renamed over it, so a failed write leaves an existing file
  // as it was.
  std::string temp = std::string(path) + ".tmp";
  FILE* f = fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  // fclose stands first so that it runs even after a short write. Its result counts too, because
  // buffered data may reach the disk only here.
  ok = fclose(f) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), path) == 0;
  if (!ok) {
    int saved = errno;
    unlink(temp.c_str());
    errno = saved;
  }
  return ok;
}

void AppendFormat(std::string& text, const char* format, ...) {
  // One call adds at most 511 characters; longer text has to be appended directly.
  char buffer[512];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  text += buffer;
}

void AppendExactFloat(std::string& text, float value) {
  char buffer[64];
  FormatFloat(buffer, value);
  float back = strtof(buffer, nullptr);
  // Compares bits, not values, because a NaN is not equal even to itself. A float whose text reads
  // back with other bits is written as "bits:" and eight hex digits.
  if (memcmp(&back, &value, sizeof value) != 0) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    snprintf(buffer, sizeof buffer, "bits:%08x", bits);
  }
  text += buffer;
}

void AppendTrailingBytes(std::string& text, const uint8_t* data, size_t from, size_t size, const char* what) {
  if (from >= size) return;
  AppendFormat(text, "\n# %zu more bytes after the %s, kept as they are.\n", size - from, what);
  // 32 bytes to a line: 40 bytes make one line of 32 and one of 8. The build joins the lines again
  // in order.
  for (size_t i = from; i < size; i += 32) {
    text += "trailing ";
    for (size_t j = i; j < size && j < i + 32; j++) AppendFormat(text, "%02x", data[j]);
    text += '\n';
  }
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal only, with both limits included. strtol returns the nearest limit on overflow, so errno
// must be cleared first and checked, or a number too large would pass where `high` is LONG_MAX.
bool ParseTextInt(const std::string& word, long low, long high, long* out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long value = strtol(word.c_str(), &end, 10);
  if (*end != 0 || errno == ERANGE || value < low || value > high) return false;
  *out = value;
  return true;
}

bool ParseTextFloat(const std::string& t, float* out) {
  if (t.empty()) return false;
  if (t.compare(0, 5, "bits:") == 0) {
    // Five characters of prefix and exactly eight hex digits, so the value fills 32 bits without
    // overflow.
    if (t.size() != 13) return false;
    uint32_t bits = 0;
    for (size_t i = 5; i < t.size(); i++) {
      int d = HexDigitValue(t[i]);
      if (d < 0) return false;
      bits = bits * 16 + static_cast<uint32_t>(d);
    }
    memcpy(out, &bits, sizeof bits);
    return true;
  }
  char* end = nullptr;
  float value = strtof(t.c_str(), &end);
  // Unlike ParseFloatArgument this lets "inf" and "nan" through, since a dump writes them when the
  // file holds them.
  if (*end != 0) return false;
  *out = value;
  return true;
}

bool ParseHexBytes(const std::string& hex, std::vector<uint8_t>& out) {
  // Pairs are appended as they are read, so when a bad digit turns up `out` already holds the
  // bytes before it.
  if (hex.size() % 2) return false;
  for (size_t j = 0; j < hex.size(); j += 2) {
    int hi = HexDigitValue(hex[j]), lo = HexDigitValue(hex[j + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

// A last line without a newline is still returned, and a newline at the very end adds no empty
// line. `at` can end up one past the size, hence the test with >=.
bool TextLines::Next(std::string& line) {
  if (at >= text.size()) return false;
  size_t end = text.find('\n', at);
  if (end == std::string::npos) end = text.size();
  line.assign(text, at, end - at);
  at = end + 1;
  number++;
  return true;
}

bool TextLines::Fail(std::string& error, const std::string& message) const {
  error = "line " + std::to_string(number) + ": " + message;
  return false;
}

// Nothing is printed until the whole conversion has succeeded, so a refused file leaves stdout
// empty.
int DumpFileAsText(const char* command, const char* path,
                   bool (*toText)(const std::vector<uint8_t>&, const char*, std::string&, std::string&)) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return ToolError("%s: cannot read %s: %s", command, path, strerror(errno));
  std::string text, error;
  if (!toText(bytes, path, text, error)) return ToolError("%s: %s: %s", command, path, error.c_str());
  fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

int BuildFileFromText(const char* command, const char* textPath, const char* outPath,
                      bool (*toBytes)(const std::string&, std::vector<uint8_t>&, std::string&)) {
  std::vector<uint8_t> raw;
  bool fromStdin = !strcmp(textPath, "-");
  if (fromStdin) {
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, stdin)) > 0) raw.insert(raw.end(), buffer, buffer + n);
    if (ferror(stdin)) return ToolError("%s: cannot read stdin", command);
  } else if (!ReadWholeFile(textPath, raw)) {
    return ToolError("%s: cannot read %s: %s", command, textPath, strerror(errno));
  }
  std::string text(raw.begin(), raw.end());
  std::vector<uint8_t> bytes;
  std::string error;
  // The output is opened only after the text has been accepted, so a mistake in it leaves an
  // existing file untouched.
  if (!toBytes(text, bytes, error)) return ToolError("%s: %s: %s", command, fromStdin ? "stdin" : textPath, error.c_str());
  if (!WriteWholeFile(outPath, bytes.data(), bytes.size())) {
    return ToolError("%s: cannot write %s: %s", command, outPath, strerror(errno));
  }
  return 0;
}
