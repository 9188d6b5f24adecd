// Shared pieces of the selkhar-tool commands: errors, numbers, JSON, files,
// and the reading and writing the block and point text forms have in common.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Prints "selkhar-tool: <message>" on one line of stderr and returns 2.
int ToolError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A float as the shortest of 7, 8 or 9 significant digits that reads back as
// the same float (9 always does).
void FormatFloat(char out[32], float value);
// The same for JSON, which has no NaN or infinity: those print as null.
void PrintJsonFloat(FILE* out, float value);
// A JSON string literal of bytes; bytes outside printable ASCII are escaped
// as the Latin-1 characters they would be.
void PrintJsonString(FILE* out, const char* bytes, size_t length);

// A whole argument as a float; false when it is not a number.
bool ParseFloatArgument(const char* text, float* out);

// Reads a whole file; false (errno kept) when it cannot be read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out);
// Writes a file beside its target and renames it into place.
bool WriteWholeFile(const char* path, const void* data, size_t size);

// Text forms of binary files.
void AppendFormat(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Digits that read back to the same float; anything that would not (a NaN
// with a payload or a sign) is written as its bits ("bits:7fc00001").
void AppendExactFloat(std::string& text, float value);
// Bytes past the records as "trailing" lines of hex, after a note naming
// `what` the records are; nothing when `from` is at the end.
void AppendTrailingBytes(std::string& text, const uint8_t* data, size_t from, size_t size, const char* what);

int HexDigitValue(char c);  // -1 when not a hex digit
// A whole decimal word within low..high.
bool ParseTextInt(const std::string& word, long low, long high, long* out);
// A number, or "bits:" and eight hex digits as written by AppendExactFloat.
bool ParseTextFloat(const std::string& word, float* out);
// Pairs of hex digits onto `out`; false at the first that is not.
bool ParseHexBytes(const std::string& hex, std::vector<uint8_t>& out);

// The lines of a text one by one, counting them from 1 for error messages.
struct TextLines {
  const std::string& text;
  size_t at = 0;
  int number = 0;
  bool Next(std::string& line);
  // Sets `error` to "line N: <message>" and returns false.
  bool Fail(std::string& error, const std::string& message) const;
};

// "<command>: ..." errors with status 2, otherwise the text on stdout and 0.
int DumpFileAsText(const char* command, const char* path,
                   bool (*toText)(const std::vector<uint8_t>&, const char*, std::string&, std::string&));
// Reads the text (from stdin when `textPath` is "-"), builds and writes it.
int BuildFileFromText(const char* command, const char* textPath, const char* outPath,
                      bool (*toBytes)(const std::string&, std::vector<uint8_t>&, std::string&));
