// bd1 dump: a block file as text.
#include <cstdio>
#include <cstring>

#include "tools/tool/bd1_text.h"
#include "tools/tool/tool_output.h"
#include "world/blockmap.h"

namespace {

// Writes what SplitLine in the build reads back to the same bytes. Anything outside printable
// ASCII becomes two hex digits, so a line feed is \x0a and cannot break the line. The bytes are
// unsigned, which puts values from 0x80 up in the range test.
void AppendQuoted(std::string& text, const uint8_t* bytes, size_t length) {
  text += '"';
  for (size_t i = 0; i < length; i++) {
    uint8_t c = bytes[i];
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      AppendFormat(text, "\\x%02x", c);
    } else {
      text += static_cast<char>(c);
    }
  }
  text += '"';
}

// Copied instead of read through a cast pointer, as the address inside the file's bytes need not
// be aligned for a float. The value is taken in the machine's own byte order.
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

// Each line starts with #, so the build drops the whole text as comments.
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
  // The count is a signed 16-bit number, low byte first. Bytes FF FF make 65535, which the cast
  // turns into -1.
  int count = static_cast<int16_t>(data[310] | (data[311] << 8));
  // The size check above keeps this subtraction from wrapping round.
  size_t whole = (bytes.size() - BlockFileHeaderSize) / sizeof(Block);
  // A negative count gives no stanzas, and a count above what the file holds is cut to the whole
  // blocks there: count 5 with room for 3 gives 3.
  size_t stanzas = count > 0 ? static_cast<size_t>(count) : 0;
  if (stanzas > whole) stanzas = whole;

  text = Header;
  AppendFormat(text, "# from %s: %zu block%s\n\n", source, stanzas, stanzas == 1 ? "" : "s");
  for (int t = 0; t < MapTextureCount; t++) {
    const uint8_t* field = data + t * TextureNameSize;
    // Up to the last byte that is not zero: the rest of the field is zeros.
    size_t used = TextureNameSize;
    while (used > 0 && field[used - 1] == 0) used--;
    AppendFormat(text, "texture %d ", t);
    // Zeros in front of the last non-zero byte are kept as \x00, so leftovers behind a name's end
    // also come back in the build.
    AppendQuoted(text, field, used);
    text += '\n';
  }
  // Written only when the stanzas would give the build another number. A count of -1 gives no
  // stanzas, so the line `count -1` is needed to get it back.
  if (count != static_cast<int>(stanzas)) {
    AppendFormat(text, "\n# The file's block count differs from the blocks it holds.\ncount %d\n", count);
  }
  if (stanzas > static_cast<size_t>(MaxBlocks)) {
    AppendFormat(text, "# The game reads only the first %d blocks.\n", MaxBlocks);
  }

  for (size_t b = 0; b < stanzas; b++) {
    // The offsets below spell out the layout of a block: x at 0, y at 32, z at 64, u at 96, v at
    // 192, textures at 288 and reserved at 312, 316 bytes in all. A change to Block must be
    // followed here.
    const uint8_t* block = data + BlockFileHeaderSize + b * sizeof(Block);
    AppendFormat(text, "\nblock %zu\n", b);
    for (int c = 0; c < 8; c++) {
      AppendFormat(text, "  corner %d  ", c);
      AppendExactFloat(text, FloatAt(block + 4 * c));
      text += ' ';
      AppendExactFloat(text, FloatAt(block + 32 + 4 * c));
      text += ' ';
      AppendExactFloat(text, FloatAt(block + 64 + 4 * c));
      text += '\n';
    }
    for (int f = 0; f < 6; f++) {
      AppendFormat(text, "  face %d  texture %d  uv", f, IntAt(block + 288 + 4 * f));
      for (int j = 0; j < 4; j++) {
        text += "  ";
        // For face 2, pair 1, the index is 4 * 2 + 1 = 9, so u is read at 96 + 36 = 132 and v at
        // 192 + 36 = 228.
        AppendExactFloat(text, FloatAt(block + 96 + 4 * (4 * f + j)));
        text += ' ';
        AppendExactFloat(text, FloatAt(block + 192 + 4 * (4 * f + j)));
      }
      text += '\n';
    }
    int32_t reserved = IntAt(block + 312);
    if (reserved != 0) AppendFormat(text, "  reserved %d\n", reserved);
    text += "end\n";
  }

  // Everything behind the last stanza written counts as trailing, so a part of a block at the end
  // is kept, and with a negative count all that follows the header.
  size_t rest = BlockFileHeaderSize + stanzas * sizeof(Block);
  AppendTrailingBytes(text, data, rest, bytes.size(), "blocks");
  return true;
}

int DumpBlockText(const char* path) { return DumpFileAsText("bd1 dump", path, BlockBytesToText); }
