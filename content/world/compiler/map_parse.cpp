// Reading a map source: its settings, textures, styles, groups and shapes.
#include <cmath>
#include <cstring>
#include <sys/stat.h>

#include "content/world/compiler/map_build.h"

namespace {

// Words that open a group closed by `end`. Process tests for the same two words itself, so a new
// kind of group has to be added in both places.
const std::vector<std::string> Openers = {"offset", "repeat"};

bool FileExists(const std::string& path) {
  struct stat st;
  // A directory of that name doesn't count, only a regular file.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Which looks an option key sets, and whether it is a scale.
bool SurfaceKey(const std::string& key, bool& scale, bool looks[LookCount]) {
  // Cleared first, so an unknown key leaves no look set.
  for (int i = 0; i < LookCount; i++) looks[i] = false;
  std::string k = key;
  scale = false;
  // `topscale` becomes `top` with scale set. The length test leaves a bare `scale` to the next
  // branch.
  if (k.size() > 5 && k.compare(k.size() - 5, 5, "scale") == 0) {
    scale = true;
    k = k.substr(0, k.size() - 5);
  } else if (k == "scale") {
    scale = true;
    k = "";
  }
  // A bare `scale` applies to every face, while an empty key without it falls through to the
  // failure below.
  if (k == "" && scale) k = "tex";
  if (k == "tex" || k == "all") {
    for (int i = 0; i < LookCount; i++) looks[i] = true;
  } else if (k == "side" || k == "sides") {
    looks[LookNorth] = looks[LookSouth] = looks[LookEast] = looks[LookWest] = true;
  } else if (k == "top") {
    looks[LookTop] = true;
  } else if (k == "bottom") {
    looks[LookBottom] = true;
  } else if (k == "north" || k == "n") {
    looks[LookNorth] = true;
  } else if (k == "south" || k == "s") {
    looks[LookSouth] = true;
  } else if (k == "east" || k == "e") {
    looks[LookEast] = true;
  } else if (k == "west" || k == "w") {
    looks[LookWest] = true;
  } else if (k == "ns") {
    looks[LookNorth] = looks[LookSouth] = true;
  } else if (k == "ew") {
    looks[LookEast] = looks[LookWest] = true;
  } else {
    return false;
  }
  return true;
}

// Keys that are a shape's own, not surface options.
bool ShapeKey(const std::string& key) {
  // ApplyOptions skips these keys without checking them. A new shape option has to be listed here,
  // or lines that use it are refused as having an unknown option.
  return key == "yaw" || key == "base" || key == "steps" || key == "door" || key == "window" ||
         key == "style" || key == "plan";
}

// Writes the options over what `s` already holds and leaves other looks alone, which lets
// ResolveSurface stack several sets. On an error it returns false at once, with `s` possibly half
// changed.
bool ApplyOptions(MapBuilder& b, const Words& w, const SourceLine& at, Surface& s) {
  for (const auto& o : w.options) {
    if (o.first == "plan") {
      if (o.second != "yes" && o.second != "no") {
        b.d.Error(at, "plan=%s: give plan=yes or plan=no", o.second.c_str());
        return false;
      }
      s.onPlan = o.second == "yes";
      continue;
    }
    if (ShapeKey(o.first)) continue;
    bool scale, looks[LookCount];
    if (!SurfaceKey(o.first, scale, looks)) {
      b.d.Error(at, "unknown option %s=", o.first.c_str());
      return false;
    }
    double value = 0;
    // Zero can't be accepted here, because a scale of 0 in a Surface stands for the texture's own
    // repeat.
    if (scale && (!ParseNumber(o.second, value) || value <= 0.01)) {
      b.d.Error(at, "%s=%s: a texture repeat size must be a number above 0.01", o.first.c_str(),
                o.second.c_str());
      return false;
    }
    // One key can set several looks: `ns=brick` fills north and south. The texture name is only
    // stored, not looked up.
    for (int i = 0; i < LookCount; i++) {
      if (!looks[i]) continue;
      if (scale) s.scale[i] = value;
      else s.texture[i] = o.second;
    }
  }
  return true;
}

}  // namespace

// The order of the three steps is the precedence, as each overwrites the one before. With a
// current style of `all=brick`, a line with `top=grass` gets grass on top and brick elsewhere.
bool MapBuilder::ResolveSurface(const Words& w, const SourceLine& at, Surface& out) {
  out = Surface{};
  // Indexing the map can't add an empty style here, since `use` accepts only names already
  // defined.
  if (!currentStyle.empty() && !ApplyOptions(*this, styles[currentStyle], at, out)) return false;
  if (const std::string* name = w.Option("style")) {
    auto it = styles.find(*name);
    if (it == styles.end()) {
      d.Error(at, "no style named '%s'", name->c_str());
      return false;
    }
    // A `style=` inside a stored style is skipped by ApplyOptions, so styles don't build on one
    // another.
    if (!ApplyOptions(*this, it->second, at, out)) return false;
  }
  return ApplyOptions(*this, w, at, out);
}

int MapBuilder::TextureNumber(const std::string& name, const SourceLine& at) {
  // A name already taken keeps its number and its data, even if a later `texture` line declares it
  // again.
  for (size_t i = 0; i < map.textures.size(); i++)
    if (map.textures[i].name == name) return static_cast<int>(i);
  const TextureAlias* alias = nullptr;
  // No break on a match, so the last declaration of a name wins. The shared table is searched only
  // when the map has none of its own.
  for (const TextureAlias& t : local)
    if (t.name == name) alias = &t;
  if (!alias)
    for (const TextureAlias& t : shared)
      if (t.name == name) alias = &t;
  if (!alias) {
    d.Error(at, "no texture named '%s' (see textures.txt, or declare it with 'texture')",
            name.c_str());
    return -1;
  }
  if (map.textures.size() >= static_cast<size_t>(MapMaxTextures)) {
    d.Error(at, "'%s' would be texture number %d: a map holds at most %d textures", name.c_str(),
            MapMaxTextures + 1, MapMaxTextures);
    return -1;
  }
  // The number is the index in this list, so numbers follow the order of first use.
  map.textures.push_back(*alias);
  return static_cast<int>(map.textures.size()) - 1;
}

// Looks beside the source and then in up to three directories above it: for `a/b/c/m.map` it tries
// `a/b/c`, `a/b`, `a` and `.`. The nearest table wins.
std::string TextureTableFor(const std::string& sourcePath) {
  std::string dir = sourcePath;
  for (int up = 0; up < 4; up++) {
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : dir.substr(0, slash);
    std::string candidate = dir + "/textures.txt";
    if (FileExists(candidate)) return candidate;
    if (dir == "." || dir.empty()) break;
  }
  // This fallback may not exist either, so the caller has to test for it.
  return "textures.txt";
}

bool ReadTextureTable(const std::string& path, std::vector<TextureAlias>& out, Diagnostics& d) {
  std::vector<SourceLine> lines;
  if (!ReadSourceLines(path, lines, d)) return false;
  for (const SourceLine& l : lines) {
    if (l.words.empty()) continue;
    TextureAlias t;
    int rgb[3];
    double scale;
    if (l.words.size() != 6 || !ParseInteger(l.words[2], rgb[0]) || !ParseInteger(l.words[3], rgb[1]) ||
        !ParseInteger(l.words[4], rgb[2]) || !ParseNumber(l.words[5], scale) || scale <= 0.01) {
      d.Error(l, "expected NAME FILE RED GREEN BLUE REPEAT");
      // A bad row is reported and skipped, so one run shows the errors of the whole table.
      continue;
    }
    t.name = l.words[0];
    t.file = l.words[1];
    if (t.file.size() > 30) {
      d.Error(l, "'%s' is longer than the 30 characters a block file keeps", t.file.c_str());
      continue;
    }
    t.r = static_cast<uint8_t>(rgb[0] & 255);
    t.g = static_cast<uint8_t>(rgb[1] & 255);
    t.b = static_cast<uint8_t>(rgb[2] & 255);
    t.scale = scale;
    out.push_back(t);
  }
  // Judges everything collected in `d`, including errors from before this call.
  return d.Ok();
}

namespace {

// Declared ahead because Group and Process call each other for nested groups.
void Process(MapBuilder& b, const std::vector<SourceLine>& lines, size_t from, size_t to);

// Runs one `offset` or `repeat` group. Every way out moves `i` past the group, or to `to` when its
// `end` is missing; otherwise Process would meet the same line again.
void Group(MapBuilder& b, const std::vector<SourceLine>& lines, size_t& i, size_t to) {
  const SourceLine& at = lines[i];
  Words w = SplitWords(at, 1);
  bool repeat = at.words[0] == "repeat";
  size_t end = BlockEnd(lines, i, Openers);
  if (end > to) {
    b.d.Error(at, "'%s' has no matching 'end'", at.words[0].c_str());
    i = to;
    return;
  }
  int count = 1;
  double step[3];
  size_t first = 0;
  if (repeat) {
    if (w.args.empty() || !ParseInteger(w.args[0], count) || count < 1 || count > 100) {
      b.d.Error(at, "expected repeat COUNT DX DY DZ (COUNT 1..100)");
      i = end;
      return;
    }
    // The three distances start after COUNT.
    first = 1;
  }
  if (!ReadNumbers(b, at, w, first, 3, step, repeat ? "repeat COUNT DX DY DZ" : "offset DX DY DZ")) {
    i = end;
    return;
  }
  // Nested groups add up, so the outer offset is kept here and put back after the last round.
  double saved[3] = {b.offset[0], b.offset[1], b.offset[2]};
  for (int k = 0; k < count && b.linesLeft > 0; k++) {
    // Round 0 of a repeat isn't shifted, while an `offset` applies its step once. `repeat 3 2 0 0`
    // inside `offset 10 0 0` puts the rounds at x = 10, 12 and 14.
    for (int a = 0; a < 3; a++) b.offset[a] = saved[a] + step[a] * (repeat ? k : 1);
    size_t errors = b.d.errors.size();
    // `end` is one past the closing line, so end - 1 keeps that line out of the body.
    Process(b, lines, i + 1, end - 1);
    // Past what a map holds, or with errors in the body, another round only
    // adds blocks too many or the same errors again.
    if (b.map.blocks.size() > static_cast<size_t>(MapMaxBlocks) || b.d.errors.size() > errors) break;
  }
  for (int a = 0; a < 3; a++) b.offset[a] = saved[a];
  i = end;
}

// Carries out lines `from` up to but not including `to`, for the whole file and again for each
// round of a group. Settings take effect as they are met, so styles must be defined above the
// lines that use them.
void Process(MapBuilder& b, const std::vector<SourceLine>& lines, size_t from, size_t to) {
  for (size_t i = from; i < to;) {
    const SourceLine& at = lines[i];
    if (at.words.empty()) {
      i++;
      continue;
    }
    if (b.linesLeft <= 0) return;  // said once already
    // The counter reaches zero just once, which keeps the message from being repeated by every
    // enclosing group.
    if (--b.linesLeft == 0) {
      b.d.Error(at, "the repeats ask for more than 20000 lines; a map holds at most %d blocks",
                MapMaxBlocks);
      return;
    }
    const std::string& what = at.words[0];
    if (what == "offset" || what == "repeat") {
      // Group moves `i` itself, so this branch must come before the increment below.
      Group(b, lines, i, to);
      continue;
    }
    // Advanced before the line is read, so that each `continue` on a bad line still moves on.
    i++;
    Words w = SplitWords(at, 1);
    if (what == "box") ShapeBox(b, at, w);
    else if (what == "ramp") ShapeRamp(b, at, w);
    else if (what == "stairs") ShapeStairs(b, at, w);
    else if (what == "wall") ShapeWall(b, at, w);
    else if (what == "name") {
      std::string name;
      // Joined from the unsplit words with single spaces, so wider gaps in the source are lost.
      for (size_t k = 1; k < at.words.size(); k++) name += (k > 1 ? " " : "") + at.words[k];
      b.map.name = name;
    } else if (what == "plan") {
      double cut;
      if (w.args.size() != 2 || w.args[0] != "cut" || !ParseNumber(w.args[1], cut))
        b.d.Error(at, "expected plan cut HEIGHT");
      else
        b.map.planCut = cut;
    } else if (what == "texture") {
      TextureAlias t;
      int rgb[3];
      double scale;
      if (w.args.size() != 6 || !ParseInteger(w.args[2], rgb[0]) || !ParseInteger(w.args[3], rgb[1]) ||
          !ParseInteger(w.args[4], rgb[2]) || !ParseNumber(w.args[5], scale) || scale <= 0.01) {
        b.d.Error(at, "expected texture NAME FILE RED GREEN BLUE REPEAT");
        continue;
      }
      if (w.args[1].size() > 30) {
        b.d.Error(at, "'%s' is longer than the 30 characters a block file keeps", w.args[1].c_str());
        continue;
      }
      t.name = w.args[0];
      t.file = w.args[1];
      t.r = static_cast<uint8_t>(rgb[0] & 255);
      t.g = static_cast<uint8_t>(rgb[1] & 255);
      t.b = static_cast<uint8_t>(rgb[2] & 255);
      t.scale = scale;
      b.local.push_back(t);
    } else if (what == "style") {
      if (w.args.size() != 1) {
        b.d.Error(at, "expected style NAME key=value...");
        continue;
      }
      Surface check;
      // The probe is a copy, but its `d` refers to the same Diagnostics, so errors found here
      // still reach the caller. The resulting `check` is thrown away.
      MapBuilder probe = b;  // validate the options once, where they are written
      probe.currentStyle.clear();
      Words only = w;
      only.args.clear();
      if (!ApplyOptions(probe, only, at, check)) continue;
      // Only the options are kept. Defining a name again replaces it, and if that style is in use
      // the following lines get the new options.
      b.styles[w.args[0]] = only;
    } else if (what == "use") {
      if (w.args.size() != 1 || !b.styles.count(w.args[0]))
        b.d.Error(at, "expected use STYLE, with a style defined above");
      else
        b.currentStyle = w.args[0];
    } else if (what == "end") {
      // Group leaves its own `end` out of the body, so one that arrives here has no opener.
      b.d.Error(at, "'end' without a group to close");
    } else {
      b.d.Error(at, "unknown line '%s' (expected box, ramp, stairs, wall, offset, repeat, style, "
                    "use, texture, name or plan)", what.c_str());
    }
  }
}

}  // namespace

bool CompileMapSource(const std::string& path, MapSource& out, Diagnostics& d) {
  out = MapSource{};
  out.path = path;
  std::vector<SourceLine> lines;
  if (!ReadSourceLines(path, lines, d)) return false;
  MapBuilder b{out, d, {}, {}, {}, {}, {0, 0, 0}};
  // The shared textures, when there is a table (a map may declare its own instead).
  std::string table = TextureTableFor(path);
  // The result can be ignored: errors in the table are in `d` and make the final Ok() fail.
  if (FileExists(table)) ReadTextureTable(table, b.shared, d);
  Process(b, lines, 0, lines.size());
  if (out.blocks.size() > static_cast<size_t>(MapMaxBlocks))
    d.ErrorIn(path, 0, "%zu blocks: a map holds at most %d", out.blocks.size(), MapMaxBlocks);
  // Reported only when nothing else went wrong, since earlier errors may be the reason that no
  // block was made.
  if (out.blocks.empty() && d.Ok()) d.ErrorIn(path, 0, "the map has no blocks");
  return d.Ok();
}
