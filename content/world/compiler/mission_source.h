// A mission source (<name>.mis beside its map's blocks.map): the player,
// enemies and friends by type and team, weapons and articles, the paths the
// computer-controlled characters walk, up to three script chains, messages,
// the briefing text and its pictures.  Compiled into the point file, the
// message file and the briefing file of the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/world/compiler/map_source.h"
#include "content/world/compiler/source_text.h"

constexpr int MissionMaxPoints = 200;
constexpr int MissionMaxCharacters = 96;
constexpr int MissionMaxArticles = 40;
constexpr int MissionMaxSkins = 10;
constexpr int MissionMaxMessages = 16;
constexpr int MissionMessageWidth = 72;
constexpr int BriefingMaxText = 799;
constexpr int BriefingLineWidth = 44;  // what fits right of the pictures
constexpr int BriefingMaxLines = 15;

// A point as the point file stores it (world units here; the file holds tenths).
struct MissionPoint {
  double x = 0, y = 0, z = 0, angle = 0;
  int type = 0;
  int p2 = 0, p3 = 0;          // values, or point indices when the flags say so
  bool p2Point = false, p3Point = false;
  int id = 0;                  // p4
  int line = 0;                // where the source made it
};

// What an overhead plan marks.
enum MarkKind { MarkStart, MarkGoal, MarkTarget, MarkProtect, MarkEnemy, MarkFriend, MarkItem };
struct PlanMark {
  MarkKind kind;
  double x, z;
};

struct PlanPicture {
  std::string name;             // file name under data/briefing, without ".bmp"
  double cut = 1e9;             // what lies below this height is drawn
  bool area = false;            // a part of the map instead of all of it
  double x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  bool enemies = false;         // mark where the enemies start
  double level = -1e9;          // marks from this floor (level given) only
};

struct MissionOutput {
  std::string title;
  int sky = 0;
  std::vector<MissionPoint> points;
  std::vector<std::string> messages;
  std::vector<std::string> briefing;   // lines
  std::vector<PlanPicture> pictures;   // one or two
  std::vector<PlanMark> marks;
  std::vector<double> markLevels;      // the floor height of each mark
};

// Parses a mission source against its compiled map (loaded into the game's
// tables by the caller with LoadMapForQueries).  `pictureBase` names the
// briefing pictures ("map5_ext" gives map5_ext and map5_ext_b).
bool CompileMissionSource(const std::string& path, const MapSource& map,
                          const std::string& pictureBase, MissionOutput& out, Diagnostics& d);

// The files.
std::vector<uint8_t> PointFileBytes(const MissionOutput& m);
std::string MessageFileText(const MissionOutput& m);   // LF line ends
std::string BriefingFileText(const MissionOutput& m);  // CR LF line ends
// An overhead plan, ARGB pixels, PlanWidth x PlanHeight for a briefing (the
// size the briefing page shows it at).
constexpr int PlanWidth = 160;
constexpr int PlanHeight = 150;
std::vector<uint32_t> DrawPlan(const MapSource& map, const PlanPicture& picture,
                               const std::vector<PlanMark>& marks, const std::vector<double>& levels,
                               int width = PlanWidth, int height = PlanHeight);
// The pixels as a 24-bit BMP file.
std::vector<uint8_t> BmpBytes(int width, int height, const std::vector<uint32_t>& argb);

// Names the sources may use for character types, weapons and article kinds.
int HumanTypeByName(const std::string& name);   // -1 when unknown
int WeaponByName(const std::string& name);      // -1 when unknown
int ArticleKindByName(const std::string& name); // -1 when unknown
const char* HumanTypeName(int type);
