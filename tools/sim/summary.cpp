/*
 * Builds the end-of-run JSON by hand, as one string, from the game's global tables. SimSummaryJson
 * appends the run's figures, the humans in use, counts of used table rows, a state hash and the
 * timing in a fixed order, with small helpers turning numbers into text. Nothing is escaped, so a
 * replay passed in must already be valid JSON, such as ReplayJson returns.
 */
#include "tools/sim/summary.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ai/ai_tables.h"
#include "app/replay.h"
#include "app/state_hash.h"
#include "combat/bullets.h"
#include "combat/decals.h"
#include "combat/effects.h"
#include "combat/grenades.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "combat/stats.h"
#include "core/game.h"
#include "render/device.h"
#include "render/meshes.h"
#include "world/articles.h"
#include "world/objectives.h"

std::string JsonFloat(float v) {
  if (!std::isfinite(v)) return "null";
  char buf[32];
  // Nine significant digits bring any finite float back exactly, so the loop ends with a good
  // text: 0.1f stops at six digits as 0.1, while 16777216 needs eight.
  for (int digits = 6; digits <= 9; digits++) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

std::string JsonNumber(double v, int decimals) {
  if (!std::isfinite(v)) return "null";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

namespace {

// Taking the array by reference lets N be deduced, so the whole table is scanned. The caller
// passes the test because tables mark a used row by different fields.
template <class T, size_t N, class Used>
int CountUsed(const T (&table)[N], Used used) {
  int n = 0;
  for (const T& row : table)
    if (used(row)) n++;
  return n;
}

std::string Int(long long v) { return std::to_string(v); }

std::string Pair(int a, int b) { return "[" + Int(a) + ", " + Int(b) + "]"; }

// What the HUD shows of a character and what its AI is doing.
std::string HumanJson(int i, const Human& h) {
  // The index must be h's own slot in Humans, since it also picks the AiMode entry.
  return "{\"i\": " + Int(i) + ", \"type\": " + Int(h.type) + ", \"team\": " + Int(h.team) +
         ", \"state\": " + Int(h.state) + ", \"hp\": " + Int(h.hp) + ", \"x\": " + JsonFloat(h.x) +
         ", \"y\": " + JsonFloat(h.y) + ", \"z\": " + JsonFloat(h.z) +
         ", \"yaw\": " + JsonFloat(h.yaw) + ", \"weapon\": " + Pair(h.weapon[0], h.weapon[1]) +
         ", \"slot\": " + Int(h.slot) + ", \"magazine\": " + Pair(h.magazine[0], h.magazine[1]) +
         ", \"spare\": " + Pair(h.spare[0], h.spare[1]) + ", \"pitch\": " + JsonFloat(h.pitch) +
         ", \"spread\": " + Int(h.spread) + ", \"fireDelay\": " + Int(h.fireDelay) +
         ", \"aiMode\": " + Int(AiMode[i]) + ", \"hitFrom\": " + Int(h.hitFrom) + "}";
}

}  // namespace

std::string ReplayJson(const PlaybackOutcome& p) {
  // The literal is wrapped in std::string because two char pointers can't be added. A negative
  // mismatch frame means none and is written as null.
  return "{\"matches\": " + std::string(p.matches ? "true" : "false") + ", \"firstMismatchFrame\": " +
         (p.firstMismatchFrame < 0 ? std::string("null") : Int(p.firstMismatchFrame)) +
         ", \"frames\": " + Int(p.frames) + "}";
}

std::string SimSummaryJson(int mission, uint32_t seed, int frames, const SimTiming& timing,
                           const std::string& replay) {
  std::string s = "{\"mission\": " + Int(mission) + ", \"seed\": " + Int(seed) +
                  ", \"frames\": " + Int(frames) + ", \"gameState\": " + Int(GameState) +
                  ", \"missionResult\": " + Int(MissionResult) +
                  ", \"missionFrames\": " + Int(MissionFrames) +
                  ", \"playerIndex\": " + Int(PlayerIndex);
  s += ", \"stats\": {\"roundsFired\": " + Int(RoundsFired) + ", \"bulletHits\": " + Int(BulletHits) +
       ", \"pelletHits\": " + Int(PelletHits) + ", \"headShots\": " + Int(HeadShots) +
       ", \"pelletHeadShots\": " + Int(PelletHeadShots) + ", \"kills\": " + Int(Kills) + "}";
  s += ", \"humans\": [";
  // Free slots are skipped, so the comma can't depend on i: with only slots 2 and 5 in use, slot 2
  // must get none.
  bool first = true;
  for (int i = 0; i < MaxHumans; i++) {
    if (Humans[i].state == HumanFree) continue;
    if (!first) s += ", ";
    first = false;
    s += HumanJson(i, Humans[i]);
  }
  s += "]";
  s += ", \"counts\": {\"pickups\": " +
       Int(CountUsed(Pickups, [](const Pickup& p) { return p.weapon != 0; })) +
       ", \"articles\": " +
       Int(CountUsed(Articles, [](const Article& a) { return a.durability != 0; })) +
       ", \"effects\": " + Int(CountUsed(Effects, [](const Effect& e) { return e.life != 0; })) +
       ", \"bullets\": " + Int(CountUsed(Bullets, [](const Bullet& b) { return b.life != 0; })) +
       ", \"grenades\": " +
       Int(CountUsed(Grenades, [](const Grenade& g) { return g.active != 0; })) +
       ", \"decals\": " + Int(CountUsed(Decals, [](const Decal& d) { return d.life != 0; })) + "}";
  s += ", \"meshSlotsLoaded\": " +
       Int(CountUsed(MeshSlots, [](const MeshSlot& m) { return m.vertices != nullptr; }));
  s += ", \"textureSlotsLoaded\": " +
       Int(CountUsed(TextureSlots, [](GfxTexture t) { return t != nullptr; }));
  // Sixteen hex digits and the terminator. The hash goes out as a quoted string because readers
  // that hold JSON numbers as doubles lose digits above 2^53.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(GameStateHash()));
  s += ", \"hash\": \"" + std::string(hash) + "\"";
  if (!replay.empty()) s += ", \"replay\": " + replay;
  // The last two braces close the timing object and then the one opened at the top, so new keys
  // belong before this.
  s += ", \"timing\": {\"simMicrosPerFrame\": " + JsonNumber(timing.simMicrosPerFrame, 2) +
       ", \"renderMillisPerFrame\": " + JsonNumber(timing.renderMillisPerFrame, 3) + "}}";
  return s;
}
