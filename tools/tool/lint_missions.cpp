// lint: block files, catalogue rows with their briefings, add-on missions
// with their custom objects.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/mission_catalogue.h"
#include "platform/os.h"
#include "tools/tool/lint.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/mission.h"
#include "world/text_lines.h"

namespace {

// `mode` chooses between the raw bytes ("rb") and the text-mode reading ("r"). `out` is left alone
// when the file cannot be opened.
bool ReadAll(const std::string& path, const char* mode, std::string& out) {
  FILE* f = OsOpenFile(path.c_str(), mode);
  if (!f) return false;
  out.clear();
  int c;
  while ((c = std::fgetc(f)) != EOF) out += static_cast<char>(c);
  std::fclose(f);
  return true;
}

// The lines of a text file as a text-mode read gives them (CR LF as LF),
// without their line ends; `ended` tells whether the last one had one.
std::vector<std::string> TextLines(const std::string& all) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(at, end - at);
    // Drops a CR that the read left in place, so line lengths come out the same for either kind of
    // line end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    // Steps over the line end. A closing one adds no empty line: "a\nb\n" gives two lines, as
    // "a\nb" does.
    at = end + 1;
  }
  return lines;
}

// How the briefing and add-on files leave out something optional: an empty line or one that starts
// with an exclamation mark.
bool NoneGiven(const std::string& line) { return line.empty() || line[0] == '!'; }

void LintSky(Lint& lint, const std::string& file, int sky) {
  if (sky < 0 || sky > MaxSkyIndex) {
    lint.Report(file, "sky %d does not exist (0..5): the mission has no sky", sky);
    return;
  }
  // Sky 0 asks for no picture, so there is no file to look for.
  if (sky == 0) return;
  char path[64];
  SkyPicturePath(sky, path, sizeof path);
  // Filed under the picture's own path, with the file that asks for it in brackets.
  if (!lint.FileExists(path)) lint.Report(path, "missing (the sky of %s)", lint.Show(file).c_str());
}

void LintCatalogueBriefing(Lint& lint, const MissionEntry& m) {
  std::string path = std::string(m.mapDir) + m.pointName + ".txt";
  FILE* f = OsOpenFile(path.c_str(), "rb");
  if (!f) {
    lint.Report(path, "missing briefing file");
    return;
  }
  static CatalogueBriefing b;
  ReadCatalogueBriefing(f, &b);
  // Whatever is left after the 799 characters the game keeps.
  bool longer = std::fgetc(f) != EOF;
  std::fclose(f);
  if (longer) lint.Report(path, "the briefing text is longer than %d characters and is cut", BriefingTextSize - 1);
  std::string picture1 = std::string("./data/briefing/") + b.picture1 + ".bmp";
  if (b.picture1[0] == '\0') lint.Report(path, "line 1 names no briefing picture");
  else if (!lint.FileExists(picture1)) lint.Report(picture1, "missing (the briefing picture of %s)", lint.Show(path).c_str());
  // The second picture may be left out, unlike the first, whose absence is a finding.
  if (!NoneGiven(b.picture2)) {
    std::string picture2 = std::string("./data/briefing/") + b.picture2 + ".bmp";
    if (!lint.FileExists(picture2)) lint.Report(picture2, "missing (the second briefing picture of %s)", lint.Show(path).c_str());
  }
  // Values that are no single digit are reported as such; the rest go to LintSky. A 7 is a digit
  // and passes here, then is reported there as a sky that does not exist.
  if (b.sky < 0 || b.sky > 9)
    lint.Report(path, "line 3 is not a sky digit: the mission has no sky");
  else
    LintSky(lint, path, b.sky);
}

// The file is read twice: as raw lines to see whether it is cut short, then through
// ReadCustomObject, so that the values checked are the ones the game would get.
void LintCustomObject(Lint& lint, const std::string& mif, const std::string& path) {
  std::string all;
  if (!ReadAll(path, "r", all)) {
    lint.Report(path, "missing custom object file (named by %s)", lint.Show(mif).c_str());
    return;
  }
  std::vector<std::string> lines = TextLines(all);
  // A short file is still checked further, since its missing lines read as empty and may lead to
  // findings of their own.
  if (lines.size() < 6)
    lint.Report(path, "ends after line %zu of 6; the missing lines read as empty", lines.size());
  FILE* f = OsOpenFile(path.c_str(), "r");
  static CustomObject o;
  ReadCustomObject(f, &o);
  std::fclose(f);
  struct File {
    const char* value;
    const char* what;
  } files[] = {{o.model, "model"}, {o.texture, "texture"}, {o.sound, "hit sound"}};
  for (const File& file : files) {
    if (file.value[0] == '\0')
      lint.Report(path, "names no %s file", file.what);
    else if (!lint.FileExists(file.value))
      lint.Report(file.value, "missing (the %s of %s)", file.what, lint.Show(path).c_str());
  }
  if (o.size < 1 || o.size > 127) lint.Report(path, "size %d is outside 1..127", o.size);
  if (o.durability < 1 || o.durability > 127)
    lint.Report(path, "durability %d is outside 1..127: the article would not stand", o.durability);
  if (o.lift < -128 || o.lift > 127) lint.Report(path, "debris lift %d is outside -128..127", o.lift);
}

}  // namespace

// Judges the header from the raw bytes, then loads the map and judges the faces from the game's
// tables. Findings do not change the result: false means only that there was no header to read.
bool LintBlockFile(Lint& lint, const std::string& directory, const std::string& name) {
  std::string path = directory + name;
  std::string all;
  if (!ReadAll(path, "rb", all)) {
    lint.Report(path, "missing block file");
    return false;
  }
  if (all.size() < static_cast<size_t>(BlockFileHeaderSize)) {
    lint.Report(path, "%zu bytes: too short to hold the texture names and the block count", all.size());
    return false;
  }
  // Each char goes through uint8_t because a signed one would spread its top bit over the whole
  // number. Bytes 2C 01 give 0x012C = 300.
  int count = static_cast<int16_t>(static_cast<uint8_t>(all[310]) | (static_cast<uint8_t>(all[311]) << 8));
  size_t whole = (all.size() - BlockFileHeaderSize) / sizeof(Block);
  if (count < 0) lint.Report(path, "block count %d is negative: no blocks are read", count);
  // `whole` is made an int for the comparison; the other way round a negative count would turn
  // into a huge unsigned number and be reported here as well.
  if (count > static_cast<int>(whole)) lint.Report(path, "block count %d, but the file holds %zu whole blocks", count, whole);
  if (count > MaxBlocks) lint.Report(path, "%d blocks; only the first %d are read", count, MaxBlocks);
  // Loaded even after a finding about the count. The loops below go by BlockCount, the number the
  // loader settled on, and not by the count in the file.
  ReadBlockBytes(reinterpret_cast<const uint8_t*>(all.data()), all.size());
  PrepareBlockMapData();
  for (int b = 0; b < BlockCount; b++)
    for (int f = 0; f < 6; f++)
      if (Blocks[b].texture[f] < 0 || Blocks[b].texture[f] >= MapTextureCount)
        lint.Report(path, "block %d face %d: texture %d does not exist (0..9): the face is never drawn", b, f,
                    static_cast<int>(Blocks[b].texture[f]));
  for (int t = 0; t < MapTextureCount; t++) {
    // A texture that no face uses may lack a name or a file without harm.
    if (FacesPerTexture[t] == 0) continue;
    char texture[TextureNameSize + 1];
    TextureName(t, texture);
    if (texture[0] == '\0') {
      lint.Report(path, "texture %d is used by %d faces but has no file name", t, FacesPerTexture[t]);
      continue;
    }
    // Texture files are looked for beside the block file, so `directory` must end in a separator.
    std::string file = directory + texture;
    if (!lint.FileExists(file)) lint.Report(file, "missing (texture %d of %s)", t, lint.Show(path).c_str());
  }
  return true;
}

void LintCatalogueRow(Lint& lint, int row) {
  const MissionEntry& m = MissionCatalogue[row];
  PointFileContext context;
  context.catalogue = true;
  // The blocks come before the points: LintPointFile is told through haveBlocks whether the tables
  // hold this mission's map.
  context.haveBlocks = LintBlockFile(lint, m.mapDir, "temp.bd1");
  LintPointFile(lint, m.mapDir, std::string(m.pointName) + ".pd1", context);
  // Only the standard missions have their briefing checked. The opening gets sky 1 looked up
  // instead, and other rows have neither check.
  if (row < StandardMissionCount)
    LintCatalogueBriefing(lint, m);
  else if (row == OpeningMission)
    LintSky(lint, std::string(m.mapDir) + m.pointName + ".pd1", 1);  // the opening's own sky
}

void LintMissionInfo(Lint& lint, const std::string& path) {
  std::string all;
  if (!ReadAll(path, "r", all)) {
    lint.Report(path, "missing mission information file");
    return;
  }
  // The add-on list names the file ".\addon\<name>" in 63 bytes.
  char name[512];
  SplitPath(path.c_str(), nullptr, 0, name, sizeof name);
  if (std::strlen(name) + 8 > 63)
    lint.Report(path, "the file name is longer than 55 characters: the add-on list skips it");

  std::vector<std::string> lines = TextLines(all);
  struct Limit {
    int line;
    size_t size;
    const char* what;
  } limits[] = {{1, 31, "mission name"}, {2, 127, "title"},          {3, 127, "block file path"},
                {4, 127, "point file path"}, {7, 255, "custom object path"}, {8, 255, "picture path"},
                {9, 255, "picture path"}};
  // Line numbers count from 1. The first test skips lines that a short file does not have, which
  // are reported as a group below.
  for (const Limit& l : limits)
    if (static_cast<int>(lines.size()) >= l.line && lines[l.line - 1].size() > l.size)
      lint.Report(path, "line %d (%s) is longer than %zu characters and is cut", l.line, l.what, l.size);
  if (lines.size() < 9) lint.Report(path, "ends after line %zu of 9; the missing lines read as empty", lines.size());

  FILE* f = OsOpenFile(path.c_str(), "r");
  static MissionInfo info;
  ReadMissionInfo(f, &info);
  std::fclose(f);
  size_t text = 0;
  for (size_t i = 9; i < lines.size(); i++) text += lines[i].size() + 1;
  // A last line without a line end was counted one too long: the 7 above becomes 6. The test for
  // more than nine lines keeps an empty briefing from wrapping below zero.
  if (!all.empty() && all.back() != '\n' && lines.size() > 9) text--;
  if (text > static_cast<size_t>(BriefingTextSize - 1)) lint.Report(path, "the briefing text is longer than %d characters and is cut", BriefingTextSize - 1);
  if (info.name[0] == '\0') lint.Report(path, "line 1 gives the mission no name");
  LintSky(lint, path, info.sky);
  // Two bits give the values 0 to 3.
  if (info.switches < 0 || info.switches > 3)
    lint.Report(path, "switches %d: only bits 0 (extra wall probes) and 1 (night tint) mean anything", info.switches);

  bool object = !NoneGiven(info.object);
  if (object) LintCustomObject(lint, path, info.object);
  if (info.picture1[0] == '\0')
    lint.Report(path, "line 8 names no briefing picture");
  else if (!lint.FileExists(info.picture1))
    lint.Report(info.picture1, "missing (the briefing picture of %s)", lint.Show(path).c_str());
  if (!NoneGiven(info.picture2) && !lint.FileExists(info.picture2))
    lint.Report(info.picture2, "missing (the second briefing picture of %s)", lint.Show(path).c_str());

  // SplitPath leaves no folder for such a path, and the backslash put between folder and file then
  // stands first: temp.bd1 becomes \temp.bd1.
  for (const char* p : {info.blockPath, info.pointPath})
    if (p[0] != '\0' && !std::strchr(p, '\\') && !std::strchr(p, '/'))
      lint.Report(path, "\"%s\" names no folder: the game reads it as \"\\%s\", at the top of the file system",
                  p, p);
  PointFileContext context;
  // Naming an object is not enough; its file must be there too before the point file's articles
  // may count on it.
  context.addonObject = object && lint.FileExists(info.object);
  char directory[AddonPathSize], file[AddonPathSize];
  if (info.blockPath[0] == '\0') {
    lint.Report(path, "line 3 names no block file");
  } else {
    SplitPath(info.blockPath, directory, sizeof directory, file, sizeof file);
    // The separator is added back here because the functions called join folder and name as they
    // are. Without a block path haveBlocks stays false, which matters as the tables may still hold
    // the map of a mission checked earlier.
    context.haveBlocks = LintBlockFile(lint, std::string(directory) + "\\", file);
  }
  if (info.pointPath[0] == '\0') {
    lint.Report(path, "line 4 names no point file");
  } else {
    SplitPath(info.pointPath, directory, sizeof directory, file, sizeof file);
    // Comes after the block file, whose map and result it uses through `context`.
    LintPointFile(lint, std::string(directory) + "\\", file, context);
  }
}
