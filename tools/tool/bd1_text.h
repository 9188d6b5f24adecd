// The text form of a block map file: one stanza per block with its eight
// corners and each face's texture number and uv, plus whatever else the file
// holds, so that building the text gives back the identical bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Text of a block file's bytes; false with `error` set when the bytes are too
// short to hold the names and count.
bool BlockBytesToText(const std::vector<uint8_t>& bytes, const char* source, std::string& text,
                      std::string& error);
// Bytes from the text; false with `error` ("line N: ...") on the first fault.
bool BlockTextToBytes(const std::string& text, std::vector<uint8_t>& bytes, std::string& error);

int DumpBlockText(const char* path);                      // to stdout
int BuildBlockText(const char* textPath, const char* outPath);
