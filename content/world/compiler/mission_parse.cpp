// Reading a mission source into its parts.
#include <algorithm>
#include <cmath>

#include "content/world/compiler/mission_build.h"
#include "combat/human.h"

namespace {

// Sorts the lines of a mission source by their first word and stores what they say in
// MissionSource, or directly in MissionOutput for the title, sky, messages and briefing.
// ParseMission drives it: it finds the end of each block and hands over the range, and passes
// single lines to the reader for their kind. The readers share an index into the words that each
// helper moves past what it has consumed. A faulty line is reported and usually left out while
// reading goes on, so one run shows many errors, and the caller must check the diagnostics before
// using the result. Names of paths, labels and characters are kept as text and not looked up here.
std::string Joined(const SourceLine& l, size_t from) {
  std::string s;
  for (size_t i = from; i < l.words.size(); i++) s += (i > from ? " " : "") + l.words[i];
  return s;
}

bool Number(const SourceLine& l, size_t i, double& out, const char* what, Diagnostics& d) {
  // An index past the end is reported as a missing number, so callers can pass i + 1 without
  // checking the length themselves.
  if (i >= l.words.size()) {
    d.Error(l, "%s: a number is missing", what);
    return false;
  }
  if (!ParseNumber(l.words[i], out)) {
    d.Error(l, "%s: '%s' is not a number", what, l.words[i].c_str());
    return false;
  }
  return true;
}

// "X Z" at words[i], i+1; advances i.
bool ReadXZ(const SourceLine& l, size_t& i, Place& p, Diagnostics& d) {
  // i moves only when both numbers are good. On failure the caller gives up the line, so a
  // half-filled place is not used.
  if (!Number(l, i, p.x, "the place", d) || !Number(l, i + 1, p.z, "the place", d)) return false;
  i += 2;
  return true;
}

// The words after a place: level Y, face DEG.
bool ReadPlaceExtras(const SourceLine& l, size_t& i, Place& p, Diagnostics& d) {
  // Takes the two words in either order; if one is repeated, the last value wins.
  while (i < l.words.size()) {
    const std::string& w = l.words[i];
    if (w == "level") {
      if (!Number(l, i + 1, p.level, "level", d)) return false;
      // The flag tells a level of 0 that was written from the default 0.
      p.levelGiven = true;
    } else if (w == "face") {
      if (!Number(l, i + 1, p.face, "face", d)) return false;
      p.faceGiven = true;
    } else {
      // An unknown word is no error here: i stays on it, and the caller decides whether it belongs
      // to the line.
      return true;
    }
    i += 2;
  }
  return true;
}

// "NAME:" before a step.
std::string TakeLabel(const SourceLine& l, size_t& i) {
  // The length test keeps a lone ":" from counting as an empty label. "gate:" gives the label
  // "gate" and moves i on; without a label i stays and the result is empty.
  if (i < l.words.size() && l.words[i].size() > 1 && l.words[i].back() == ':') {
    std::string label = l.words[i].substr(0, l.words[i].size() - 1);
    i++;
    return label;
  }
  return "";
}

bool Word(const SourceLine& l, size_t i, std::string& out, const char* what, Diagnostics& d) {
  if (i >= l.words.size()) {
    d.Error(l, "%s is missing", what);
    return false;
  }
  out = l.words[i];
  return true;
}

// After the kind and the name, the settings may come in any order. Each branch of the loop must
// move i past its own words, or the loop would not end. The character is stored only after the
// final checks, so a faulty line adds nothing.
void CharacterLine(const SourceLine& l, MissionSource& src, Diagnostics& d) {
  CharacterDef c;
  c.kind = l.words[0];
  c.line = l;
  // Only a default: a later 'team' word overrides it for every kind.
  c.team = c.kind == "enemy" ? 1 : 0;
  size_t i = 1;
  // Any second word other than 'at' is taken as the name, so the name cannot be left out in front
  // of 'type' or 'team'.
  if (i < l.words.size() && l.words[i] != "at") c.name = l.words[i++];
  if (c.kind == "player" && c.name.empty()) c.name = "player";
  if (c.name.empty()) {
    d.Error(l, "a %s needs a name (%s NAME at X Z ...)", c.kind.c_str(), c.kind.c_str());
    return;
  }
  bool placed = false, typed = false, teamed = false;
  while (i < l.words.size()) {
    const std::string& w = l.words[i];
    if (w == "at") {
      i++;
      if (!ReadXZ(l, i, c.at, d)) return;
      placed = true;
    } else if (w == "level" || w == "face") {
      // i stands on 'level' or 'face' here, so the call consumes at least two words or fails.
      if (!ReadPlaceExtras(l, i, c.at, d)) return;
    } else if (w == "type") {
      std::string t;
      if (!Word(l, i + 1, t, "the type", d)) return;
      c.type = HumanTypeByName(t);
      if (c.type < 0) {
        d.Error(l, "no character type '%s' (a number 0..%d or a name such as green_ak47)",
                t.c_str(), HumanTypeCount - 1);
        return;
      }
      typed = true;
      i += 2;
    } else if (w == "team") {
      double t;
      if (!Number(l, i + 1, t, "team", d)) return;
      // Comparing with the floor turns away fractions such as 1.5 before the cast would cut them
      // to 1.
      if (t < 0 || t > 127 || t != std::floor(t)) {
        d.Error(l, "team %g: give a whole number 0..127", t);
        return;
      }
      c.team = static_cast<int>(t);
      teamed = true;
      i += 2;
    } else if (w == "path") {
      if (!Word(l, i + 1, c.path, "the path", d)) return;
      i += 2;
    } else if (w == "onegun") {
      c.oneGun = true;
      i++;
    } else {
      d.Error(l, "unknown word '%s' (expected at, level, face, type, team, path or onegun)",
              w.c_str());
      return;
    }
  }
  if (!placed || !typed) {
    d.Error(l, "a %s needs 'at X Z' and 'type T'", c.kind.c_str());
    return;
  }
  // The other kinds imply a team. A plain character would silently end up on team 0, so it has to
  // name one.
  if (c.kind == "character" && !teamed) {
    d.Error(l, "a character needs 'team N' (or write player, enemy or friend)");
    return;
  }
  src.characters.push_back(c);
}

// The weapon names are read before the settings, because the check on 'rounds' depends on whether
// a second weapon was given.
void WeaponLine(const SourceLine& l, MissionSource& src, Diagnostics& d) {
  WeaponDef w;
  w.line = l;
  if (l.words.size() < 2) {
    d.Error(l, "expected weapon NAME[/NAME] at X Z");
    return;
  }
  std::string names = l.words[1];
  size_t slash = names.find('/');
  // Without a slash, find gives npos and substr returns the whole word, so "MP5" and "MP5/MK23_SD"
  // both yield MP5 as the first name.
  std::string first = names.substr(0, slash);
  w.weapon = WeaponByName(first);
  if (w.weapon < 0) {
    d.Error(l, "no weapon '%s' (a name such as MP5, MK23_SD, DESERT_EAGLE, or 1..22)", first.c_str());
    return;
  }
  if (slash != std::string::npos) {
    std::string second = names.substr(slash + 1);
    w.other = WeaponByName(second);
    if (w.other < 0) {
      d.Error(l, "no weapon '%s'", second.c_str());
      return;
    }
  }
  size_t i = 2;
  bool placed = false;
  while (i < l.words.size()) {
    const std::string& word = l.words[i];
    if (word == "at") {
      i++;
      if (!ReadXZ(l, i, w.at, d)) return;
      placed = true;
    } else if (word == "level" || word == "face") {
      if (!ReadPlaceExtras(l, i, w.at, d)) return;
    } else if (word == "rounds") {
      double r;
      if (!Number(l, i + 1, r, "rounds", d)) return;
      // w.other >= 0 marks a choice of two weapons, which refuses any count, even a valid one. The
      // message is picked by the same test.
      if (r < 0 || r > 255 || r != std::floor(r) || w.other >= 0) {
        d.Error(l, w.other >= 0 ? "a choice of two weapons comes with three magazines; no rounds"
                                : "rounds: give a whole number 0..255");
        return;
      }
      w.rounds = static_cast<int>(r);
      i += 2;
    } else {
      d.Error(l, "unknown word '%s' (expected at, level, face or rounds)", word.c_str());
      return;
    }
  }
  if (!placed) {
    d.Error(l, "a weapon needs 'at X Z'");
    return;
  }
  src.weapons.push_back(w);
}

void ArticleLine(const SourceLine& l, MissionSource& src, Diagnostics& d) {
  ArticleDef a;
  a.line = l;
  // The length is tested first, so words[1] is read only if it exists; the kind is stored as part
  // of the test.
  if (l.words.size() < 2 || (a.kind = ArticleKindByName(l.words[1])) < 0) {
    d.Error(l, "expected article KIND [NAME] at X Z, KIND one of can, pc, pc2, pc3, pc_w, pc2_w, "
               "pc3_w, chair, box, pc_sw, pc_d, cone");
    return;
  }
  if (a.kind == 12) {
    d.Error(l, "article kind 12 is an add-on mission's own object");
    return;
  }
  size_t i = 2;
  // Unlike a character, an article may go without a name, and then a.name stays empty.
  if (i < l.words.size() && l.words[i] != "at") a.name = l.words[i++];
  bool placed = false;
  while (i < l.words.size()) {
    const std::string& w = l.words[i];
    if (w == "at") {
      i++;
      if (!ReadXZ(l, i, a.at, d)) return;
      placed = true;
    } else if (w == "level" || w == "face") {
      if (!ReadPlaceExtras(l, i, a.at, d)) return;
    } else if (w == "hold") {
      a.hold = true;
      i++;
    } else {
      d.Error(l, "unknown word '%s' (expected at, level, face or hold)", w.c_str());
      return;
    }
  }
  if (!placed) {
    d.Error(l, "an article needs 'at X Z'");
    return;
  }
  src.articles.push_back(a);
}

// from is the 'path' line and to is one past the 'end' line, as ParseMission passes them. Faulty
// steps are reported and skipped, so the remaining steps are still checked.
void PathBlock(const std::vector<SourceLine>& lines, size_t from, size_t to, MissionSource& src,
               Diagnostics& d) {
  const SourceLine& head = lines[from];
  PathDef p;
  p.line = head;
  if (head.words.size() < 2 || head.words.size() > 3 ||
      (head.words.size() == 3 && head.words[2] != "loop")) {
    d.Error(head, "expected path NAME [loop]");
    return;
  }
  p.name = head.words[1];
  p.loop = head.words.size() == 3;
  // k + 1 < to leaves out the closing 'end' line.
  for (size_t k = from + 1; k + 1 < to; k++) {
    const SourceLine& l = lines[k];
    if (l.words.empty()) continue;
    // A filled next means a goto was read, and a goto must be the last line of its path. One error
    // is enough, so the loop stops here.
    if (!p.next.empty()) {
      d.Error(l, "nothing can follow 'goto' in a path");
      break;
    }
    size_t i = 0;
    PathStep s;
    s.line = l;
    s.label = TakeLabel(l, i);
    if (!Word(l, i, s.verb, "what to do", d)) continue;
    i++;
    const std::string& v = s.verb;
    // These verbs take place at a spot and need X and Z, with level and face optional.
    if (v == "walk" || v == "run" || v == "stand" || v == "guard" || v == "wait" || v == "fire") {
      if (!ReadXZ(l, i, s.at, d) || !ReadPlaceExtras(l, i, s.at, d)) continue;
    } else if (v == "follow") {
      if (!Word(l, i, s.a, "whom to follow", d)) continue;
      i++;
    } else if (v == "fork") {
      if (!Word(l, i, s.a, "the first way", d) || !Word(l, i + 1, s.b, "the second way", d)) continue;
      i += 2;
    } else if (v == "goto") {
      // goto is not stored as a step: it sets next for the whole path, which is why it cannot
      // carry a label to be jumped to.
      if (!s.label.empty() || !Word(l, i, p.next, "where to go", d)) continue;
      p.nextLine = l;
      i++;
      if (i < l.words.size()) d.Error(l, "'%s' is extra", l.words[i].c_str());
      continue;
    } else {
      d.Error(l, "unknown path step '%s' (walk, run, stand, guard, wait, fire, follow, fork, goto)",
              v.c_str());
      continue;
    }
    // Each branch has moved i past the words it knows, so whatever is left does not belong to the
    // step.
    if (i < l.words.size()) {
      d.Error(l, "'%s' is extra", l.words[i].c_str());
      continue;
    }
    p.steps.push_back(s);
  }
  // A path of nothing but goto ends up here too, since goto adds no step.
  if (p.steps.empty()) {
    d.Error(head, "the path has no steps");
    return;
  }
  // The path is still stored after this error; CompileMissionSource stops on it before any points
  // are built.
  if (p.loop && !p.next.empty()) d.Error(head, "a path either loops or ends in goto, not both");
  src.paths.push_back(p);
}

// Takes the same range as PathBlock, from the 'script' line to one past its 'end'. Each block
// becomes one chain, with its steps in source order.
void ScriptBlock(const std::vector<SourceLine>& lines, size_t from, size_t to, MissionSource& src,
                 Diagnostics& d) {
  ChainDef c;
  c.line = lines[from];
  for (size_t k = from + 1; k + 1 < to; k++) {
    const SourceLine& l = lines[k];
    if (l.words.empty()) continue;
    size_t i = 0;
    ScriptStep s;
    s.line = l;
    s.label = TakeLabel(l, i);
    if (!Word(l, i, s.verb, "the step", d)) continue;
    i++;
    const std::string& v = s.verb;
    if (v == "near" || v == "case") {
      if (!Word(l, i, s.subject, "whose arrival it waits for", d)) continue;
      i++;
      if (!ReadXZ(l, i, s.at, d) || !ReadPlaceExtras(l, i, s.at, d)) continue;
      // Tells a step with a place from one whose Place merely holds its zero defaults.
      s.placed = true;
    } else if (v == "dead" || v == "destroyed" || v == "switch" || v == "message" || v == "join") {
      if (!Word(l, i, s.subject, "its subject", d)) continue;
      i++;
    } else if (v == "wait") {
      double t;
      if (!Number(l, i, t, "wait", d)) continue;
      // Seconds are whole numbers, so 2.5 is refused and not cut to 2.
      if (t < 0 || t > 127 || t != std::floor(t)) {
        d.Error(l, "wait %g: give whole seconds 0..127", t);
        continue;
      }
      s.number = static_cast<int>(t);
      // success and failure match no branch that reads words, so anything written after them is
      // caught as extra below.
      i++;
    } else if (v != "success" && v != "failure") {
      d.Error(l, "unknown script step '%s' (near, case, dead, destroyed, switch, wait, message, "
                 "join, success, failure)", v.c_str());
      continue;
    }
    if (i < l.words.size()) {
      d.Error(l, "'%s' is extra", l.words[i].c_str());
      continue;
    }
    c.steps.push_back(s);
  }
  if (c.steps.empty()) {
    d.Error(c.line, "the script has no steps");
    return;
  }
  src.chains.push_back(c);
}

// Works on the raw lines, not on the split words, so the spacing inside the text survives. Lines
// with errors are still added, which keeps the later line count true to the source.
void BriefingBlock(const std::vector<SourceLine>& lines, size_t from, size_t to, MissionOutput& out,
                   Diagnostics& d) {
  std::vector<const SourceLine*> body;
  for (size_t k = from + 1; k + 1 < to; k++) body.push_back(&lines[k]);
  // Finds the smallest indent of the lines that hold text and removes it from all, so the block
  // can be indented in the source. Lines indented by 2 and 4 end up at 0 and 2. A tab counts as
  // one character.
  size_t indent = std::string::npos;
  for (const SourceLine* l : body) {
    size_t first = l->raw.find_first_not_of(" \t");
    if (first != std::string::npos) indent = std::min(indent, first);
  }
  // Without any text indent is still npos; 0 is used instead.
  if (indent == std::string::npos) indent = 0;
  for (const SourceLine* l : body) {
    // A blank line may be shorter than the indent, and substr would throw when starting past its
    // end.
    std::string text = l->raw.size() > indent ? l->raw.substr(indent) : "";
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    // A tab that remains within the text fails this test as well. The break limits it to one error
    // per line.
    for (char c : text)
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
        d.Error(*l, "the briefing holds a character the screen font may not show; keep to plain ASCII");
        break;
      }
    if (text.size() > static_cast<size_t>(BriefingLineWidth))
      d.Error(*l, "the briefing line is %zu characters wide; %d fit beside the pictures",
              text.size(), BriefingLineWidth);
    out.briefing.push_back(text);
  }
  while (!out.briefing.empty() && out.briefing.back().empty()) out.briefing.pop_back();
  while (!out.briefing.empty() && out.briefing.front().empty()) out.briefing.erase(out.briefing.begin());
  // Tested after blank lines at both ends are gone, so a block of only blank lines counts as
  // empty. Blank lines between paragraphs stay and count toward the limit.
  if (out.briefing.empty()) d.Error(lines[from], "the briefing is empty");
  if (out.briefing.size() > static_cast<size_t>(BriefingMaxLines))
    d.Error(lines[from], "the briefing has %zu lines; %d fit on the page", out.briefing.size(),
            BriefingMaxLines);
}

}  // namespace

// src.path must be set before the call, because the errors for a missing title or sky are reported
// against it.
void ParseMission(const std::vector<SourceLine>& lines, MissionSource& src, MissionOutput& out,
                  Diagnostics& d) {
  // The loop head has no step: a block moves k past its 'end', and other lines move it by one.
  for (size_t k = 0; k < lines.size();) {
    const SourceLine& l = lines[k];
    if (l.words.empty()) {
      k++;
      continue;
    }
    const std::string& what = l.words[0];
    if (what == "briefing" || what == "path" || what == "script") {
      // Blocks do not nest: the first line that is just "end" closes one.
      size_t end = k + 1;
      while (end < lines.size() && !(lines[end].words.size() == 1 && lines[end].words[0] == "end"))
        end++;
      // Without an 'end' there is no telling where the block stops, so reading ends here and does
      // not report each following line as unknown.
      if (end == lines.size()) {
        d.Error(l, "'%s' has no matching 'end'", what.c_str());
        return;
      }
      // From here end is one past the closing line, the range form the block readers expect.
      end++;
      if (what == "briefing") {
        if (src.haveBriefing) d.Error(l, "a second briefing");
        src.haveBriefing = true;
        if (l.words.size() != 1) d.Error(l, "the briefing text goes on the lines below 'briefing'");
        BriefingBlock(lines, k, end, out, d);
      } else if (what == "path") {
        PathBlock(lines, k, end, src, d);
      } else {
        ScriptBlock(lines, k, end, src, d);
      }
      k = end;
      continue;
    }
    // Moved on before the branches, so that each 'continue' below goes to the next line.
    k++;
    if (what == "title") {
      // The words are joined by single spaces, so wider gaps between them in the source are lost.
      out.title = Joined(l, 1);
      src.haveTitle = !out.title.empty();
      if (!src.haveTitle) d.Error(l, "the title is empty");
    } else if (what == "sky") {
      int sky;
      if (l.words.size() != 2 || !ParseInteger(l.words[1], sky) || sky < 0 || sky > 5)
        d.Error(l, "expected sky N, N from 0 (none) to 5");
      else
        out.sky = sky, src.haveSky = true;
    } else if (what == "message") {
      // The text has to be in quotes, even when it is a single word.
      if (l.words.size() != 3 || !l.quoted[2]) {
        d.Error(l, "expected message NAME \"TEXT\"");
        continue;
      }
      if (src.messageIndex.count(l.words[1])) {
        d.Error(l, "a second message named '%s'", l.words[1].c_str());
        continue;
      }
      if (l.words[2].empty() || l.words[2].size() > static_cast<size_t>(MissionMessageWidth)) {
        d.Error(l, "a message holds 1 to %d characters, not %zu", MissionMessageWidth, l.words[2].size());
        continue;
      }
      if (out.messages.size() >= static_cast<size_t>(MissionMaxMessages)) {
        d.Error(l, "a mission has at most %d messages", MissionMaxMessages);
        continue;
      }
      // The index is taken before the push, so the first message gets 0 and each number matches
      // its place in out.messages.
      src.messageIndex[l.words[1]] = static_cast<int>(out.messages.size());
      out.messages.push_back(l.words[2]);
    } else if (what == "player" || what == "enemy" || what == "friend" || what == "character") {
      CharacterLine(l, src, d);
    } else if (what == "weapon") {
      WeaponLine(l, src, d);
    } else if (what == "article") {
      ArticleLine(l, src, d);
    } else if (what == "picture") {
      if (l.words.size() < 2 || l.words[1] != "plan") {
        d.Error(l, "expected picture plan [cut=Y] [floor=Y] [area=X0,Z0,X1,Z1] [enemies]");
        continue;
      }
      // Keeps the words after 'picture plan' for CompileMissionSource, which reads the options
      // once the map's cut height is at hand.
      src.pictureLines.emplace_back(l, SplitWords(l, 2));
    } else if (what == "mark") {
      MarkDef m;
      m.line = l;
      static const std::pair<const char*, MarkKind> kinds[] = {
          {"goal", MarkGoal}, {"target", MarkTarget}, {"protect", MarkProtect}, {"item", MarkItem},
          {"enemy", MarkEnemy}, {"friend", MarkFriend}};
      bool found = false;
      for (const auto& kd : kinds)
        if (l.words.size() > 1 && l.words[1] == kd.first) m.kind = kd.second, found = true;
      // The place starts after 'mark' and the kind. m.kind has no default, so the found test must
      // come before the mark is stored.
      size_t i = 2;
      if (!found) {
        d.Error(l, "expected mark goal|target|protect|item|enemy|friend X Z [level Y]");
        continue;
      }
      if (!ReadXZ(l, i, m.at, d) || !ReadPlaceExtras(l, i, m.at, d)) continue;
      src.marks.push_back(m);
    } else if (what == "end") {
      d.Error(l, "'end' without a block to close");
    } else {
      d.Error(l, "unknown line '%s' (expected title, sky, briefing, picture, message, player, "
                 "enemy, friend, character, weapon, article, path, script or mark)", what.c_str());
    }
  }
  if (!src.haveTitle) d.ErrorIn(src.path, 0, "no title");
  if (!src.haveSky) d.ErrorIn(src.path, 0, "no sky (write sky 0 for none)");
}
