// lint: point files, their message files and their script chains.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "combat/human.h"
#include "platform/os.h"
#include "render/skins.h"
#include "tools/tool/lint.h"
#include "tools/tool/pd1_text.h"
#include "world/articles.h"
#include "world/collision.h"
#include "world/objectives.h"
#include "world/points.h"
#include "world/population.h"

namespace {

// Checks one point file and the message file beside it, sending each finding to Lint and returning
// nothing. LintPointFile compares the count in the header with the file's size, loads the records
// and hands them to SetMapPoints. Checker then judges the shared MapPoints, MapPointCount and
// ScriptCursor in three passes: references, then values and totals, then script chains. Because
// those globals hold one mission at a time, a check has to finish before the next file is loaded.
struct MessageFacts {
  bool present = false;
  int lines = 0;  // lines the game reads (0..16)
  bool empty[MessageLineCount] = {};
};

// The message file beside the point file: line lengths and count.
MessageFacts LintMessages(Lint& lint, const std::string& pointPath) {
  // A file that cannot be opened returns these defaults, so the caller can tell a missing message
  // file from one with no lines.
  MessageFacts facts;
  char path[600];
  MessagePathFor(pointPath.c_str(), path, sizeof path);
  FILE* f = OsOpenFile(path, "r");
  if (!f) return facts;
  facts.present = true;
  std::string all;
  int c;
  while ((c = std::fgetc(f)) != EOF) all += static_cast<char>(c);
  std::fclose(f);
  size_t at = 0;
  int line = 0;
  // A final newline adds no extra line, because the loop ends once at reaches the size: "a\nb\n"
  // and "a\nb" both count two lines. A blank line in the middle still counts and keeps its number.
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    std::string text = all.substr(at, end - at);
    // The carriage return goes before the length is measured, so a file with Windows line ends is
    // not charged one character too many per line.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    at = end + 1;
    if (line < MessageLineCount) {
      // One place of MessageLineSize is kept back, so a line of exactly MessageLineSize - 1
      // characters passes.
      if (text.size() > MessageLineSize - 1)
        lint.Report(path, "line %d has %zu characters; only the first %d are shown", line + 1,
                    text.size(), MessageLineSize - 1);
      facts.empty[line] = text.empty();
    } else if (line == MessageLineCount) {
      // Testing for equality reports the surplus once, at the first line too many, however many
      // follow.
      lint.Report(path, "more than %d lines; the rest are never shown", MessageLineCount);
    }
    line++;
  }
  facts.lines = line < MessageLineCount ? line : MessageLineCount;
  return facts;
}

// A type without a name is shown by its number, since PointTypeName may give null. MapPoints must
// be loaded before any report uses this.
std::string Where(int i) {
  const char* name = PointTypeName(MapPoints[i].type);
  return "point " + std::to_string(i) + " (" + (name ? name : "type " + std::to_string(MapPoints[i].type)) + ")";
}

bool IsCharacterPoint(int i) {
  return PointValid(i) &&
         (MapPoints[i].type == PointCharacter || MapPoints[i].type == PointCharacterOneGun);
}

// The character type a character point creates, or -1 when it creates none.
int TypeOfCharacterPoint(int i) {
  // The type is found in two steps: the character point's p2 is the index of a definition point,
  // and that point's p2 is the type. If point 4 has p2 = 9 and point 9 has p2 = 3, the result is
  // 3.
  if (!IsCharacterPoint(i) || !PointValid(MapPoints[i].p2)) return -1;
  int t = MapPoints[MapPoints[i].p2].p2;
  return ValidHumanType(t) ? t : -1;
}

// Filled as an aggregate in LintPointFile, so the order of the fields matters there. It keeps
// references to lint and context, which must outlive it.
struct Checker {
  Lint& lint;
  std::string file;
  const PointFileContext& context;
  MessageFacts messages;
  // Slots past the points read stay zero, which is also the player's identifier, so loops over ids
  // must stop at MapPointCount.
  int16_t ids[MaxMapPoints];  // as read, before resolution

  void Report(int i, const char* what) { lint.Report(file, "%s: %s", Where(i).c_str(), what); }

  // A field that should name a point and names none.
  void Unresolved(int i, const char* field, int value) {
    char text[160];
    std::snprintf(text, sizeof text, "%s names identifier %d, which no point carries", field, value);
    Report(i, text);
  }

  // A plain search through the identifiers as read; which point carries the identifier, or how
  // many do, makes no difference here.
  bool Carried(int id) {
    for (int i = 0; i < MapPointCount; i++)
      if (ids[i] == id) return true;
    return false;
  }

  // Against the fields as read: an identifier that no point carries stays a
  // raw number, which the game then takes for a point index.
  void References(const PointRecord* records) {
    // The values come from the raw records, but the loop bound and the text from Where come from
    // the globals, so SetMapPoints has to run first.
    for (int i = 0; i < MapPointCount; i++) {
      const PointRecord& r = records[i];
      if (PointTypeRefersP2(r.type) && !Carried(r.p2)) Unresolved(i, "p2", r.p2);
      if (PointTypeRefersP3(r.type) && !Carried(r.p3)) Unresolved(i, "p3", r.p3);
    }
  }

  // The case can lie on the ground, be one of two choices, or be carried by a character. The
  // second weapon of a type counts only for PointCharacter, not for PointCharacterOneGun.
  bool CaseExists() {
    for (int i = 0; i < MapPointCount; i++) {
      const MapPoint& p = MapPoints[i];
      if (p.type == PointWeapon && p.p2 == WeaponCase) return true;
      if (p.type == PointWeaponChoice && (p.p2 == WeaponCase || p.p3 == WeaponCase)) return true;
      int t = TypeOfCharacterPoint(i);
      if (t >= 0 && (HumanTypeTable[t].weapon0 == WeaponCase ||
                     (p.type == PointCharacter && HumanTypeTable[t].weapon1 == WeaponCase)))
        return true;
    }
    return false;
  }

  void Numbers() {
    int characters = 0, articles = 0, pickups = 0, players = 0, lastPlayer = -1;
    // A set, because characters that share a skin take one texture slot: ten characters in two
    // skins count as two.
    std::set<int> skins;
    char text[200];
    for (int i = 0; i < MapPointCount; i++) {
      const MapPoint& p = MapPoints[i];
      switch (p.type) {
        case PointCharacter:
        case PointCharacterOneGun: {
          // The player is counted before the definition is looked at, so a player with a bad
          // character type is not also reported as missing.
          if (ids[i] == 0) {
            players++;
            lastPlayer = i;
          }
          if (!PointValid(p.p2)) break;
          int t = MapPoints[p.p2].p2;
          if (!ValidHumanType(t)) {
            std::snprintf(text, sizeof text, "its definition point %d gives character type %d, which does not exist (0..%d)",
                          p.p2, t, HumanTypeCount - 1);
            Report(i, text);
            break;
          }
          characters++;
          skins.insert(HumanTypeTable[t].skin);
          // The test is made 0.1 above the point, so a character standing exactly on top of a
          // block is not taken to be inside it. It needs the map's blocks, hence the haveBlocks
          // condition.
          if (context.haveBlocks && PointInBlocks(p.x, p.y + 0.1f, p.z)) Report(i, "the character stands inside a block");
          break;
        }
        case PointWeapon:
          // Zero is a real value, the empty hand, and gets its own wording. The 1..22 in the text
          // is written out and has to follow WeaponCount if that changes.
          if (p.p2 <= 0 || p.p2 >= WeaponCount) {
            std::snprintf(text, sizeof text, "weapon %d %s", p.p2,
                          p.p2 == 0 ? "is the empty hand: nothing lies there" : "does not exist (1..22)");
            Report(i, text);
          } else {
            pickups++;
          }
          break;
        case PointWeaponChoice:
          // Both choices are checked on their own, so one point can give two reports, yet it adds
          // a single pickup to the total.
          for (int w : {p.p2, p.p3})
            if (w <= 0 || w >= WeaponCount) {
              std::snprintf(text, sizeof text, "weapon %d %s", w,
                            w == 0 ? "is the empty hand: nothing lies there when it is chosen" : "does not exist (1..22)");
              Report(i, text);
            }
          pickups++;
          break;
        case PointArticle:
          if (!ValidArticleKind(p.p2)) {
            std::snprintf(text, sizeof text, "article kind %d does not exist (0..%d)", p.p2, ArticleKindCount - 1);
            Report(i, text);
          } else {
            articles++;
            // The kind is valid in itself, so it still counts as an article; what is checked here
            // is whether the mission supplies the object it needs.
            if (p.p2 == AddonArticleKind && !context.addonObject)
              Report(i, context.catalogue ? "article kind 12 is an add-on mission's own object; a catalogue mission has none"
                                          : "article kind 12 needs the mission's custom object, and this mission names none");
          }
          break;
        case PointPath:
          if (p.p2 < 0 || p.p2 > 6) {
            std::snprintf(text, sizeof text, "path behaviour %d does nothing (0..6)", p.p2);
            Report(i, text);
          } else if (p.p2 == 3 && PointValid(p.p3) && !IsCharacterPoint(p.p3)) {
            Report(i, "follows p3, which is not a character point");
          }
          break;
        case PointMessage:
          // The range test comes first because p2 indexes messages.empty further down.
          if (p.p2 < 0 || p.p2 >= MessageLineCount) {
            std::snprintf(text, sizeof text, "message line %d does not exist (0..15)", p.p2);
            Report(i, text);
          } else if (!messages.present) {
            Report(i, "shows a message, but the mission has no message file");
          } else if (p.p2 >= messages.lines || messages.empty[p.p2]) {
            std::snprintf(text, sizeof text, "message line %d is empty", p.p2);
            Report(i, text);
          }
          break;
        default:
          break;
      }
    }
    if (players == 0) lint.Report(file, "no player: no character point carries identifier 0");
    if (players > 1) {
      std::snprintf(text, sizeof text, "%d character points carry identifier 0; only the last (point %d) is the player",
                    players, lastPlayer);
      lint.Report(file, "%s", text);
    }
    if (characters > MaxHumans) lint.Report(file, "%d characters; only %d fit", characters, MaxHumans);
    if (articles > MaxArticles) lint.Report(file, "%d articles; only %d fit", articles, MaxArticles);
    if (pickups > 200) lint.Report(file, "%d weapons on the ground; only 200 fit", pickups);
    if (skins.size() > static_cast<size_t>(SkinSlotCount))
      lint.Report(file, "%zu different skins; only the first %d get their texture", skins.size(), SkinSlotCount);
    for (int s : skins) {
      // Keeps an out-of-range skin number from indexing SkinFileNames.
      if (s < 0 || s >= SkinCount) continue;
      std::string skin = std::string("./data/model/") + SkinFileNames[s] + ".bmp";
      if (!lint.FileExists(skin)) lint.Report(skin, "missing (a character skin of %s)", lint.Show(file).c_str());
    }
  }

  // The subject of a waiting point can ever satisfy it.
  const char* Unmeetable(int i) {
    // Gives a fixed text saying why the wait cannot end, or null when nothing rules it out. Null
    // is no promise that the wait will be met in play.
    const MapPoint& p = MapPoints[i];
    switch (p.type) {
      case PointWaitDead:
      case PointWaitNear:
      case PointWaitCase:
        if (!PointValid(p.p2)) return "its subject names no point, so it never goes on";
        if (TypeOfCharacterPoint(p.p2) < 0) return "its subject is not a point that creates a character, so it never goes on";
        if (p.type == PointWaitCase && !CaseExists()) return "no \"CASE\" (weapon 15) is anywhere in the mission, so it never goes on";
        return nullptr;
      case PointWaitDestroyed:
        if (!PointValid(p.p2)) return "its subject names no point, so it never goes on";
        if (MapPoints[p.p2].type != PointArticle || !ValidArticleKind(MapPoints[p.p2].p2))
          return "its subject is not a point that places an article, so it never goes on";
        return nullptr;
      default:
        return nullptr;
    }
  }

  void Chains() {
    for (int c = 0; c < ScriptCursorCount; c++) {
      int carriers = 0;
      // Each comparison adds 0 or 1, which counts the points carrying this chain's starting
      // identifier.
      for (int i = 0; i < MapPointCount; i++) carriers += ids[i] == ScriptStartIds[c];
      if (carriers > 1)
        lint.Report(file, "%d points carry identifier %d; only the last (point %d) starts script chain %d",
                    carriers, ScriptStartIds[c], ScriptCursor[c], c);
      int at = ScriptCursor[c];
      // A negative cursor means the mission does not use this chain, which is not an error.
      if (at < 0) continue;
      // Every pass adds a new point or leaves the loop, so the walk ends even on a circular chain.
      // Going 4, 7, 9, 7 reports a loop back to point 7.
      std::set<int> seen;
      for (;;) {
        if (seen.count(at)) {
          lint.Report(file, "script chain %d (from point %d) loops back to point %d without reaching success or failure",
                      c, ScriptCursor[c], at);
          break;
        }
        seen.insert(at);
        int type = MapPoints[at].type;
        if (type == PointSuccess || type == PointFailure) break;
        // Relies on the script point types being numbered without gaps from PointWaitDead to
        // PointJoinTeam; a new script type has to fall inside that range.
        if (type < PointWaitDead || type > PointJoinTeam) {
          lint.Report(file, "script chain %d (from point %d) stops for good at %s, which is no script point",
                      c, ScriptCursor[c], Where(at).c_str());
          break;
        }
        // The walk stops at the first obstacle, as the points behind it would not be reached
        // through this chain.
        if (const char* why = Unmeetable(at)) {
          lint.Report(file, "script chain %d: %s: %s", c, Where(at).c_str(), why);
          break;
        }
        int next = MapPoints[at].p3;
        if (!PointValid(next)) {
          lint.Report(file, "script chain %d: %s goes on to no point (p3 %d)", c, Where(at).c_str(), next);
          break;
        }
        at = next;
      }
    }
    // A switch changes what the AI does at a path point; anything else it would spoil.
    for (int i = 0; i < MapPointCount; i++) {
      const MapPoint& p = MapPoints[i];
      if (p.type == PointSwitchPath && PointValid(p.p2) && MapPoints[p.p2].type != PointPath)
        Report(i, "switches a point that is not a path point");
    }
  }
};

}  // namespace

void LintPointFile(Lint& lint, const std::string& directory, const std::string& name,
                   const PointFileContext& context) {
  std::string path = directory + name;
  FILE* f = OsOpenFile(path.c_str(), "rb");
  if (!f) {
    lint.Report(path, "missing point file");
    return;
  }
  std::vector<uint8_t> bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  if (bytes.size() < 2) {
    lint.Report(path, "%zu bytes: too short to hold a point count", bytes.size());
    return;
  }
  // The count is a signed 16-bit number, low byte first: bytes 05 00 give 5, and FF FF give -1.
  int count = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
  size_t whole = (bytes.size() - 2) / PointRecordSize;
  if (count < 0) lint.Report(path, "point count %d is negative: no points are read", count);
  if (count > static_cast<int>(whole))
    lint.Report(path, "point count %d, but the file holds %zu whole points", count, whole);
  if (count > MaxMapPoints) lint.Report(path, "%d points; only the first %d are read", count, MaxMapPoints);
  // The smaller of the claimed and the whole points, or none for a negative count. A count of 10
  // in a file with 8 whole points uses 2 + 8 * PointRecordSize bytes, so only a broken last record
  // is left over.
  size_t used = 2 + static_cast<size_t>(count > 0 ? (count < static_cast<int>(whole) ? count : static_cast<int>(whole)) : 0) * PointRecordSize;
  if (used < bytes.size()) lint.Report(path, "%zu bytes after the points are never read", bytes.size() - used);

  FILE* again = OsOpenFile(path.c_str(), "rb");
  // Static, so the array stays off the stack; each call overwrites what the last one left.
  static PointRecord records[MaxMapPoints];
  int n = ReadPointRecords(again, records, MaxMapPoints, nullptr);
  std::fclose(again);
  Checker check{lint, path, context, {}, {}};
  // The identifiers are saved from p4 because the later passes still need them once p2 and p3 have
  // become point indexes.
  for (int i = 0; i < n; i++) check.ids[i] = records[i].p4;
  SetMapPoints(records, n);
  // Has to come before Numbers, which compares the message points with these facts.
  check.messages = LintMessages(lint, path);
  check.References(records);
  check.Numbers();
  check.Chains();
}
