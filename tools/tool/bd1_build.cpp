// bd1 build: the text form of a block map back into the file.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tools/tool/bd1_text.h"
#include "tools/tool/tool_output.h"
#include "world/blockmap.h"

namespace {

// One line cut into words; a quoted word keeps its escapes decoded.
struct Word {
  std::string text;
  // Tells "12" from 12: ParseInt and ParseFloat refuse a quoted word, a keyword may not be quoted,
  // and a texture name must be.
  bool quoted;
};

// Walks the line once from left to right. A blank or comment line gives true with no words. On
// false, `words` holds what was cut before the fault, so only `error` is of use then.
bool SplitLine(const std::string& line, std::vector<Word>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      i++;
    } else if (c == '#') {
      // Only a # outside quotes gets here, so a texture name may contain one. A bare word stops at
      // # too: `count 3#x` gives `count` and `3`.
      break;
    } else if (c == '"') {
      Word word{"", true};
      i++;
      for (;;) {
        if (i >= line.size()) {
          error = "unterminated string";
          return false;
        }
        char d = line[i++];
        if (d == '"') break;
        if (d != '\\') {
          word.text += d;
          continue;
        }
        if (i >= line.size()) {
          error = "unterminated string";
          return false;
        }
        char e = line[i++];
        if (e == '"' || e == '\\') {
          word.text += e;
        } else if (e == 'x' && i + 1 < line.size() && HexDigitValue(line[i]) >= 0 && HexDigitValue(line[i + 1]) >= 0) {
          // Takes exactly two digits: \x41 gives 4 * 16 + 1 = 65, the letter A, and in \x412 the 2
          // is an ordinary character after it. \x00 puts a real zero byte in the word, which
          // std::string can hold.
          word.text += static_cast<char>(HexDigitValue(line[i]) * 16 + HexDigitValue(line[i + 1]));
          i += 2;
        } else {
          error = "bad escape in string (use \\\" \\\\ or \\xNN)";
          return false;
        }
      }
      words.push_back(word);
    } else {
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') i++;
      // Never empty: the character at `start` is no blank, # or quote, so the scan moves at least
      // one place and the outer loop gets on.
      words.push_back({line.substr(start, i - start), false});
    }
  }
  return true;
}

bool ParseInt(const Word& word, long low, long high, long* out) {
  return !word.quoted && ParseTextInt(word.text, low, high, out);
}

bool ParseFloat(const Word& word, float* out) { return !word.quoted && ParseTextFloat(word.text, out); }

// A block being read: which corners and faces have been given.
struct PendingBlock {
  Block block;
  // Set as each corner line is read. The flags catch a corner given twice, and at `end` they show
  // which one was never given.
  bool corner[8];
  bool face[6];
  // Where the block began, for faults that only show at `end` or when the text runs out.
  int line;
};

}  // namespace

// Reads in two states: outside a block the keywords are texture, count, block and trailing, and
// between `block` and `end` only those of a block. Everything is gathered in locals and written
// once the last line has passed, so `bytes` keeps its old content on failure.
bool BlockTextToBytes(const std::string& text, std::vector<uint8_t>& bytes, std::string& error) {
  char names[MapTextureCount][TextureNameSize];
  // The fields go into the file at full width, so the part after a short name must be zeros. The
  // dump leaves those zeros out and relies on getting them back here.
  memset(names, 0, sizeof names);
  bool nameGiven[MapTextureCount] = {};
  bool countGiven = false;
  long count = 0;
  std::vector<Block> blocks;
  std::vector<uint8_t> trailing;
  bool inBlock = false;
  PendingBlock pending{};

  TextLines lines{text};
  std::string line;
  std::vector<Word> w;
  auto fail = [&](const std::string& message) { return lines.Fail(error, message); };
  while (lines.Next(line)) {
    std::string splitError;
    if (!SplitLine(line, w, splitError)) return fail(splitError);
    if (w.empty()) continue;
    const std::string& key = w[0].text;
    if (w[0].quoted) return fail("a line starts with a keyword, not a string");

    if (inBlock) {
      Block& b = pending.block;
      if (key == "corner") {
        long c;
        // The size test comes first so that w[1] to w[4] exist, and the range 0..7 keeps `c`
        // inside the corner arrays.
        if (w.size() != 5 || !ParseInt(w[1], 0, 7, &c)) return fail("expected: corner N X Y Z (N 0..7)");
        if (pending.corner[c]) return fail("corner " + std::to_string(c) + " given twice");
        if (!ParseFloat(w[2], &b.x[c]) || !ParseFloat(w[3], &b.y[c]) || !ParseFloat(w[4], &b.z[c])) {
          return fail("a corner coordinate is not a number");
        }
        pending.corner[c] = true;
      } else if (key == "face") {
        long f, t;
        if (w.size() != 13 || !ParseInt(w[1], 0, 5, &f) || w[2].text != "texture" || w[4].text != "uv") {
          return fail("expected: face N texture T uv U0 V0 U1 V1 U2 V2 U3 V3 (N 0..5)");
        }
        // Numbers outside the texture table are accepted, so that a file holding one can still be
        // dumped and built back unchanged.
        if (!ParseInt(w[3], INT32_MIN, INT32_MAX, &t)) return fail("the texture number is not a whole number");
        if (pending.face[f]) return fail("face " + std::to_string(f) + " given twice");
        b.texture[f] = static_cast<int32_t>(t);
        for (int j = 0; j < 4; j++) {
          // Pair j stands at words 5 + 2j and 6 + 2j, and each face owns four places in u and v.
          // For face 2, pair 1, words 7 and 8 go to u[9] and v[9].
          if (!ParseFloat(w[5 + 2 * j], &b.u[4 * f + j]) || !ParseFloat(w[6 + 2 * j], &b.v[4 * f + j])) {
            return fail("a uv value is not a number");
          }
        }
        pending.face[f] = true;
      } else if (key == "reserved") {
        long r;
        if (w.size() != 2 || !ParseInt(w[1], INT32_MIN, INT32_MAX, &r)) return fail("expected: reserved N");
        b.reserved = static_cast<int32_t>(r);
      } else if (key == "end") {
        if (w.size() != 1) return fail("nothing may follow end");
        for (int c = 0; c < 8; c++) {
          if (!pending.corner[c]) return fail("the block from line " + std::to_string(pending.line) + " lacks corner " + std::to_string(c));
        }
        for (int f = 0; f < 6; f++) {
          if (!pending.face[f]) return fail("the block from line " + std::to_string(pending.line) + " lacks face " + std::to_string(f));
        }
        blocks.push_back(b);
        inBlock = false;
      } else {
        return fail("'" + key + "' inside a block (corner, face, reserved or end)");
      }
      continue;
    }

    if (key == "texture") {
      long t;
      if (w.size() != 3 || !ParseInt(w[1], 0, MapTextureCount - 1, &t) || !w[2].quoted) {
        return fail("expected: texture N \"name\" (N 0..9)");
      }
      if (nameGiven[t]) return fail("texture " + std::to_string(t) + " given twice");
      // A name may fill the whole field, which then has no closing zero.
      if (w[2].text.size() > static_cast<size_t>(TextureNameSize)) {
        return fail("a texture name holds at most " + std::to_string(TextureNameSize) + " bytes");
      }
      memcpy(names[t], w[2].text.data(), w[2].text.size());
      nameGiven[t] = true;
    } else if (key == "count") {
      if (countGiven) return fail("count given twice");
      if (w.size() != 2 || !ParseInt(w[1], INT16_MIN, INT16_MAX, &count)) {
        return fail("expected: count N (-32768..32767)");
      }
      countGiven = true;
    } else if (key == "block") {
      // The number is a label for the reader and is not looked at; a block's place in the file
      // comes from its place in the text.
      if (w.size() > 2) return fail("expected: block [N]");
      if (!trailing.empty()) return fail("a block after the trailing bytes");
      inBlock = true;
      // Clears the corner and face flags of the block before, which would otherwise make every
      // line of this one look given twice.
      pending = PendingBlock{};
      pending.line = lines.number;
    } else if (key == "trailing") {
      for (size_t i = 1; i < w.size(); i++) {
        if (w[i].quoted || !ParseHexBytes(w[i].text, trailing)) return fail("trailing bytes are pairs of hex digits");
      }
    } else {
      return fail("unknown keyword '" + key + "' (texture, count, block, trailing)");
    }
  }
  if (inBlock) {
    // The text has run out, so the message is pointed back at the line that opened the block.
    lines.number = pending.line;
    return fail("block without end");
  }
  // A count given in the text is written as it stands, even when it disagrees with the stanzas, so
  // a file with such a count survives a dump and build. Without one the stanzas are counted.
  if (!countGiven) {
    if (blocks.size() > static_cast<size_t>(INT16_MAX)) {
      error = "more blocks than a block file can count";
      return false;
    }
    count = static_cast<long>(blocks.size());
  }

  bytes.clear();
  // The cast loses nothing: a given count was parsed within 16 bits and a counted one was checked
  // against INT16_MAX.
  WriteBlockFileHeader(bytes, names, static_cast<int16_t>(count));
  for (const Block& b : blocks) WriteBlock(bytes, b);
  bytes.insert(bytes.end(), trailing.begin(), trailing.end());
  return true;
}

int BuildBlockText(const char* textPath, const char* outPath) {
  return BuildFileFromText("bd1 build", textPath, outPath, BlockTextToBytes);
}
