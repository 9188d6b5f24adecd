// Turning a parsed mission into points: ground found under every place with
// the game's own queries, references between points, identifiers.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "content/world/compiler/mission_build.h"
#include "combat/human.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/collision.h"
#include "world/points.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr float BackRoomNeeded = 2.0f;

// Holds one build of a mission. Run first puts every place on the ground, then adds points, then
// fills references between them, then gives identifiers. The order matters because a point may
// refer to one added later, so links wait until all names and indices are known.
struct Builder {
  // Changed as well as read: Run writes ground heights and point indices back into it, and Marks
  // reads the heights.
  MissionSource& src;
  MissionOutput& out;
  Diagnostics& d;
  // The values are indices into out.points, not identifiers. One map serves every kind, so a
  // character and a path cannot share a name.
  std::map<std::string, int> pointOf;     // names of characters, articles, paths, labels
  std::map<std::string, char> kindOf;     // 'c' character, 'a' article, 'p' path point
  int player = -1;                        // index into src.characters

  // The ground under a place: the first surface below level + 1.5, flat
  // enough to stand on, with room above it (and around it, by `clearance`).
  bool Ground(Place& p, const SourceLine& at, const char* what, double clearance) {
    // The start height decides which storey is found. With floors at 0 and 3, level 0 looks down
    // from 1.5 and finds the lower one, level 3 looks from 4.5 and finds the upper.
    float x = static_cast<float>(p.x), z = static_cast<float>(p.z);
    float top = static_cast<float>(p.level + 1.5);
    if (PointInBlocks(x, top, z)) {
      d.Error(at, "%s at %g %g: 1.5 above level %g lies inside a block; give the level of the "
              "floor meant", what, p.x, p.z, p.level);
      return false;
    }
    Vec3 hit;
    int face = RayFirstFace({x, top, z}, {x, top - 60.0f, z}, &hit);
    if (face < 0) {
      d.Error(at, "%s at %g %g: no ground below level %g", what, p.x, p.z, p.level);
      return false;
    }
    Vec3 n = FaceNormal(face);
    // The clamp keeps acos from giving NaN when rounding makes the normal slightly longer than 1.
    // A flat floor has n.y = 1 and gives 0 degrees, n.y = 0.866 gives about 30.
    double slope = std::acos(std::fmax(-1.0, std::fmin(1.0, static_cast<double>(n.y)))) * 180 / Pi;
    if (slope >= MaxWalkSlope) {
      d.Error(at, "%s at %g %g: the ground there is %.0f degrees steep; characters slide off it",
              what, p.x, p.z, slope);
      return false;
    }
    // Stored before the remaining checks, so p.y can be set even when the result is false. Trust
    // it only after true.
    p.y = hit.y;
    float y = hit.y;
    if (!PointInBlocks(x, y - 0.05f, z)) {
      d.Error(at, "%s at %g %g: the ground at %.2f is too thin to stand on", what, p.x, p.z, y);
      return false;
    }
    // Sampled from the feet to above the head; the lowest height that hits a block is the one
    // reported.
    for (float h : {0.02f, 0.3f, 0.7f, 1.0f, 1.4f, 1.8f, 2.0f})
      if (PointInBlocks(x, y + h, z)) {
        d.Error(at, "%s at %g %g: no room to stand on the ground at %.2f (a block %.1f above it)",
                what, p.x, p.z, y, h);
        return false;
      }
    if (clearance > 0)
      for (int k = 0; k < 8; k++) {
        // Eight directions 45 degrees apart, tested at chest and head height only, so a low kerb
        // beside the place does not count as a wall.
        float a = static_cast<float>(k * Pi / 4), r = static_cast<float>(clearance);
        for (float h : {1.0f, 1.8f})
          if (PointInBlocks(x + r * std::sin(a), y + h, z + r * std::cos(a))) {
            d.Error(at, "%s at %g %g: closer than %.1f to a wall", what, p.x, p.z, clearance);
            return false;
          }
      }
    return true;
  }

  // A character shot where it stands falls over backwards and lies about two
  // units long: a wall closer than that behind it swallows the body.  A drop
  // of a few steps is fine; the body lies on them.  0 when there is room, else
  // how far behind the first wall or edge is (negative for an edge).
  float BackObstacle(const Place& p, double face) {
    // Facing 0 looks along +z, so behind is -z; facing 90 looks along +x, so behind is -x.
    const double a = face * Pi / 180;
    const float bx = static_cast<float>(-std::sin(a)), bz = static_cast<float>(-std::cos(a));
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y), z = static_cast<float>(p.z);
    // Samples lie at 0.5, 1.0, 1.5 and 2.0 behind the place. The extra 0.01 keeps rounding from
    // losing the last one.
    for (float r = 0.5f; r <= BackRoomNeeded + 0.01f; r += 0.5f) {
      float px = x + r * bx, pz = z + r * bz;
      if (PointInBlocks(px, y + 0.3f, pz) || PointInBlocks(px, y + 1.0f, pz)) return r;
      Vec3 hit;
      // Ground down to 1.5 below the feet still counts as support; when the ray finds nothing in
      // that range, the distance comes back negated to mark an edge.
      if (RayFirstFace({px, y + 0.25f, pz}, {px, y - 1.5f, pz}, &hit) < 0) return -r;
    }
    return 0;
  }

  // Only warns, since the place itself is usable. It needs p.y from a successful Ground call. To
  // help the mission's writer it also searches for the nearest facing that has room.
  void BackRoom(const Place& p, const SourceLine& at, const char* what) {
    float r = BackObstacle(p, p.face);
    if (r == 0) return;
    std::string better = "no facing has room";
    // Turns grow by 5 degrees and both directions are tried at each size, so the first facing
    // found needs the smallest turn.
    for (int turn = 5; turn <= 180; turn += 5) {
      for (int sign : {1, -1}) {
        // Adding 720 keeps the fmod result from going negative: facing 10 turned by -20 gives 710,
        // which becomes 350.
        double f = std::fmod(p.face + sign * turn + 720.0, 360.0);
        if (BackObstacle(p, f) == 0) {
          char text[64];
          std::snprintf(text, sizeof text, "facing %g has room", f);
          better = text;
          // Ends the outer loop; the break below leaves only the inner one.
          turn = 360;
          break;
        }
      }
    }
    d.Warn(at, "%s at %g %g facing %g: %s %.1f behind it, where a body falls (keep %.0f clear; %s)",
           what, p.x, p.z, p.face, r > 0 ? "a wall" : "a drop", std::fabs(r), BackRoomNeeded,
           better.c_str());
  }

  // Returns the index of the new point. Keep that index rather than a reference, because a later
  // push_back may move the whole vector. Degrees become radians here, so 90 is stored as about
  // 1.571. The identifier is left for the end of Run.
  int AddPoint(double x, double y, double z, double degrees, int type, const SourceLine& at) {
    MissionPoint p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.angle = degrees * Pi / 180.0;
    p.type = type;
    p.line = at.number;
    out.points.push_back(p);
    return static_cast<int>(out.points.size()) - 1;
  }
  // Takes the height as it stands in the place, so Ground must have filled it in first.
  int AddPoint(const Place& at, int type, const SourceLine& line) {
    return AddPoint(at.x, at.y, at.z, at.face, type, line);
  }

  // An empty name is allowed and registers nothing. On a duplicate the first holder keeps the
  // name, and the error is reported at the second.
  bool Name(const std::string& name, char kind, int point, const SourceLine& at) {
    if (name.empty()) return true;
    if (pointOf.count(name)) {
      d.Error(at, "a second thing named '%s'", name.c_str());
      return false;
    }
    pointOf[name] = point;
    kindOf[name] = kind;
    return true;
  }

  // A name that must be of one kind; -1 with an error otherwise.
  int Lookup(const std::string& name, char kind, const SourceLine& at, const char* what) {
    auto it = pointOf.find(name);
    if (it == pointOf.end()) {
      d.Error(at, "nothing is named '%s'", name.c_str());
      return -1;
    }
    if (kindOf[name] != kind) {
      d.Error(at, "'%s' is not %s", name.c_str(), what);
      return -1;
    }
    return it->second;
  }

  // A straight walk from one place to the next: nothing in the way for a
  // body's width at shin, knee and head height (the AI steers straight at
  // its next point), and no hole to fall into on the way.
  void Walkable(const Place& a, const Place& b, const SourceLine& at, const char* what) {
    double dx = b.x - a.x, dz = b.z - a.z, len = std::sqrt(dx * dx + dz * dz);
    // Leaves before the division by len below. A character guarding its own start has length 0 and
    // ends here.
    if (len < 0.01) return;
    // A sideways vector 0.25 long, square to the walk. Walking 4 along +x gives nx = 0 and nz =
    // 0.25, so the three lines run at z - 0.25, z and z + 0.25, covering a width of 0.5.
    double nx = -dz / len * 0.25, nz = dx / len * 0.25;
    // The shin line only on the level: up or down a slope it would cut the
    // corner where the slope meets the floor.
    bool level = std::fabs(a.y - b.y) < 0.3;
    for (int side = -1; side <= 1; side++)
      for (float h : {0.4f, 0.9f, 1.7f}) {
        if (h < 0.5f && !level) continue;
        Vec3 p{static_cast<float>(a.x + side * nx), static_cast<float>(a.y) + h, static_cast<float>(a.z + side * nz)};
        Vec3 q{static_cast<float>(b.x + side * nx), static_cast<float>(b.y) + h, static_cast<float>(b.z + side * nz)};
        if (SegmentBlocked(p, q)) {
          d.Error(at, "the way %s from %g %g to %g %g is blocked (at %.1f above the ground)", what,
                  a.x, a.z, b.x, b.z, h);
          return;
        }
      }
    float top = static_cast<float>(std::max(a.y, b.y)) + 1.0f;
    // Ground more than 1 below the lower end is out of the ray's reach and is reported as a hole.
    float lowest = static_cast<float>(std::min(a.y, b.y)) - 1.0f;
    // Rounding down and adding one keeps the samples no more than 0.2 apart: a walk of 1.1 gives 6
    // samples, about 0.18 apart. A walk shorter than 0.2 has no sample between its ends.
    int samples = static_cast<int>(len / 0.2) + 1;
    float before = static_cast<float>(a.y);
    for (int k = 1; k < samples; k++) {
      float x = static_cast<float>(a.x + dx * k / samples), z = static_cast<float>(a.z + dz * k / samples);
      // Look down from a little above the walker: the line between the two
      // ends, or the ground just walked on when that is higher (a ramp).
      float along = static_cast<float>(a.y + (b.y - a.y) * k / samples);
      // Rising from 0 to 3, the line is at 1.5 halfway and the ray starts at 2.5. If the ground
      // just walked on is already at 2.0 there, it starts at 3.2 instead, above the ramp.
      top = std::max(along + 1.0f, before + 1.2f);
      Vec3 hit;
      // Straight down a seam between two blocks the ray finds neither: look beside it too.
      if (RayFirstFace({x, top, z}, {x, lowest, z}, &hit) < 0 &&
          RayFirstFace({x + 0.013f, top, z + 0.017f}, {x + 0.013f, lowest, z + 0.017f}, &hit) < 0) {
        d.Error(at, "the way %s from %g %g to %g %g falls into a hole near %.1f %.1f", what, a.x,
                a.z, b.x, b.z, x, z);
        return;
      }
      // Steps up to 0.32 are climbed, slopes are walked; anything higher is a ledge.
      if (hit.y - before > 0.36f) {
        d.Error(at, "the way %s from %g %g to %g %g climbs a ledge %.2f high near %.1f %.1f", what,
                a.x, a.z, b.x, b.z, hit.y - before, x, z);
        return;
      }
      before = hit.y;
    }
  }

  void Run();
  void Marks();
};

// Errors are gathered rather than stopping at the first, with a check after the places and another
// after the references. Identifiers and marks are made only when both checks pass.
void Builder::Run() {
  // Places first: every error about the ground at once.
  for (size_t i = 0; i < src.characters.size(); i++) {
    CharacterDef& c = src.characters[i];
    // The facing is looked at only when the ground was found, because BackObstacle measures from
    // p.y.
    if (Ground(c.at, c.line, c.kind.c_str(), 0.3)) BackRoom(c.at, c.line, c.kind.c_str());
    if (c.kind == "player") {
      if (player >= 0) d.Error(c.line, "a second player");
      player = static_cast<int>(i);
    }
  }
  if (player < 0) {
    d.ErrorIn(src.path, 0, "no player (a demo names the character the camera follows as player)");
    return;
  }
  for (WeaponDef& w : src.weapons) Ground(w.at, w.line, "the weapon", 0);
  for (ArticleDef& a : src.articles) Ground(a.at, a.line, "the article", 0);
  // Follow and fork steps have no place of their own yet. A fire step needs no clearance around
  // it, and the room behind is checked only for the steps where a character stays: stand, guard
  // and wait.
  for (PathDef& p : src.paths)
    for (PathStep& s : p.steps)
      if (s.verb != "follow" && s.verb != "fork" &&
          Ground(s.at, s.line, s.verb.c_str(), s.verb == "fire" ? 0 : 0.3) &&
          (s.verb == "stand" || s.verb == "guard" || s.verb == "wait"))
        BackRoom(s.at, s.line, s.verb.c_str());
  // A script step without a place is left alone; its point is put at the player's start further
  // down.
  for (ChainDef& c : src.chains)
    for (ScriptStep& s : c.steps)
      if (s.placed) Ground(s.at, s.line, s.verb.c_str(), 0);
  for (MarkDef& m : src.marks) Ground(m.at, m.line, "the mark", 0);
  // Past this line every place that was checked has a valid height, which the points below copy.
  if (!d.Ok()) return;

  const Place& start = src.characters[player].at;
  // For points that have no place of their own; they take the player's start position with angle
  // 0.
  auto atStart = [&](int type, const SourceLine& line) {
    return AddPoint(start.x, start.y, start.z, 0, type, line);
  };

  // Characters, in the order written: that is the order of their numbers.
  std::set<int> skins;
  for (CharacterDef& c : src.characters) {
    c.point = AddPoint(c.at, c.oneGun ? PointCharacterOneGun : PointCharacter, c.line);
    Name(c.name, 'c', c.point, c.line);
    // A set, so characters that look alike count once against the skin limit checked later.
    skins.insert(HumanTypeTable[c.type].skin);
  }
  bool haveCase = false;
  for (WeaponDef& w : src.weapons) {
    w.point = AddPoint(w.at.x, w.at.y + 0.05, w.at.z, w.at.face,
                       w.other >= 0 ? PointWeaponChoice : PointWeapon, w.line);
    // This reference holds only until the next AddPoint, which may move the vector.
    MissionPoint& p = out.points[w.point];
    p.p2 = w.weapon;
    // The meaning of p3 follows the point's type: the second weapon for a choice, the number of
    // rounds for a single weapon.
    if (w.other >= 0) {
      p.p3 = w.other;
    } else {
      int magazine = WeaponTable[w.weapon].magazineSize;
      // Without a written count a weapon gets three magazines, capped at 255: a magazine of 10
      // gives 30, one of 100 gives 255, and one of 0 counts as 1 and gives 3.
      p.p3 = w.rounds >= 0 ? w.rounds : std::min(255, 3 * std::max(1, magazine));
    }
    haveCase = haveCase || w.weapon == WeaponCase || w.other == WeaponCase;
  }
  for (ArticleDef& a : src.articles) {
    // A held article is raised by a hundredth of its kind's size, the others by a fixed 0.3; p3
    // below records which case it is.
    double lift = a.hold ? ArticleKind[a.kind].size * 0.01 : 0.3;
    a.point = AddPoint(a.at.x, a.at.y + lift, a.at.z, a.at.face, PointArticle, a.line);
    out.points[a.point].p2 = a.kind;
    out.points[a.point].p3 = a.hold ? 0 : 1;
    Name(a.name, 'a', a.point, a.line);
  }
  // Path steps; their "next" is filled once every name is known.
  for (PathDef& p : src.paths) {
    for (size_t k = 0; k < p.steps.size(); k++) {
      PathStep& s = p.steps[k];
      if (s.verb == "follow" || s.verb == "fork") {
        // Never walked to: they stand where the step before them is, or the player.
        s.at = k > 0 ? p.steps[k - 1].at : start;
        s.at.face = 0;
      }
      s.point = AddPoint(s.at, s.verb == "fork" ? PointFork : PointPath, s.line);
      // The path's name and the label of its first step lead to the same point, so a reference to
      // the path starts at its beginning.
      if (k == 0) Name(p.name, 'p', s.point, p.line);
      Name(s.label, 'p', s.point, s.line);
    }
  }
  // A character without a path guards where it starts.
  for (CharacterDef& c : src.characters) {
    // The added point has behaviour 4, guard, and names itself as its next, so the character stays
    // there. Characters with a path are linked later, once all names are known.
    if (!c.path.empty()) continue;
    int g = AddPoint(c.at, PointPath, c.line);
    out.points[g].p2 = 4;
    out.points[g].p3 = g;
    out.points[g].p3Point = true;
    out.points[c.point].p3 = g;
    out.points[c.point].p3Point = true;
  }
  for (ChainDef& c : src.chains)
    for (ScriptStep& s : c.steps) {
      static const std::map<std::string, int> types = {
          {"success", PointSuccess}, {"failure", PointFailure}, {"dead", PointWaitDead},
          {"near", PointWaitNear},   {"switch", PointSwitchPath}, {"destroyed", PointWaitDestroyed},
          {"case", PointWaitCase},   {"wait", PointWaitTime},   {"message", PointMessage},
          {"join", PointJoinTeam}};
      s.point = s.placed ? AddPoint(s.at, types.at(s.verb), s.line) : atStart(types.at(s.verb), s.line);
      // Kind 's' is not asked for by any Lookup, so a script label cannot be referred to, but it
      // still takes up its name.
      Name(s.label, 's', s.point, s.line);
    }
  // One definition point per type and team.
  std::map<std::pair<int, int>, int> definitions;
  // Two characters of the same type and team share one definition; changing either value makes
  // another. The character's p2 then refers to that point.
  for (CharacterDef& c : src.characters) {
    auto key = std::make_pair(c.type, c.team);
    if (!definitions.count(key)) {
      int def = atStart(0, c.line);
      out.points[def].p2 = c.type;
      out.points[def].p3 = c.team;
      definitions[key] = def;
    }
    out.points[c.point].p2 = definitions[key];
    out.points[c.point].p2Point = true;
  }

  // References.
  for (CharacterDef& c : src.characters) {
    if (c.path.empty()) continue;
    int target = Lookup(c.path, 'p', c.line, "a path or a path step");
    if (target >= 0) {
      out.points[c.point].p3 = target;
      out.points[c.point].p3Point = true;
    }
  }
  // These numbers are stored in p2 and tested again as bare 3 and 6 below, so a change here must
  // be made there too. A verb missing from the table makes at() throw.
  static const std::map<std::string, int> behaviour = {
      {"walk", 0}, {"run", 1}, {"stand", 2}, {"follow", 3}, {"guard", 4}, {"wait", 5}, {"fire", 6}};
  for (PathDef& p : src.paths) {
    for (size_t k = 0; k < p.steps.size(); k++) {
      PathStep& s = p.steps[k];
      MissionPoint& pt = out.points[s.point];
      bool last = k + 1 == p.steps.size();
      if (s.verb == "fork") {
        int a = Lookup(s.a, 'p', s.line, "a path or a path step");
        int b = Lookup(s.b, 'p', s.line, "a path or a path step");
        // A failed Lookup leaves -1 here although the field is flagged as a reference. Its error
        // makes Run stop before identifiers are given.
        pt.p2 = a, pt.p3 = b, pt.p2Point = pt.p3Point = true;
        if (!last || p.loop || !p.next.empty())
          d.Error(s.line, "a fork chooses where to go on: it must be the last step of its path");
        continue;
      }
      pt.p2 = behaviour.at(s.verb);
      if (s.verb == "follow") {
        int who = Lookup(s.a, 'c', s.line, "a character");
        pt.p3 = who, pt.p3Point = true;
        if (!last || p.loop || !p.next.empty())
          d.Error(s.line, "following never moves on: it must be the last step of its path");
        continue;
      }
      // Starts as the step itself, so a last step with no loop and no following path refers to
      // itself and the walk ends there. In a looped path of steps A, B, C, the next of C is A.
      int next = s.point;
      if (!last) next = p.steps[k + 1].point;
      else if (p.loop) next = p.steps[0].point;
      else if (!p.next.empty()) next = Lookup(p.next, 'p', p.nextLine, "a path or a path step");
      pt.p3 = next, pt.p3Point = true;
    }
  }
  // Runs after the loop above because it reads the behaviour in p2 of the target, which is filled
  // there.
  for (CharacterDef& c : src.characters) {
    const MissionPoint& me = out.points[c.point];
    if (!me.p3Point || me.p3 < 0) continue;
    const MissionPoint& to = out.points[me.p3];
    // Only plain path steps are walked to; forks, follow steps (3) and fire steps (6) are left
    // out.
    if (to.type != PointPath || to.p2 == 3 || to.p2 == 6) continue;
    Place there;
    there.x = to.x, there.y = to.y, there.z = to.z;
    Walkable(c.at, there, c.line, "to its path");
  }
  // Every step walked from one place to the next, now that all behaviours are known.
  for (PathDef& p : src.paths)
    for (PathStep& s : p.steps) {
      const MissionPoint& pt = out.points[s.point];
      if (pt.type != PointPath || pt.p2 == 3 || pt.p2 == 6 || !pt.p3Point) continue;
      if (pt.p3 < 0 || pt.p3 == s.point) continue;
      const MissionPoint& to = out.points[pt.p3];
      if (to.type != PointPath || to.p2 == 3 || to.p2 == 6) continue;  // a follow or a target
      Place there;
      there.x = to.x, there.y = to.y, there.z = to.z;
      Walkable(s.at, there, s.line, "to the next step");
    }
  bool anyJoin = false;
  for (size_t ci = 0; ci < src.chains.size(); ci++) {
    ChainDef& c = src.chains[ci];
    for (size_t k = 0; k < c.steps.size(); k++) {
      ScriptStep& s = c.steps[k];
      MissionPoint& pt = out.points[s.point];
      bool final = s.verb == "success" || s.verb == "failure";
      // True on exactly one side means a fault: success in the middle of a script, or a last step
      // that is something else. It also ensures that steps[k + 1] below exists for every step that
      // is not final.
      if (final != (k + 1 == c.steps.size())) {
        d.Error(s.line, final ? "nothing after success or failure is ever reached"
                              : "a script ends in success or failure");
        break;
      }
      // A final step refers to itself, the others to the step after them.
      pt.p3 = final ? s.point : c.steps[k + 1].point;
      pt.p3Point = true;
      if (s.verb == "near" || s.verb == "case" || s.verb == "dead" || s.verb == "join") {
        pt.p2 = Lookup(s.subject, 'c', s.line, "a character");
        pt.p2Point = true;
        if (s.verb == "join") anyJoin = true;
        if (s.verb == "case" && !haveCase)
          d.Error(s.line, "no CASE lies anywhere in the mission (weapon CASE at X Z)");
      } else if (s.verb == "destroyed") {
        pt.p2 = Lookup(s.subject, 'a', s.line, "an article");
        pt.p2Point = true;
      } else if (s.verb == "switch") {
        pt.p2 = Lookup(s.subject, 'p', s.line, "a path or a path step");
        pt.p2Point = true;
        // The test for a negative index comes first, since a failed Lookup gives -1 and must not
        // index the vector.
        if (pt.p2 >= 0 && out.points[pt.p2].type != PointPath)
          d.Error(s.line, "'%s' is a fork; a switch turns a path step into a walk",
                  s.subject.c_str());
      } else if (s.verb == "wait") {
        pt.p2 = s.number;
      } else if (s.verb == "message") {
        auto it = src.messageIndex.find(s.subject);
        if (it == src.messageIndex.end()) d.Error(s.line, "no message named '%s'", s.subject.c_str());
        else pt.p2 = it->second;
      }
    }
  }
  if (anyJoin && src.characters[player].team != 0)
    d.Error(src.characters[player].line, "join puts a character on team 0; the player must be on it");
  if (src.chains.size() > 3) d.Error(src.chains[3].line, "a mission has at most three scripts");

  // What the game holds.
  if (src.characters.size() > static_cast<size_t>(MissionMaxCharacters))
    d.ErrorIn(src.path, 0, "%zu characters; at most %d", src.characters.size(), MissionMaxCharacters);
  if (src.articles.size() > static_cast<size_t>(MissionMaxArticles))
    d.ErrorIn(src.path, 0, "%zu articles; at most %d", src.articles.size(), MissionMaxArticles);
  if (skins.size() > static_cast<size_t>(MissionMaxSkins))
    d.ErrorIn(src.path, 0, "%zu different character looks; only %d get their skin", skins.size(),
              MissionMaxSkins);
  if (out.points.size() > static_cast<size_t>(MissionMaxPoints))
    d.ErrorIn(src.path, 0, "%zu points; a point file holds at most %d", out.points.size(),
              MissionMaxPoints);
  if (!d.Ok()) return;

  // Identifiers: the player 0, the script starts theirs, every other point its own.
  int next = 1;
  // Hands out 1 to 127, then -1, -2 and on downwards, passing over -100, -110 and -120: after -99
  // comes -101. Zero is not given out because it belongs to the player.
  auto fresh = [&]() {
    int id = next;
    if (next > 0) next = next == 127 ? -1 : next + 1;
    else next--;
    while (next == -100 || next == -110 || next == -120) next--;
    return id;
  };
  // Remembers which points already have a fixed identifier, so that the last loop does not
  // overwrite them.
  std::vector<bool> special(out.points.size(), false);
  out.points[src.characters[player].point].id = 0;
  special[src.characters[player].point] = true;
  for (size_t c = 0; c < src.chains.size() && c < 3; c++) {
    out.points[src.chains[c].steps[0].point].id = ScriptStartIds[c];
    special[src.chains[c].steps[0].point] = true;
  }
  for (size_t i = 0; i < out.points.size(); i++)
    if (!special[i]) out.points[i].id = fresh();
  Marks();
}

// Builds the map marks from the grounded places. marks and markLevels are filled together, so the
// same index in both means the same mark; add to them through the helper only.
void Builder::Marks() {
  const CharacterDef& me = src.characters[player];
  out.marks.clear();
  out.markLevels.clear();
  auto mark = [&](MarkKind k, const Place& at) {
    out.marks.push_back({k, at.x, at.z});
    out.markLevels.push_back(at.y);
  };
  std::set<std::string> joined, protectedOnes, targets;
  for (const ChainDef& c : src.chains) {
    bool success = !c.steps.empty() && c.steps.back().verb == "success";
    for (const ScriptStep& s : c.steps) {
      if (s.verb == "join") joined.insert(s.subject);
      // The script's ending tells what a death means: awaited in a script that ends in success the
      // character is a target, in one that ends in failure it must be protected.
      if (s.verb == "dead") (success ? targets : protectedOnes).insert(s.subject);
    }
  }
  for (const CharacterDef& c : src.characters) {
    if (&c == &me) continue;
    // The order is the priority. A character named as a target is marked so even if it also joins
    // or shares the player's team, and team decides only when no script names the character.
    if (targets.count(c.name)) mark(MarkTarget, c.at);
    else if (protectedOnes.count(c.name) || joined.count(c.name)) mark(MarkProtect, c.at);
    else if (c.team == me.team) mark(MarkFriend, c.at);
    else mark(MarkEnemy, c.at);
  }
  for (const ChainDef& c : src.chains)
    for (const ScriptStep& s : c.steps)
      if (s.placed) mark(MarkGoal, s.at);
  for (const ChainDef& c : src.chains)
    for (const ScriptStep& s : c.steps)
      if (s.verb == "destroyed")
        for (const ArticleDef& a : src.articles)
          if (a.name == s.subject) mark(MarkTarget, a.at);
  for (const WeaponDef& w : src.weapons)
    if (w.weapon == WeaponCase) mark(MarkItem, w.at);
  // Marks written in the mission follow those worked out from it, and the player's start comes
  // last.
  for (const MarkDef& m : src.marks) mark(m.kind, m.at);
  mark(MarkStart, me.at);
}

}  // namespace

// Returns nothing: success or failure is read from d. After an error out may hold points without
// identifiers, so check d before using it. The initialiser follows the order of Builder's fields
// and must change with them.
void BuildMissionPoints(MissionSource& src, MissionOutput& out, Diagnostics& d) {
  Builder b{src, out, d, {}, {}, -1};
  b.Run();
}
