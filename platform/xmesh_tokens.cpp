// The token reader of X files: text with comments, and the binary token codes.
#include <charconv>
#include <cstring>

#include "platform/xmesh_internal.h"

namespace {

// Binary token codes.
enum : uint16_t {
  BIN_NAME = 1, BIN_STRING = 2, BIN_INTEGER = 3, BIN_GUID = 5, BIN_INTEGER_LIST = 6,
  BIN_FLOAT_LIST = 7, BIN_OBRACE = 10, BIN_CBRACE = 11, BIN_OPAREN = 12, BIN_CPAREN = 13,
  BIN_OBRACKET = 14, BIN_CBRACKET = 15, BIN_OANGLE = 16, BIN_CANGLE = 17, BIN_DOT = 18,
  BIN_COMMA = 19, BIN_SEMICOLON = 20, BIN_TEMPLATE = 31, BIN_FIRST_TYPE_WORD = 40,
  BIN_LAST_TYPE_WORD = 52,
};

// The low byte comes first whatever the host's own order: bytes 1F 00 give 31, the template code.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift, because a top byte of 0x80 or more shifted as an int
// would reach the sign bit. No bounds are checked here; the caller must know that four bytes
// remain.
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool IsNameStart(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// Digits, '-' and '.' count only after the first character, so "Body-1.2" is a single name.
bool IsNameChar(uint8_t c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
// The letter 'e' is shared with names. NextText tests for a name first, so "e5" is a name and
// "1e5" a number.
bool IsNumberChar(uint8_t c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

XFileForm XReadHeader(const uint8_t* data, size_t size, bool* doubles) {
  // This size test covers every fixed offset read below, the last being byte 15.
  if (size < XHeaderBytes || memcmp(data, "xof ", 4) != 0) return XFORM_BAD;
  // Major version 03, any minor version of two digits.
  if (data[4] != '0' || data[5] != '3') return XFORM_BAD;
  if (data[6] < '0' || data[6] > '9' || data[7] < '0' || data[7] > '9') return XFORM_BAD;
  XFileForm form = XFORM_BAD;
  if (memcmp(data + 8, "txt ", 4) == 0) form = XFORM_TEXT;
  else if (memcmp(data + 8, "bin ", 4) == 0) form = XFORM_BINARY;
  else if (memcmp(data + 8, "tzip", 4) == 0) form = XFORM_TEXT_ZIP;
  else if (memcmp(data + 8, "bzip", 4) == 0) form = XFORM_BINARY_ZIP;
  // *doubles is written even when the form tag was unknown, so callers must go by the returned
  // form.
  if (memcmp(data + 12, "0032", 4) == 0) *doubles = false;
  else if (memcmp(data + 12, "0064", 4) == 0) *doubles = true;
  else return XFORM_BAD;
  return form;
}

XTokenKind XTokenReader::Next() {
  kind = binary ? NextBinary() : NextText();
  return kind;
}

XTokenKind XTokenReader::NextText() {
  for (;;) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == 0x1a)) p++;
    if (p >= end) return XTOK_END;
    bool comment = *p == '#' || (*p == '/' && end - p >= 2 && p[1] == '/');
    // Blanks and comments may alternate, so the loop repeats until neither is left. A lone '/' is
    // no comment and ends as an error.
    if (!comment) break;
    while (p < end && *p != '\n') p++;
  }
  uint8_t c = *p;
  switch (c) {
    case '{': p++; return XTOK_OBRACE;
    case '}': p++; return XTOK_CBRACE;
    case ',':
    case ';': p++; return XTOK_SEPARATOR;
    case '[':
    case ']': p++; return XTOK_OTHER;
    case '<': {
      const uint8_t* close = static_cast<const uint8_t*>(memchr(p, '>', end - p));
      if (!close) return XTOK_ERROR;
      p = close + 1;
      return XTOK_GUID;
    }
    case '"': {
      const uint8_t* start = p + 1;
      const uint8_t* close = static_cast<const uint8_t*>(memchr(start, '"', end - start));
      if (!close) return XTOK_ERROR;
      // The view points into the file's own bytes, which must outlive it. There are no escapes:
      // the next quote ends the string.
      text = std::string_view(reinterpret_cast<const char*>(start), close - start);
      p = close + 1;
      return XTOK_STRING;
    }
    default: break;
  }
  if (IsNameStart(c)) {
    const uint8_t* start = p;
    while (p < end && IsNameChar(*p)) p++;
    text = std::string_view(reinterpret_cast<const char*>(start), p - start);
    return text == "template" ? XTOK_TEMPLATE : XTOK_NAME;
  }
  // "[...]" of an open template.
  if (c == '.' && (end - p < 2 || p[1] < '0' || p[1] > '9')) {
    while (p < end && *p == '.') p++;
    // Only dots with no digit after the first get here, so "..." is one token while ".5" goes on
    // to the number branch.
    return XTOK_OTHER;
  }
  if (IsNumberChar(c)) {
    const uint8_t* start = p;
    while (p < end && IsNumberChar(*p)) p++;
    const char* first = reinterpret_cast<const char*>(start);
    const char* last = reinterpret_cast<const char*>(p);
    // from_chars accepts a leading minus but no plus.
    if (*first == '+') first++;
    if (first == last) return XTOK_ERROR;
    auto [ptr, ec] = std::from_chars(first, last, number);
    // The whole run must be one number: "1.5e3" gives 1500, while "1-2" stops at the '-' and
    // fails, as does a value beyond the range of a double.
    if (ec != std::errc() || ptr != last) return XTOK_ERROR;
    return XTOK_NUMBER;
  }
  return XTOK_ERROR;
}

// One list code yields many tokens: listLeft_ and listFloat_ carry over between calls, and pending
// elements are handed out before another code is read.
XTokenKind XTokenReader::NextBinary() {
  size_t left = static_cast<size_t>(end - p);
  if (listLeft_ > 0) {
    size_t width = listFloat_ && doubles ? 8 : 4;
    if (left < width) return XTOK_ERROR;
    if (!listFloat_) {
      number = Get32(p);
    } else if (doubles) {
      double d;
      // Copied rather than cast, since an element may start at any byte offset.
      memcpy(&d, p, 8);
      number = d;
    } else {
      float f;
      memcpy(&f, p, 4);
      number = f;
    }
    p += width;
    listLeft_--;
    return XTOK_NUMBER;
  }
  if (left == 0) return XTOK_END;
  // The data may end only between tokens; a single leftover byte is an error.
  if (left < 2) return XTOK_ERROR;
  uint16_t code = Get16(p);
  p += 2;
  left -= 2;
  switch (code) {
    case BIN_NAME:
    case BIN_STRING: {
      if (left < 4) return XTOK_ERROR;
      uint32_t count = Get32(p);
      p += 4;
      left -= 4;
      if (count > left) return XTOK_ERROR;
      text = std::string_view(reinterpret_cast<const char*>(p), count);
      p += count;
      left -= count;
      if (code == BIN_NAME) return XTOK_NAME;
      // A string carries its terminating comma or semicolon as a 32-bit code.
      if (left < 4) return XTOK_ERROR;
      uint32_t terminator = Get32(p);
      if (terminator != BIN_COMMA && terminator != BIN_SEMICOLON) return XTOK_ERROR;
      p += 4;
      return XTOK_STRING;
    }
    case BIN_INTEGER:
      if (left < 4) return XTOK_ERROR;
      number = Get32(p);
      p += 4;
      return XTOK_NUMBER;
    case BIN_GUID:
      if (left < 16) return XTOK_ERROR;
      p += 16;
      return XTOK_GUID;
    case BIN_INTEGER_LIST:
    case BIN_FLOAT_LIST: {
      if (left < 4) return XTOK_ERROR;
      uint32_t count = Get32(p);
      p += 4;
      left -= 4;
      bool isFloat = code == BIN_FLOAT_LIST;
      size_t width = isFloat && doubles ? 8 : 4;
      // Dividing avoids the overflow that count * width could have. With 20 bytes left and 8-byte
      // floats the limit is 2, so a count of 3 fails before any element is read.
      if (count > left / width) return XTOK_ERROR;
      // Must be set before the call below, which then takes the list branch at once and returns
      // the first element, so the recursion goes one level deep.
      listLeft_ = count;
      listFloat_ = isFloat;
      // An empty list is a separator: nothing to hand out.
      return listLeft_ > 0 ? NextBinary() : XTOK_SEPARATOR;
    }
    case BIN_OBRACE: return XTOK_OBRACE;
    case BIN_CBRACE: return XTOK_CBRACE;
    case BIN_COMMA:
    case BIN_SEMICOLON: return XTOK_SEPARATOR;
    case BIN_TEMPLATE: return XTOK_TEMPLATE;
    case BIN_OPAREN:
    case BIN_CPAREN:
    case BIN_OBRACKET:
    case BIN_CBRACKET:
    case BIN_OANGLE:
    case BIN_CANGLE:
    case BIN_DOT: return XTOK_OTHER;
    default:
      if (code >= BIN_FIRST_TYPE_WORD && code <= BIN_LAST_TYPE_WORD) return XTOK_OTHER;
      // An unknown code cannot be skipped, because the length of what follows it is not known.
      return XTOK_ERROR;
  }
}
