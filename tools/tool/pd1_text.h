// The text form of a point file: one line per point with its type, position,
// angle and the three parameter bytes, plus whatever else the file holds, so
// that building the text gives back the identical bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Text of a point file's bytes; false with `error` set when the bytes are too
// short to hold the count.
bool PointBytesToText(const std::vector<uint8_t>& bytes, const char* source, std::string& text,
                      std::string& error);
// Bytes from the text; false with `error` ("line N: ...") on the first fault.
bool PointTextToBytes(const std::string& text, std::vector<uint8_t>& bytes, std::string& error);

// What a point type is, in a few words ("character", "wait: near"), or null.
const char* PointTypeName(int type);

int DumpPointText(const char* path);  // to stdout
int BuildPointText(const char* textPath, const char* outPath);
