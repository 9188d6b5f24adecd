// Inside the mission compiler: what the source says, before it becomes points.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "content/world/compiler/mission_source.h"

// A place on the map: x and z, the floor it is on (the ground found below
// `level` + 1.5; level 0 unless given), a heading in degrees (0 north, 90 east).
struct Place {
  double x = 0, z = 0, level = 0, face = 0;
  bool levelGiven = false, faceGiven = false;
  double y = 0;  // the ground, once found
};

struct CharacterDef {
  std::string name;
  std::string kind;   // player, enemy, friend, character
  int type = -1, team = 0;
  std::string path;   // the first path point (a path or a label), empty: guard the start
  bool oneGun = false;
  Place at;
  SourceLine line;
  int point = -1;
};

struct WeaponDef {
  int weapon = -1, other = -1;  // other >= 0: one of the two, at random
  int rounds = -1;              // -1: three magazines (at most 255)
  Place at;
  SourceLine line;
  int point = -1;
};

struct ArticleDef {
  std::string name;
  int kind = -1;
  bool hold = false;  // stands at its place instead of dropping to the ground
  Place at;
  SourceLine line;
  int point = -1;
};

struct PathStep {
  std::string label, verb;
  std::string a, b;   // follow: a = character; fork: a, b = where to go on
  Place at;
  SourceLine line;
  int point = -1;
};

struct PathDef {
  std::string name;
  bool loop = false;
  std::string next;   // `goto`: where the last step goes on
  SourceLine nextLine;
  std::vector<PathStep> steps;
  SourceLine line;
};

struct ScriptStep {
  std::string label, verb, subject;
  int number = 0;     // seconds of a wait
  bool placed = false;
  Place at;
  SourceLine line;
  int point = -1;
};

struct ChainDef {
  std::vector<ScriptStep> steps;
  SourceLine line;
};

struct MarkDef {
  MarkKind kind;
  Place at;
  SourceLine line;
};

struct MissionSource {
  std::string path;
  bool haveTitle = false, haveSky = false, haveBriefing = false;
  std::vector<CharacterDef> characters;
  std::vector<WeaponDef> weapons;
  std::vector<ArticleDef> articles;
  std::vector<PathDef> paths;
  std::vector<ChainDef> chains;
  std::vector<MarkDef> marks;
  std::map<std::string, int> messageIndex;
  std::vector<std::pair<SourceLine, Words>> pictureLines;
};

// Reads the lines of a source into `src` and the plain parts of `out`
// (title, sky, messages, briefing).
void ParseMission(const std::vector<SourceLine>& lines, MissionSource& src, MissionOutput& out,
                  Diagnostics& d);
// Finds the ground of every place, builds the points and the plan marks.
void BuildMissionPoints(MissionSource& src, MissionOutput& out, Diagnostics& d);
