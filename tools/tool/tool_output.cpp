#include "tools/tool/tool_output.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>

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

void FormatFloat(char out[32], float value) {
  for (int digits = 7; digits <= 9; digits++) {
    snprintf(out, 32, "%.*g", digits, static_cast<double>(value));
    if (strtof(out, nullptr) == value) return;
  }
}

void PrintJsonFloat(FILE* out, float value) {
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
  int saved = errno;
  fclose(f);
  errno = saved;
  return ok;
}

bool WriteWholeFile(const char* path, const void* data, size_t size) {
  std::string temp = std::string(path) + ".tmp";
  FILE* f = fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  ok = fclose(f) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), path) == 0;
  if (!ok) {
    int saved = errno;
    unlink(temp.c_str());
    errno = saved;
  }
  return ok;
}
