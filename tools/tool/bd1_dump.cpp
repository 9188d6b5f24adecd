// bd1 dump: a block file as text.
#include <cerrno>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/tool/bd1_text.h"
#include "tools/tool/tool_output.h"
#include "world/blockmap.h"

namespace {

void Append(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& text, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  text += buffer;
}

// Digits that read back to the same float; anything that would not (a NaN
// with a payload or a sign) is written as its bits.
void AppendFloat(std::string& text, float value) {
  char buffer[64];
  FormatFloat(buffer, value);
  float back = strtof(buffer, nullptr);
  if (memcmp(&back, &value, sizeof value) != 0) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    snprintf(buffer, sizeof buffer, "bits:%08x", bits);
  }
  text += buffer;
}

void AppendQuoted(std::string& text, const uint8_t* bytes, size_t length) {
  text += '"';
  for (size_t i = 0; i < length; i++) {
    uint8_t c = bytes[i];
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      Append(text, "\\x%02x", c);
    } else {
      text += static_cast<char>(c);
    }
  }
  text += '"';
}

float FloatAt(const uint8_t* p) {
  float f;
  memcpy(&f, p, sizeof f);
  return f;
}

int32_t IntAt(const uint8_t* p) {
  int32_t i;
  memcpy(&i, p, sizeof i);
  return i;
}

const char Header[] =
    "# Selkhar block map.  Coordinates are file units, ten to a world unit.\n"
    "# Corners 0-3 are one end of a block and 4-7 the other, 4 beside 0, 5 beside 1 ...\n"
    "# The corners of each face, in order:\n"
    "#   0: 0 1 2 3   1: 7 6 5 4   2: 4 5 1 0   3: 5 6 2 1   4: 6 7 3 2   5: 7 4 0 3\n"
    "# uv pair j of a face belongs to the corner at place 3 - j of its list, so the\n"
    "# four pairs go with corners 3, 2, 1, 0 of face 0.  Normals point out of the\n"
    "# block when the corners of each face turn as in that list.\n"
    "# Block numbers are labels: blocks are written in the order they stand here.\n"
    "# `selkhar-tool bd1 build` turns this text back into the block file.\n";

}  // namespace

bool BlockBytesToText(const std::vector<uint8_t>& bytes, const char* source, std::string& text,
                      std::string& error) {
  if (bytes.size() < static_cast<size_t>(BlockFileHeaderSize)) {
    error = std::to_string(bytes.size()) + " bytes is too short for a block file (at least " +
            std::to_string(BlockFileHeaderSize) + ")";
    return false;
  }
  const uint8_t* data = bytes.data();
  int count = static_cast<int16_t>(data[310] | (data[311] << 8));
  size_t whole = (bytes.size() - BlockFileHeaderSize) / sizeof(Block);
  size_t stanzas = count > 0 ? static_cast<size_t>(count) : 0;
  if (stanzas > whole) stanzas = whole;

  text = Header;
  Append(text, "# from %s: %zu block%s\n\n", source, stanzas, stanzas == 1 ? "" : "s");
  for (int t = 0; t < MapTextureCount; t++) {
    const uint8_t* field = data + t * TextureNameSize;
    // Up to the last byte that is not zero: the rest of the field is zeros.
    size_t used = TextureNameSize;
    while (used > 0 && field[used - 1] == 0) used--;
    Append(text, "texture %d ", t);
    AppendQuoted(text, field, used);
    text += '\n';
  }
  if (count != static_cast<int>(stanzas)) {
    Append(text, "\n# The file's block count differs from the blocks it holds.\ncount %d\n", count);
  }
  if (stanzas > static_cast<size_t>(MaxBlocks)) {
    Append(text, "# The game reads only the first %d blocks.\n", MaxBlocks);
  }

  for (size_t b = 0; b < stanzas; b++) {
    const uint8_t* block = data + BlockFileHeaderSize + b * sizeof(Block);
    Append(text, "\nblock %zu\n", b);
    for (int c = 0; c < 8; c++) {
      Append(text, "  corner %d  ", c);
      AppendFloat(text, FloatAt(block + 4 * c));
      text += ' ';
      AppendFloat(text, FloatAt(block + 32 + 4 * c));
      text += ' ';
      AppendFloat(text, FloatAt(block + 64 + 4 * c));
      text += '\n';
    }
    for (int f = 0; f < 6; f++) {
      Append(text, "  face %d  texture %d  uv", f, IntAt(block + 288 + 4 * f));
      for (int j = 0; j < 4; j++) {
        text += "  ";
        AppendFloat(text, FloatAt(block + 96 + 4 * (4 * f + j)));
        text += ' ';
        AppendFloat(text, FloatAt(block + 192 + 4 * (4 * f + j)));
      }
      text += '\n';
    }
    int32_t reserved = IntAt(block + 312);
    if (reserved != 0) Append(text, "  reserved %d\n", reserved);
    text += "end\n";
  }

  size_t rest = BlockFileHeaderSize + stanzas * sizeof(Block);
  if (rest < bytes.size()) {
    Append(text, "\n# %zu more bytes after the blocks, kept as they are.\n", bytes.size() - rest);
    for (size_t i = rest; i < bytes.size(); i += 32) {
      text += "trailing ";
      for (size_t j = i; j < bytes.size() && j < i + 32; j++) Append(text, "%02x", data[j]);
      text += '\n';
    }
  }
  return true;
}

int DumpBlockText(const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return ToolError("bd1 dump: cannot read %s: %s", path, strerror(errno));
  std::string text, error;
  if (!BlockBytesToText(bytes, path, text, error)) return ToolError("bd1 dump: %s: %s", path, error.c_str());
  fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
