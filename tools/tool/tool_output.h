// Shared pieces of the selkhar-tool commands: errors, numbers, JSON, files.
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
