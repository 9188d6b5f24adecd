#include "world/text_lines.h"

#include <climits>
#include <cstring>

void StripNewline(char* s) {
  size_t n = std::strlen(s);
  if (n > 0 && s[n - 1] == '\n') s[n - 1] = '\0';
}

namespace {

// The next byte with CR LF folded into LF; EOF at the end.
int NextTextByte(FILE* file) {
  int c = std::fgetc(file);
  if (c == '\r') {
    int d = std::fgetc(file);
    if (d == '\n') return '\n';
    if (d != EOF) std::ungetc(d, file);
  }
  return c;
}

}  // namespace

int ReadTextLine(FILE* file, char* out, int size) {
  if (size <= 0) return 0;
  int n = 0;
  int c = EOF;
  bool any = false;
  while (n < size - 1) {
    c = NextTextByte(file);
    if (c == EOF) break;
    any = true;
    out[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  out[n] = '\0';
  // Cut: skip what is left of an over-long line, but only so far.
  if (n == size - 1 && (n == 0 || out[n - 1] != '\n')) {
    int seen = n;
    while ((c = NextTextByte(file)) != EOF && c != '\n') {
      any = true;
      if (++seen >= TextLineByteLimit) {
        EndTextFile(file);
        break;
      }
    }
  }
  return any ? 1 : 0;
}

void EndTextFile(FILE* file) {
  // Every file a loader opens is a regular one, and so can seek; a stream
  // that cannot stays where it is, and the reader's own limits end it.
  std::fseek(file, 0, SEEK_END);
}

int ParseDecimal(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}
