// The readers of briefing, mission information and custom object files.
#include <cstring>

#include "world/briefing.h"
#include "world/text_lines.h"

int ValidSkyIndex(int sky) { return sky >= 0 && sky <= MaxSkyIndex ? sky : 0; }

namespace {

// A catalogue briefing line read byte by byte up to its LF: the first 255
// characters count, and the CR before the LF is dropped.
void ReadBinaryLine(FILE* file, char out[256]) {
  int n = 0;
  int c;
  int seen = 0;
  while ((c = std::fgetc(file)) != EOF && c != '\n') {
    if (n < 255) out[n++] = static_cast<char>(c);
    if (++seen >= TextLineByteLimit) {
      EndTextFile(file);
      break;
    }
  }
  if (n > 0 && out[n - 1] == '\r') n--;
  out[n] = '\0';
}

// A text line cut to size - 1 characters, its newline removed.
void ReadNameLine(FILE* file, char* out, int size, int* linesRead) {
  // One more byte than the field, so a full-length line keeps its newline
  // apart from its characters.
  char line[258] = {};
  int limit = size + 1 < static_cast<int>(sizeof line) ? size + 1 : static_cast<int>(sizeof line);
  if (ReadTextLine(file, line, limit)) (*linesRead)++;
  StripNewline(line);
  line[size - 1] = '\0';
  std::memcpy(out, line, static_cast<size_t>(size));
}

}  // namespace

void ReadCatalogueBriefing(FILE* file, CatalogueBriefing* out) {
  std::memset(out, 0, sizeof *out);
  ReadBinaryLine(file, out->picture1);
  ReadBinaryLine(file, out->picture2);
  int digit = std::fgetc(file);
  out->sky = digit == EOF ? -1 : digit - '0';
  // The end of the digit's line: CR LF, or a lone LF.
  int c = std::fgetc(file);
  if (c == '\r') c = std::fgetc(file);
  if (c != '\n' && c != EOF) std::ungetc(c, file);
  int n = 0;
  while (n < BriefingTextSize - 1 && (c = std::fgetc(file)) != EOF) out->text[n++] = static_cast<char>(c);
  out->text[n] = '\0';
}

void ReadMissionInfo(FILE* file, MissionInfo* out) {
  std::memset(out, 0, sizeof *out);
  int lines = 0;
  char number[64];
  ReadNameLine(file, out->name, sizeof out->name, &lines);
  ReadNameLine(file, out->title, sizeof out->title, &lines);
  ReadNameLine(file, out->blockPath, sizeof out->blockPath, &lines);
  ReadNameLine(file, out->pointPath, sizeof out->pointPath, &lines);
  ReadNameLine(file, number, sizeof number, &lines);
  out->sky = ParseDecimal(number);
  ReadNameLine(file, number, sizeof number, &lines);
  out->switches = ParseDecimal(number);
  ReadNameLine(file, out->object, sizeof out->object, &lines);
  ReadNameLine(file, out->picture1, sizeof out->picture1, &lines);
  ReadNameLine(file, out->picture2, sizeof out->picture2, &lines);
  out->linesRead = lines;
  // The text keeps its line ends, up to 799 characters in all.  Each line
  // gives it one character at least (its newline) unless it starts with a
  // NUL byte, so 799 lines are as many as the text can take.
  int n = 0;
  char line[BriefingTextSize];
  for (int lineCount = 0; n < BriefingTextSize - 1 && lineCount < BriefingTextSize - 1 &&
                          ReadTextLine(file, line, BriefingTextSize - n);
       lineCount++) {
    size_t len = std::strlen(line);
    std::memcpy(out->text + n, line, len);
    n += static_cast<int>(len);
  }
  out->text[n] = '\0';
}

void ReadCustomObject(FILE* file, CustomObject* out) {
  std::memset(out, 0, sizeof *out);
  int lines = 0;
  char number[64];
  ReadNameLine(file, out->model, sizeof out->model, &lines);
  ReadNameLine(file, out->texture, sizeof out->texture, &lines);
  ReadNameLine(file, number, sizeof number, &lines);
  out->size = ParseDecimal(number);
  ReadNameLine(file, number, sizeof number, &lines);
  out->durability = ParseDecimal(number);
  ReadNameLine(file, out->sound, sizeof out->sound, &lines);
  ReadNameLine(file, number, sizeof number, &lines);
  out->lift = ParseDecimal(number);
}
