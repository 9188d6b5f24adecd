#include "tools/sim/autopilot.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "app/frame.h"
#include "app/launch.h"
#include "app/mission_load.h"
#include "app/replay.h"
#include "app/startup.h"
#include "app/state_hash.h"
#include "app/window.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "combat/stats.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "data/human_types.h"
#include "data/key_table.h"
#include "data/mission_catalogue.h"
#include "platform/gfx.h"
#include "platform/gfx_recording.h"
#include "platform/os.h"
#include "tools/sim/sim_run.h"
#include "tools/sim/walk_grid.h"
#include "tools/sim/weapon_choice.h"
#include "world/articles.h"
#include "world/collision.h"
#include "world/objectives.h"
#include "world/points.h"

namespace {

constexpr float Pi = 3.14159265f;
constexpr float MaxTurnDegrees = 12.0f;  // a hand turns no faster
constexpr int ReactFrames = 8;           // a quarter of a second
constexpr float ViewHalfAngle = 0.75f;   // radians each side of the heading it notices
constexpr float ViewRange = 60.0f;
constexpr float Eye = 1.9f;
constexpr int ReplanEvery = 40;
constexpr float CloseRange = 10.0f;      // nearer, bursts at the head; farther, aimed rounds at the chest
constexpr float FarRange = 18.0f;
constexpr int QuietFrames = 60;          // no enemy seen this long: a lull        // farther, one round at a time, the sight let settle
constexpr int LongQuiet = 450;           // frames with no enemy seen: running is safe again
constexpr float ArmsLength = 4.0f;         // an enemy nearer than this is backed away from
constexpr float HoldTurn = 0.035f;         // radians a frame, looking round while it holds a place
constexpr float FollowerLost = 8.0f;      // one who follows, farther off than this, is fetched
constexpr float ArticleShotRange = 8.0f;  // an article to break, in sight this near: shot at
constexpr float FacingAngle = 1.0f;       // radians: an enemy turned this near is looking its way
constexpr float LookCell = 2.0f;          // the map is searched in squares this wide
constexpr float LookFloor = 2.0f;         // and in storeys this high
constexpr int QuietHurt = 100;            // frames after a wound that a quiet stretch fights back
constexpr float SwapRange = 12.0f;        // a better weapon in sight this near is worth the detour
constexpr float DropNear = 0.9f;          // this near the better weapon, the weaker one is let go

float Wrap(float a) {
  while (a > Pi) a -= 2 * Pi;
  while (a < -Pi) a += 2 * Pi;
  return a;
}

Human& Me() { return Humans[PlayerIndex]; }

bool Alive(const Human& h) { return h.state != HumanFree && h.state != HumanDead && h.state != HumanDying; }

// ---- input, as keys and mouse moves the frame loop sees ----

struct Input {
  bool down[256] = {};
  bool want[256] = {};
  int dx = 0, dy = 0;
  int largestMove = 0;
  FILE* record = nullptr;
  int frame = 0;

  void Hold(int vk, bool on) { want[vk & 255] = on; }
  // Applies this frame's wishes to the headless os and writes them down.
  void Apply() {
    std::vector<InputEvent> events;
    for (int vk = 1; vk < 256; vk++) {
      if (want[vk] == down[vk]) continue;
      down[vk] = want[vk];
      OsHeadlessSetKey(vk, down[vk]);
      events.push_back({frame, down[vk] ? InputKeyDown : InputKeyUp, vk, 0, 0});
    }
    if (dx || dy) {
      OsHeadlessMoveCursor(dx, dy);
      events.push_back({frame, InputMove, 0, dx, dy});
      largestMove = std::max(largestMove, std::max(std::abs(dx), std::abs(dy)));
    }
    if (record && !events.empty()) WriteReplayFrame(record, events.data(), static_cast<int>(events.size()));
    dx = dy = 0;
  }
};

int Key(uint8_t binding) { return BoundKey(binding); }

// ---- what the autopilot knows ----

std::vector<Spot> RouteFile;   // waypoints of a route file, walked first
size_t RouteNext = 0;
std::vector<int> RouteWait;    // frames to hold at each waypoint, looking round
std::vector<bool> RouteQuiet;  // on the way to this waypoint, no fight started
std::vector<Spot> EnemyStarts;  // the briefing plan's marks
std::vector<bool> StartVisited;
std::vector<int> EnemiesAtStart;  // the plan's enemies, by character
bool SeenEver[MaxHumans];         // enemies it has had in view at some time
bool Spared[MaxHumans];         // hostages and followers: never shot
std::vector<Spot> Unreachable;  // goals no walk was found to: tried no more
std::vector<Spot> StuckAt;      // cells a body was stuck making for: walked round
std::vector<Spot> SightTried;   // goals out of reach already walked within sight of

bool GaveUpSight(const Spot& s) {
  for (const Spot& u : SightTried)
    if (std::hypot(u.x - s.x, u.z - s.z) < 1.0f && std::fabs(u.y - s.y) < 1.0f) return true;
  return false;
}

bool GaveUp(const Spot& s) {
  for (const Spot& u : Unreachable)
    if (std::hypot(u.x - s.x, u.z - s.z) < 1.0f && std::fabs(u.y - s.y) < 1.0f) return true;
  return false;
}
int SeenSince[MaxHumans];       // first frame of the current sighting, -1 = not in view

bool Enemy(int i) {
  return i != PlayerIndex && Alive(Humans[i]) && Humans[i].team != Me().team && !Spared[i];
}

Vec3 EyeOf(const Human& h) { return Vec3{h.x, h.y + Eye, h.z}; }

bool InView(float x, float y, float z) {
  const Human& p = Me();
  float dx = x - p.x, dz = z - p.z;
  if (std::hypot(dx, dz) > ViewRange) return false;
  if (std::fabs(Wrap(std::atan2(dx, dz) - p.yaw)) > ViewHalfAngle) return false;
  return SegmentBlocked(EyeOf(p), Vec3{x, y, z}) == 0;
}

int CharacterOfPoint(int point) {
  if (point < 0 || point >= MapPointCount) return -1;
  int c = MapPoints[point].p4;
  return c >= 0 && c < MaxHumans ? c : -1;
}

void LearnMission() {
  std::memset(Spared, 0, sizeof Spared);
  EnemyStarts.clear();
  for (int i = 0; i < MapPointCount; i++) {
    const MapPoint& m = MapPoints[i];
    int c = -1;
    if (m.type == 19) c = CharacterOfPoint(m.p2);  // joins the player's side
    if (m.type == 13 && CharacterOfPoint(m.p2) != PlayerIndex) c = CharacterOfPoint(m.p2);
    if (c >= 0) Spared[c] = true;
  }
  EnemiesAtStart.clear();
  for (int i = 0; i < MaxHumans; i++)
    if (Enemy(i)) EnemyStarts.push_back(Spot{Humans[i].x, Humans[i].y, Humans[i].z}), EnemiesAtStart.push_back(i);
  std::memset(SeenEver, 0, sizeof SeenEver);
  StartVisited.assign(EnemyStarts.size(), false);
  for (int& s : SeenSince) s = -1;
}

bool ReadRoute(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot open the route file '" + path + "'";
    return false;
  }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    n++;
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    float x, z, y = 0;
    std::string word;
    if (!(words >> x)) continue;
    if (!(words >> z)) {
      *error = path + ":" + std::to_string(n) + ": a waypoint is X Z [level Y]";
      return false;
    }
    float wait = 0;
    bool quiet = false;
    const std::string form = ": a waypoint is X Z [level Y] [wait SECONDS] [quiet]";
    while (words >> word) {
      bool ok = word == "level"   ? static_cast<bool>(words >> y)
                : word == "quiet" ? (quiet = true)
                : word == "wait" ? static_cast<bool>(words >> wait) && wait >= 0 && wait <= 600
                                 : false;
      if (!ok) {
        *error = path + ":" + std::to_string(n) + form;
        return false;
      }
    }
    RouteFile.push_back(Spot{x, y, z});
    RouteWait.push_back(static_cast<int>(wait * 33.33f));
    RouteQuiet.push_back(quiet);
  }
  return true;
}

// ---- goals ----

enum GoalKind { GoalNone, GoalPlace, GoalKill, GoalArticle, GoalPickup };
struct Goal {
  GoalKind kind = GoalNone;
  Spot at{0, 0, 0};
  int who = -1;   // character to kill, article to break, pick-up to take
  float near = 1.0f;
  int giveUp = -1;  // for a better weapon: the hand to free for it
  int weapon = 0;   // and the weapon it is
};

int LetGo = 0;  // the weapon last let go for a better one: not taken back while armed
int PickupSeen[MaxPickups];  // the weapon last seen lying in each pick-up slot, 0 = none

// Weapons lying near by come into view and are remembered where they lie.
void LookForWeapons() {
  const Human& p = Me();
  for (int i = 0; i < MaxPickups; i++) {
    const Pickup& k = Pickups[i];
    if (k.weapon == 0) PickupSeen[i] = 0;
    else if (k.weapon != PickupSeen[i] && std::hypot(k.x - p.x, k.z - p.z) < SwapRange && InView(k.x, k.y + 0.3f, k.z))
      PickupSeen[i] = k.weapon;
  }
}

bool Carries(const Human& h, int weapon) { return h.weapon[0] == weapon || h.weapon[1] == weapon; }

int NearestPickup(int weapon, float within, int except = -1) {
  int best = -1;
  float bestD = within;
  const Human& p = Me();
  for (int i = 0; i < MaxPickups; i++) {
    if (Pickups[i].weapon == 0 || (weapon >= 0 && Pickups[i].weapon != weapon) || Pickups[i].weapon == except) continue;
    // An emptied weapon someone let fall is no use.
    if (Pickups[i].weapon != WeaponCase && Pickups[i].magazine + Pickups[i].spare == 0) continue;
    float d = std::hypot(Pickups[i].x - p.x, Pickups[i].z - p.z);
    if (GaveUp(Spot{Pickups[i].x, Pickups[i].y, Pickups[i].z})) continue;
    if (d < bestD && std::fabs(Pickups[i].y - p.y) < 1.5f) best = i, bestD = d;
  }
  return best;
}

bool HasRounds(const Human& h, int slot) { return h.weapon[slot] != 0 && h.weapon[slot] != WeaponCase && h.magazine[slot] + h.spare[slot] > 0; }

// Whether a script chain from this point ends in failure.
bool LeadsToFailure(int point) {
  for (int k = 0; k < MapPointCount && point >= 0 && point < MapPointCount; k++) {
    if (MapPoints[point].type == PointFailure) return true;
    if (MapPoints[point].type == PointSuccess) return false;
    point = MapPoints[point].p3;
  }
  return false;
}

Goal ScriptGoal() {
  Goal g;
  const Human& p = Me();
  for (int c = 0; c < ScriptCursorCount; c++) {
    int at = ScriptCursor[c];
    if (at < 0 || at >= MapPointCount) continue;
    const MapPoint& m = MapPoints[at];
    int x = CharacterOfPoint(m.p2);
    if (m.type == 13 && x >= 0 && x != PlayerIndex && Alive(Humans[x]) &&
        std::hypot(Humans[x].x - p.x, Humans[x].z - p.z) > FollowerLost) {
      // Someone following has fallen behind: back to fetch them.
      g.kind = GoalPlace;
      g.at = Spot{Humans[x].x, Humans[x].y, Humans[x].z};
      g.near = 3.0f;
      return g;
    }
    if (m.type == 13 && x >= 0) {
      g.kind = GoalPlace;
      g.at = Spot{m.x, m.y, m.z};
      g.near = 1.2f;
      return g;
    }
    if (m.type == 16) {
      if (Carries(p, WeaponCase)) {
        g.kind = GoalPlace;
        g.at = Spot{m.x, m.y, m.z};
        g.near = 1.2f;
        return g;
      }
      int k = NearestPickup(WeaponCase, 1e9f);
      if (k >= 0) {
        g.kind = GoalPickup;
        g.who = k;
        g.at = Spot{Pickups[k].x, Pickups[k].y, Pickups[k].z};
        g.near = 0.2f;
        return g;
      }
      // Someone carries it: whoever holds the case is the target.
      for (int i = 0; i < MaxHumans; i++)
        if (Enemy(i) && Carries(Humans[i], WeaponCase)) {
          g.kind = GoalKill;
          g.who = i;
          g.at = Spot{Humans[i].x, Humans[i].y, Humans[i].z};
          g.near = 6.0f;
          return g;
        }
    }
    if (m.type == 15 && m.p2 >= 0 && m.p2 < MapPointCount) {
      int a = MapPoints[m.p2].p4;
      if (a >= 0 && a < MaxArticles && Articles[a].durability > 0) {
        g.kind = GoalArticle;
        g.who = a;
        g.at = Spot{Articles[a].x, Articles[a].y, Articles[a].z};
        g.near = 2.0f;  // walked up to; shot at from wherever it is in sight close by
        return g;
      }
    }
    // "When X is dead" is an order to kill X only on the way to success, and
    // only when X is an enemy: in a defence it is the friend to keep alive.
    if (m.type == PointWaitDead && x >= 0 && Alive(Humans[x]) && Enemy(x) && !LeadsToFailure(at)) {
      g.kind = GoalKill;
      g.who = x;
      g.at = Spot{Humans[x].x, Humans[x].y, Humans[x].z};
      g.near = 8.0f;
      return g;
    }
  }
  return g;
}

HeldWeapon Hand(const Human& h, int slot) { return HeldWeapon{h.weapon[slot], h.magazine[slot], h.spare[slot]}; }

// The hit points of the plan's enemies but those it has seen fall.
int HitPointsAhead() {
  int total = 0;
  for (int i : EnemiesAtStart)
    if ((Alive(Humans[i]) || !SeenEver[i]) && ValidHumanType(Humans[i].type))
      total += HumanTypeTable[Humans[i].type].hitPoints;
  return total;
}

// With the rounds in hand short for the enemies ahead, a weapon seen near by
// that is better for the fight than one in hand: the nearest, with the hand
// to free for it.
Goal BetterWeaponInSight() {
  Goal g;
  const Human& p = Me();
  if (Carries(p, WeaponCase)) return g;
  const HeldWeapon held[2] = {Hand(p, 0), Hand(p, 1)};
  if (!ShortForTheFight(held, HitPointsAhead())) return g;
  float best = SwapRange;
  for (int i = 0; i < MaxPickups; i++) {
    const Pickup& k = Pickups[i];
    if (k.weapon == 0 || k.weapon != PickupSeen[i] || std::fabs(k.y - p.y) > 1.5f || GaveUp(Spot{k.x, k.y, k.z})) continue;
    float d = std::hypot(k.x - p.x, k.z - p.z);
    if (d >= best) continue;
    int slot = SlotToGiveUp(held, HeldWeapon{k.weapon, k.magazine, k.spare});
    if (slot < 0) continue;
    best = d;
    g.kind = GoalPickup;
    g.who = i;
    g.at = Spot{k.x, k.y, k.z};
    g.near = 0.2f;
    g.giveUp = slot;
    g.weapon = k.weapon;
  }
  return g;
}

using LookKey = std::tuple<int, int, int>;
std::set<LookKey> Looked;  // squares of the map it has seen

LookKey LookAt(const Spot& s) {
  return LookKey{static_cast<int>(std::floor(s.x / LookCell)), static_cast<int>(std::floor(s.z / LookCell)),
                 static_cast<int>(std::floor(s.y / LookFloor + 0.5f))};
}

// Where to look next for enemies nobody showed it: the nearest place on foot
// in a square it has not seen.  Squares in view now, or stood in, count as
// seen on the way; once every square has been seen the search starts again.
Goal SearchGoal() {
  Goal g;
  const Human& p = Me();
  const Spot at{p.x, p.y, p.z};
  auto unseen = [&](const Spot& s) {
    LookKey k = LookAt(s);
    if (Looked.count(k)) return false;
    if (std::hypot(s.x - p.x, s.z - p.z) < 3.0f || InView(s.x, s.y + 1.0f, s.z)) {
      Looked.insert(k);
      return false;
    }
    return !GaveUp(s);
  };
  std::vector<Spot> path = WalkPathWhere(at, unseen, 25000, false, &StuckAt);
  if (path.empty()) path = WalkPathWhere(at, unseen, 25000, true, &StuckAt);
  if (path.empty()) {
    Looked.clear();
    return g;
  }
  g.kind = GoalPlace;
  g.at = path.back();
  g.near = 0.5f;
  return g;
}

// What to make for next.  In a lull (nobody seen for a while) a detour for a
// better weapon is safe.
Goal ChooseGoal(bool lull) {
  const Human& p = Me();
  // A free hand and a weapon close by: take it (not while carrying the case,
  // which fills the hand until it is delivered).
  if ((p.weapon[p.slot] == 0 || !HasRounds(p, p.slot)) && !Carries(p, WeaponCase)) {
    // Nothing left to shoot with at all: any weapon, however far.
    bool unarmed = !HasRounds(p, 0) && !HasRounds(p, 1);
    int k = NearestPickup(-1, unarmed ? 60.0f : 8.0f, unarmed ? -1 : LetGo);
    if (k >= 0 && Pickups[k].weapon != WeaponCase) {
      Goal g;
      g.kind = GoalPickup;
      g.who = k;
      g.at = Spot{Pickups[k].x, Pickups[k].y, Pickups[k].z};
      g.near = 0.2f;
      return g;
    }
  }
  if (lull && p.weapon[p.slot] != 0) {
    Goal g = BetterWeaponInSight();
    if (g.kind != GoalNone) return g;
  }
  if (RouteNext < RouteFile.size()) {
    Goal g;
    g.kind = GoalPlace;
    g.at = RouteFile[RouteNext];
    g.near = 0.8f;
    return g;
  }
  Goal g = ScriptGoal();
  if (g.kind != GoalNone && !GaveUp(g.at)) return g;
  g = Goal{};
  // Where the plan showed enemies, nearest first; then a search of the map.
  float best = 1e9f;
  for (size_t i = 0; i < EnemyStarts.size(); i++) {
    if (StartVisited[i] || GaveUp(EnemyStarts[i])) continue;
    float d = std::hypot(EnemyStarts[i].x - p.x, EnemyStarts[i].z - p.z);
    if (d < 3.0f) {
      StartVisited[i] = true;
      continue;
    }
    if (d < best) best = d, g.kind = GoalPlace, g.at = EnemyStarts[i], g.near = 2.5f, g.who = -1;
  }
  if (g.kind != GoalNone) return g;
  return SearchGoal();
}

// ---- aiming ----

// Mouse pixels for a turn of `radians`, at most the turn a hand makes.
int Pixels(float radians) {
  float gain = ConfigData.MouseSensitivity * 0.01f;  // degrees a pixel
  if (gain <= 0) return 0;
  float deg = radians * 180.0f / Pi;
  float limit = MaxTurnDegrees / gain;
  float px = deg / gain;
  if (px > limit) px = limit;
  if (px < -limit) px = -limit;
  return static_cast<int>(px);
}

// Turns toward the point; returns the remaining error (yaw, pitch), radians.
void AimAt(Input& in, float x, float y, float z, float* yawErr, float* pitchErr) {
  const Human& p = Me();
  float dx = x - p.x, dz = z - p.z, dy = y - (p.y + Eye);
  float yawTo = std::atan2(dx, dz);
  float pitchTo = std::atan2(dy, std::hypot(dx, dz));
  *yawErr = Wrap(yawTo - p.yaw);
  *pitchErr = pitchTo - p.pitch;
  in.dx = Pixels(*yawErr);
  int py = Pixels(*pitchErr);
  in.dy = ConfigData.InvertMouse ? py : -py;
}

}  // namespace

int RunAutopilot(const AutopilotOptions& o) {
  UseHeadlessGame(false);
  std::string error;
  RouteFile.clear();
  RouteWait.clear();
  RouteQuiet.clear();
  RouteNext = 0;
  if (!o.route.empty() && !ReadRoute(o.route, &error)) {
    std::fprintf(stderr, "selkhar-sim: %s\n", error.c_str());
    return 2;
  }
  if (!ReadConfig("config.dat")) return 2;
  uint8_t config[ConfigSize];
  std::memcpy(config, &ConfigData, ConfigSize);
  ConfigData.SoundOn = 0;
  if (!CreateGameWindow() || !StartDisplay()) return 2;
  ResetScreenState();
  // As a replay's playback starts it: the briefing, the seed, the click.
  BriefCatalogueMission(o.mission);
  if (!Running || GameState != Briefing) return 2;
  SeedRandom(o.seed);
  ClearMissionLeftovers();
  LoadMission(0);
  StartReplayedMission();
  if (!Running || PlayerIndex < 0) return 2;

  Input in;
  if (!o.record.empty()) {
    in.record = std::fopen(o.record.c_str(), "w");
    if (!in.record) {
      std::fprintf(stderr, "selkhar-sim: cannot write '%s'\n", o.record.c_str());
      return 2;
    }
    Replay header;
    header.mission = o.mission;
    header.seed = o.seed;
    header.variant = 0;
    std::memcpy(header.config, config, ConfigSize);
    WriteReplayHeader(in.record, header);
  }
  LearnMission();
  LetGo = 0;
  for (int& w : PickupSeen) w = 0;
  Looked.clear();
  Unreachable.clear();
  StuckAt.clear();
  SightTried.clear();
  Spot lastStuck{1e9f, 0, 1e9f};
  const int fire = Key(ConfigData.KeyFire), forward = Key(ConfigData.KeyForward);
  const int reload = Key(ConfigData.KeyReload), change = Key(ConfigData.KeyChangeWeapon);
  const int drop = Key(ConfigData.KeyDrop), jump = Key(ConfigData.KeyJump);
  const int left = Key(ConfigData.KeyStrafeLeft), back = Key(ConfigData.KeyBackward);
  const int fullHp = Me().hp;
  std::vector<Spot> path;
  size_t pathAt = 0;
  Goal goal;
  int planned = -1000, burst = 0, target = -1, lastHp = Me().hp, stuckFrames = 0, threatUntil = -1;
  float threatYaw = 0;
  int carefulUntil = -1, lastSight = -1000, holdUntil = -1, hurtAt = -1000;
  float lastX = Me().x, lastZ = Me().z;
  int frames = 0;
  for (int f = 0; f < o.maxFrames && Running && GameState == Mission; f++) {
    in.frame = f;
    Human& p = Me();
    for (int vk : {reload, change, drop, jump}) in.Hold(vk, false);
    bool firing = false, moving = false, onTarget = false, leap = false;
    LookForWeapons();
    // Who is in view, and for how long.
    target = -1;
    float targetD = 1e9f;
    for (int i = 0; i < MaxHumans; i++) {
      if (!Enemy(i) || !InView(Humans[i].x, Humans[i].y + 1.3f, Humans[i].z)) {
        SeenSince[i] = -1;
        continue;
      }
      if (SeenSince[i] < 0) SeenSince[i] = f;
      SeenEver[i] = true;
      float d = std::hypot(Humans[i].x - p.x, Humans[i].z - p.z);
      // On a quiet stretch of the route enemies looking elsewhere are let be,
      // until one wounds it.
      bool facing = std::fabs(Wrap(std::atan2(p.x - Humans[i].x, p.z - Humans[i].z) - Humans[i].yaw)) < FacingAngle;
      bool letBe = RouteNext < RouteFile.size() && RouteQuiet[RouteNext] && !facing && f - hurtAt > QuietHurt;
      if (f - SeenSince[i] >= ReactFrames && d < targetD && !letBe) target = i, targetD = d;
      lastSight = f;
    }
    if (o.verbose && f % 30 == 0)
      std::fprintf(stderr, "%5d at %.2f %.2f %.2f vy %.3f hands %d %d slot %d yaw %.2f pitch %.2f state %d\n", f, p.x, p.y, p.z, p.vy, p.weapon[0], p.weapon[1], p.slot, p.yaw,
                   p.pitch, p.state);
    if (o.verbose && f % 30 == 0)
      for (int i = 0; i < MaxPickups; i++)
        if (Pickups[i].weapon != 0 && std::hypot(Pickups[i].x - p.x, Pickups[i].z - p.z) < SwapRange)
          std::fprintf(stderr, "      weapon %d at %.1f %.1f %.1f%s\n", Pickups[i].weapon, Pickups[i].x, Pickups[i].y,
                       Pickups[i].z, InView(Pickups[i].x, Pickups[i].y + 0.3f, Pickups[i].z) ? " in view" : "");
    if (o.verbose && (p.hp != lastHp || (target >= 0 && f % 15 == 0)))
      std::fprintf(stderr, "%5d hp %d target %d at %.1f (%.1f %.1f %.1f, hp %d), mag %d spare %d weapon %d\n", f, p.hp,
                   target, targetD, target >= 0 ? Humans[target].x : 0.0f, target >= 0 ? Humans[target].y : 0.0f,
                   target >= 0 ? Humans[target].z : 0.0f, target >= 0 ? Humans[target].hp : 0, p.magazine[p.slot],
                   p.spare[p.slot], p.weapon[p.slot]);
    if (p.hp < lastHp) hurtAt = f;
    if (p.hp < lastHp && p.hitFrom != NoHitFrom && target < 0) {
      threatYaw = p.hitFrom * Pi / 180.0f;
      threatUntil = f + 30;
    }
    if (o.verbose && p.hp <= 0 && lastHp > 0)
      for (int i = 0; i < MaxHumans; i++)
        if (Enemy(i) && !SegmentBlocked(EyeOf(p), EyeOf(Humans[i])))
          std::fprintf(stderr, "%5d killed; in sight: %d at %.1f %.1f %.1f, %.1f away\n", f, i, Humans[i].x, Humans[i].y,
                       Humans[i].z, std::hypot(Humans[i].x - p.x, Humans[i].z - p.z));
    if (MissionResult == 0 && p.state != HumanDead && p.state != HumanDying) {
      float yawErr = 0, pitchErr = 0;
      bool canFire = p.state == HumanActive && HasRounds(p, p.slot) && p.magazine[p.slot] > 0;
      // With nothing to shoot, an enemy in sight is no reason to stand: off for a weapon.
      if (!HasRounds(p, 0) && !HasRounds(p, 1)) target = -1;
      if (target >= 0) {
        const Human& t = Humans[target];
        // Close by, the head, where one round ends the fight; farther off the
        // chest, four times the mark for a scattering muzzle.
        float aimHeight = targetD < CloseRange ? 1.72f : 1.4f;
        AimAt(in, t.x + t.vx, t.y + aimHeight, t.z + t.vz, &yawErr, &pitchErr);
        float tolerance = std::max(0.012f, std::atan2(targetD < CloseRange ? 0.2f : 0.25f, targetD));
        onTarget = std::fabs(yawErr) < tolerance * 3 && std::fabs(pitchErr) < tolerance * 4;
        firing = canFire && std::fabs(yawErr) < tolerance && std::fabs(pitchErr) < tolerance * 1.5f;
      } else if (goal.kind == GoalArticle && goal.who >= 0 && Articles[goal.who].durability > 0 &&
                 std::hypot(goal.at.x - p.x, goal.at.z - p.z) < ArticleShotRange &&
                 InView(Articles[goal.who].x, Articles[goal.who].y, Articles[goal.who].z)) {
        const Article& a = Articles[goal.who];
        AimAt(in, a.x, a.y, a.z, &yawErr, &pitchErr);
        firing = canFire && std::fabs(yawErr) < 0.03f && std::fabs(pitchErr) < 0.03f;
      } else if (f < threatUntil) {
        // Hit from out of view: turn the way it came from, and look level.
        in.dx = Pixels(Wrap(threatYaw - p.yaw));
        int py = Pixels(-0.05f - p.pitch);
        in.dy = ConfigData.InvertMouse ? py : -py;
      } else if (f < holdUntil) {
        // Holding a place the route names: turning round slowly, watching
        // every way in turn, eyes level.
        in.dx = Pixels(HoldTurn);
        int py = Pixels(-0.03f - p.pitch);
        in.dy = ConfigData.InvertMouse ? py : -py;
      } else {
        // Walk the goal's path.
        if (f - planned >= ReplanEvery || (path.empty() && f - planned >= 8)) {
          Goal next = ChooseGoal(f - lastSight >= QuietFrames);
          // A new walk only for a new goal, or one that has moved away.
          bool same = next.kind == goal.kind && next.who == goal.who &&
                      std::hypot(next.at.x - goal.at.x, next.at.z - goal.at.z) < 2.0f && !path.empty();
          goal = next;
          planned = f;
          if (!same) {
            path.clear();
            pathAt = 0;
            if (goal.kind != GoalNone) {
              // On foot where it can, jumping and dropping only where it must.
              Spot at{p.x, p.y, p.z};
              path = WalkPath(at, goal.at, std::max(goal.near, 0.3f), 25000, false, &StuckAt);
              if (path.empty()) path = WalkPath(at, goal.at, std::max(goal.near, 0.3f), 25000, true, &StuckAt);
              // An article out of reach (on a post, behind a rail) is shot from a little off.
              if (path.empty() && goal.kind == GoalArticle)
                path = WalkPath(at, goal.at, ArticleShotRange - 2.0f, 25000, true, &StuckAt);
              // An enemy's place out of reach (a tower top, a roof): somewhere within
              // sight of it, to shoot from.
              if (path.empty() && (goal.kind == GoalKill || goal.kind == GoalPlace) &&
                  !(goal.kind == GoalPlace && RouteNext < RouteFile.size()) && !GaveUpSight(goal.at)) {
                path = WalkPath(at, goal.at, SightNear + 2.0f, 25000, true, &StuckAt);
                SightTried.push_back(goal.at);
              }
              // No way there on foot: another goal next time.
              if (path.empty() && !(goal.kind == GoalPlace && RouteNext < RouteFile.size())) Unreachable.push_back(goal.at);
            }
          }
          if (o.verbose)
            std::fprintf(stderr, "%5d goal %d at %.1f %.1f (%zu cells)\n", f, goal.kind, goal.at.x,
                         goal.at.z, path.size());
        }
        // The farthest cell of the next few reachable in a straight line.
        // Where along the walk it is: the nearest of the cells ahead.
        {
          size_t best = pathAt;
          float bestD = 1e9f;
          for (size_t k = pathAt; k < path.size() && k < pathAt + 24; k++) {
            // A ledge's top is no nearer for being straight above.
            float d = std::hypot(path[k].x - p.x, path[k].z - p.z) + 2.0f * std::fabs(path[k].y - p.y);
            if (d <= bestD) best = k, bestD = d;
            // Nothing past a ledge still to be jumped onto counts as reached.
            if (path[k].y - p.y > 0.35f) break;
          }
          pathAt = best;
          if (pathAt + 1 < path.size() && bestD < 0.6f) pathAt++;
        }
        // Off the walk (a fall, a push): walk anew from here.  Between a
        // ledge's foot and its top either level is on the walk.
        if (!path.empty() && std::fabs(p.vy) < 0.001f) {
          bool off = true;
          for (size_t k = pathAt > 0 ? pathAt - 1 : 0; k < path.size() && k <= pathAt + 1; k++)
            if (std::fabs(path[k].y - p.y) <= 0.6f) off = false;
          if (off) {
            if (o.verbose)
              std::fprintf(stderr, "%5d off the walk at %.2f %.2f %.2f vy %.3f, cell %zu at %.2f\n", f, p.x, p.y, p.z,
                           p.vy, pathAt, path[pathAt].y);
            path.clear();
            planned = -1000;
          }
        }
        // A ledge ahead on the walk: jump onto it.
        for (size_t k = pathAt; k < path.size() && k <= pathAt + 1; k++)
          if (path[k].y - p.y > 0.35f && std::hypot(path[k].x - p.x, path[k].z - p.z) < 1.2f &&
              std::fabs(p.vy) < 0.001f)
            leap = true;
        if (o.verbose && f % 30 == 0)
          for (size_t k = pathAt; k < path.size() && k <= pathAt + 3; k++)
            std::fprintf(stderr, "      cell %zu at %.2f %.2f %.2f%s\n", k, path[k].x, path[k].y, path[k].z, leap ? " leap" : "");
        // A body's width of free line to it, on both sides; after being
        // stuck, only the next cell for a while.
        size_t aim = pathAt;
        for (size_t k = pathAt; k < path.size() && k < pathAt + (f < carefulUntil ? 2 : 10); k++) {
          float dx = path[k].x - p.x, dz = path[k].z - p.z, len = std::hypot(dx, dz);
          float sx = len > 0.01f ? -dz / len * 0.32f : 0, sz = len > 0.01f ? dx / len * 0.32f : 0;
          bool blocked = false;
          // Knee height as well: the side of a ramp or a ledge is lower than the hips.
          for (float side : {-1.0f, 0.0f, 1.0f})
            for (float h : {0.25f, 0.6f}) {
              Vec3 a{p.x + side * sx, p.y + h, p.z + side * sz};
              Vec3 b{path[k].x + side * sx, path[k].y + h, path[k].z + side * sz};
              if (SegmentBlocked(a, b)) blocked = true;
            }
          if (blocked) break;
          aim = k;
        }
        // The last steps onto a weapon go straight at it: it is taken only
        // by one standing over it.
        if (goal.kind == GoalPickup && goal.who >= 0 && Pickups[goal.who].weapon != 0 &&
            std::hypot(goal.at.x - p.x, goal.at.z - p.z) < 1.2f) {
          path.assign(1, Spot{Pickups[goal.who].x, p.y, Pickups[goal.who].z});
          pathAt = aim = 0;
          // One lying on a table or a desk: jump up to it.
          if (Pickups[goal.who].y - p.y > 0.35f && std::fabs(p.vy) < 0.001f) leap = true;
        }
        if (!path.empty()) {
          const Spot& w = path[aim];
          AimAt(in, w.x, p.y + Eye, w.z, &yawErr, &pitchErr);
          // Walking, the eyes stay near level.
          int py = Pixels(-0.08f - p.pitch);
          in.dy = ConfigData.InvertMouse ? py : -py;
          moving = std::fabs(yawErr) < 0.6f;
          if (o.verbose && f % 30 == 0)
            std::fprintf(stderr, "      walk to %.2f %.2f (cell %zu of %zu, aim %zu) yaw error %.2f\n", w.x,
                         w.z, pathAt, path.size(), aim, yawErr);
          if (aim + 1 >= path.size() && std::hypot(w.x - p.x, w.z - p.z) < std::max(goal.near, 0.15f)) {
            if (goal.kind == GoalPlace && RouteNext < RouteFile.size()) holdUntil = f + RouteWait[RouteNext++];
            path.clear();
          }
        } else if (goal.kind == GoalNone) {
          // Nothing to go to: look round slowly.
          in.dx = Pixels(0.05f);
        }
      }
      // Ammunition and weapons.
      bool swapping = goal.kind == GoalPickup && goal.giveUp >= 0 && goal.who >= 0 &&
                      Pickups[goal.who].weapon == goal.weapon && target < 0 && f - lastSight >= QuietFrames &&
                      std::hypot(goal.at.x - p.x, goal.at.z - p.z) < DropNear;
      if (p.state == HumanActive) {
        // The hand to free in hand, then let go: the better weapon is taken
        // only into an empty hand.
        if (swapping && p.slot != goal.giveUp) {
          in.Hold(change, (f & 1) == 0);
        } else if (swapping && p.weapon[goal.giveUp] != 0) {
          in.Hold(drop, (f & 1) == 0);
          LetGo = p.weapon[p.slot];
        } else if (p.weapon[p.slot] == 0 || p.weapon[p.slot] == WeaponCase || !HasRounds(p, p.slot)) {
          bool wantsCase = goal.kind == GoalPickup && goal.who >= 0 && Pickups[goal.who].weapon == WeaponCase;
          bool wantsPickup = goal.kind == GoalPickup && !wantsCase;
          // An enemy about: the loaded weapon first, whatever the errand,
          // but for the last steps onto the case with nobody close in sight.
          bool atCase = wantsCase && std::hypot(goal.at.x - p.x, goal.at.z - p.z) < 3.0f &&
                        (target < 0 || targetD > 20.0f);
          bool danger = (target >= 0 || f - lastSight < QuietFrames) && !atCase;
          if (HasRounds(p, 1 - p.slot) && (danger || (!wantsPickup && !(wantsCase && p.weapon[p.slot] == 0))))
            in.Hold(change, (f & 1) == 0);
          else if (p.weapon[p.slot] != 0 && p.weapon[p.slot] != WeaponCase && !HasRounds(p, p.slot))
            in.Hold(drop, (f & 1) == 0);
        } else if (p.magazine[p.slot] == 0) {
          in.Hold(reload, (f & 1) == 0);
        } else if (target < 0 && f - lastSight > QuietFrames && p.spare[p.slot] > 0 &&
                   p.magazine[p.slot] * 4 < WeaponTable[ValidWeapon(p.weapon[p.slot])].magazineSize) {
          // A lull and a nearly empty magazine: a fresh one before the next fight.
          in.Hold(reload, (f & 1) == 0);
        } else if (goal.kind == GoalPickup && goal.who >= 0 && Pickups[goal.who].weapon == WeaponCase &&
                   (target < 0 || targetD > 20.0f) &&
                   std::hypot(goal.at.x - p.x, goal.at.z - p.z) < 3.0f) {
          // A hand free for the case, once nobody close is in sight: the
          // empty slot, else let the weaker weapon go.
          if (p.weapon[1 - p.slot] == 0) in.Hold(change, (f & 1) == 0);
          else in.Hold(drop, (f & 1) == 0);
        }
      }
      // Bursts: automatic weapons a few rounds, semi-automatic one press at a time.
      const WeaponSpec& w = WeaponTable[ValidWeapon(p.weapon[p.slot])];
      if (firing) {
        burst++;
        // Every round widens the scatter by the weapon's kick and standing
        // still narrows it a step a frame: at range a careful hand waits for
        // the sight to settle between rounds, close by it lets a burst go.
        int settle = std::max<int>(3, w.recoil + w.fireInterval);
        bool on;
        if (targetD >= FarRange) on = burst % settle == 1;
        else if (targetD >= CloseRange || w.semiAuto) on = w.semiAuto ? burst % 3 == 1 : burst % (settle + 6) < 6;
        else on = burst % 8 < 5;
        in.Hold(fire, on);
      } else {
        burst = 0;
        in.Hold(fire, false);
      }
      // Stuck against something: step aside and hop.
      if (moving && std::hypot(p.x - lastX, p.z - lastZ) < 0.02f) stuckFrames++;
      else stuckFrames = 0;
      in.Hold(forward, moving && target < 0);
      // Once the shooting starts, it walks: quiet steps draw no one else.
      // A long quiet since the last enemy was seen: it runs again to the next place.
      in.Hold(Key(ConfigData.KeyWalk), moving && target < 0 && Kills > 0 && f - lastSight < LongQuiet);
      // Hurt in a fight: give ground between rounds, out of the enemy's line.
      // A moving body scatters its own rounds, so it stands to shoot.
      // One at arm's length is backed away from even while shooting: a grip
      // or a blow at that range costs more than a scattered round.
      // One well below or above (in a pit, on a ledge) cannot reach out.
      bool reachable = target >= 0 && std::fabs(Humans[target].y - p.y) < 1.5f;
      in.Hold(back, target >= 0 && ((p.hp * 2 < fullHp && !onTarget) || (targetD < ArmsLength && reachable)));
      // In a fight, side steps one way and the other while the aim comes
      // round: a moving body is harder to hit.
      const int right = Key(ConfigData.KeyStrafeRight);
      bool dodge = target >= 0 && targetD > 4.0f && !onTarget;
      in.Hold(left, (stuckFrames > 20 && stuckFrames < 35) || (dodge && (f / 20) % 2 == 0));
      in.Hold(right, dodge && (f / 20) % 2 == 1);
      if (stuckFrames == 25 || (leap && moving && (f & 1) == 0)) in.Hold(jump, true);
      if (stuckFrames > 40) {
        stuckFrames = 0;
        carefulUntil = f + 60;
        // Stuck here before: the cell it was making for is walked round from now on.
        bool again = std::hypot(p.x - lastStuck.x, p.z - lastStuck.z) < 0.5f;
        lastStuck = Spot{p.x, p.y, p.z};
        if (again && !path.empty()) {
          size_t next = std::min(pathAt + 1, path.size() - 1);
          StuckAt.push_back(path[next]);
          if (o.verbose)
            std::fprintf(stderr, "%5d stuck again at %.2f %.2f: avoids %.2f %.2f\n", f, p.x, p.z, path[next].x, path[next].z);
          path.clear();
          planned = -1000;
        }
      }
      lastX = p.x;
      lastZ = p.z;
      lastHp = p.hp;
    } else {
      for (int vk = 1; vk < 256; vk++) in.Hold(vk, false);
    }
    in.Apply();
    RunFrame();
    GfxRecordingClear();
    frames++;
    if (in.record && frames % ReplayCheckEvery == 0) WriteReplayCheck(in.record, frames, MissionPlayHash());
  }
  if (in.record) {
    WriteReplayEnd(in.record, frames, MissionResult, MissionPlayHash());
    std::fclose(in.record);
  }
  std::printf("{\"mission\": %d, \"seed\": %u, \"result\": %d, \"frames\": %d, \"missionFrames\": %d, "
              "\"kills\": %d, \"largestMove\": %d}\n",
              o.mission, o.seed, MissionResult, frames, MissionFrames, Kills, in.largestMove);
  std::fflush(stdout);
  ShutDown();
  return MissionResult == 1 ? 0 : 1;
}
