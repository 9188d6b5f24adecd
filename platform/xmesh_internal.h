// Pieces of the X file loader shared by its source files: the token reader
// for the text and binary forms, and the zlib block codec.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

enum XTokenKind {
  XTOK_END = 0,    // the data is used up
  XTOK_ERROR,      // malformed; the load fails
  XTOK_NAME,       // identifier (type or object name)
  XTOK_STRING,     // quoted text
  XTOK_NUMBER,     // integer or float; list elements come one at a time
  XTOK_GUID,       // class id, dropped
  XTOK_OBRACE,
  XTOK_CBRACE,
  XTOK_SEPARATOR,  // comma or semicolon
  XTOK_TEMPLATE,   // the word "template"
  XTOK_OTHER,      // brackets, dots and the type words of templates
};

// Reads the body of an X file (after its 16-byte header) as one token stream,
// whichever form it is in.  Every read is bounded by `end`.
struct XTokenReader {
  const uint8_t* p = nullptr;
  const uint8_t* end = nullptr;
  bool binary = false;
  bool doubles = false;  // binary floats are 64-bit ("0064")

  // The token just read.
  XTokenKind kind = XTOK_END;
  double number = 0;
  std::string_view text;  // names and strings

  XTokenKind Next();

 private:
  uint32_t listLeft_ = 0;  // elements still to come from a binary list
  bool listFloat_ = false;
  XTokenKind NextText();
  XTokenKind NextBinary();
};

// The form an X header names.
enum XFileForm { XFORM_BAD = 0, XFORM_TEXT, XFORM_BINARY, XFORM_TEXT_ZIP, XFORM_BINARY_ZIP };
constexpr size_t XHeaderBytes = 16;
// Checks "xof " and the version, and returns the form; *doubles is set for
// 64-bit floats.
XFileForm XReadHeader(const uint8_t* data, size_t size, bool* doubles);

// Inflates a compressed file into the uncompressed file it stands for (the
// header rewritten to "txt " or "bin ").  False on any fault or when the
// result would pass XMeshMaxFileBytes.
bool XDecompress(const uint8_t* data, size_t size, std::vector<uint8_t>* out);
