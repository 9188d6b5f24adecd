/*
 * Reduces the game's global state to one 64-bit number, by which two runs can be compared. The
 * Hash overloads feed a record's fields to a StateHasher, the table helpers walk either all rows
 * or those in use, and two functions choose what counts: GameStateHash takes whole tables and
 * pacing state, MissionPlayHash what a replayed mission has to reproduce. The recorder writes the
 * latter's values into the replay file and the player compares its own with them.
 */
#include "app/state_hash.h"

#include <initializer_list>

#include "ai/ai_tables.h"
#include "ai/noise.h"
#include "app/flow.h"
#include "app/input.h"
#include "combat/bullets.h"
#include "combat/decals.h"
#include "combat/effects.h"
#include "combat/grenades.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "combat/pickups.h"
#include "combat/stats.h"
#include "core/game.h"
#include "core/random.h"
#include "core/timed_messages.h"
#include "render/device.h"
#include "render/overlay.h"
#include "render/skins.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/objectives.h"
#include "world/points.h"
#include "world/population.h"

namespace {

// Records with an overload go in field by field, not as raw memory, so padding bytes, whose values
// the language leaves open, cannot make equal states hash differently.
void Hash(StateHasher& h, const Vec3& v) {
  h.Scalar(v.x);
  h.Scalar(v.y);
  h.Scalar(v.z);
}

void Hash(StateHasher& h, const CameraState& c) {
  h.Scalar(c.x);
  h.Scalar(c.y);
  h.Scalar(c.z);
  h.Scalar(c.yaw);
  h.Scalar(c.pitch);
  h.Scalar(c.roll);
}

void Hash(StateHasher& h, const Human& c) {
  for (float f : {c.x, c.y, c.z, c.yaw, c.tilt, c.pitch, c.kick, c.legYaw, c.vy, c.vx, c.vz,
                  c.yawRate, c.pitchRate})
    h.Scalar(f);
  h.Scalar(c.animFrame);
  h.Scalar(c.animCounter);
  h.Scalar(c.motion);
  h.Scalar(c.state);
  h.Scalar(c.stateTimer);
  h.Scalar(c.type);
  h.Scalar(c.team);
  h.Scalar(c.hp);
  h.Scalar(c.slot);
  h.Scalar(c.fireDelay);
  h.Scalar(c.spread);
  h.Scalar(c.moveSpread);
  h.Bytes(c.weapon, sizeof c.weapon);
  h.Bytes(c.magazine, sizeof c.magazine);
  h.Bytes(c.spare, sizeof c.spare);
  h.Scalar(c.control);
  h.Scalar(c.skill);
  h.Scalar(c.pathPoint);
  h.Scalar(c.hitFrom);
}

void Hash(StateHasher& h, const Pickup& p) {
  for (float f : {p.x, p.y, p.z, p.yaw, p.vx, p.vy, p.vz}) h.Scalar(f);
  h.Scalar(p.weapon);
  h.Scalar(p.magazine);
  h.Scalar(p.spare);
  h.Scalar(p.falling);
}

void Hash(StateHasher& h, const Bullet& b) {
  for (float f : {b.x, b.y, b.z, b.yaw, b.pitch}) h.Scalar(f);
  h.Scalar(b.steps);
  h.Scalar(b.life);
  h.Scalar(b.power);
  h.Scalar(b.pierce);
  h.Scalar(b.lastHit);
  h.Scalar(b.team);
  h.Scalar(b.tally);
}

void Hash(StateHasher& h, const Grenade& g) {
  for (float f : {g.x, g.y, g.z, g.vx, g.vy, g.vz, g.heading}) h.Scalar(f);
  h.Scalar(g.active);
  h.Scalar(g.fuse);
  h.Scalar(g.byPlayer);
}

// Five floats and seven one-byte values make 27 bytes, while kRecordSizes lists 28 for the record:
// the remaining byte stays out of the hash.
void Hash(StateHasher& h, const Article& a) {
  for (float f : {a.x, a.y, a.z, a.tilt, a.yaw}) h.Scalar(f);
  for (int8_t b : {a.vx, a.vy, a.vz, a.tiltRate, a.yawRate, a.durability, a.kind}) h.Scalar(b);
}

void Hash(StateHasher& h, const ArticleKindSpec& k) {
  for (int8_t b : {k.model, k.texture, k.size, k.durability, k.hitSound, k.lift}) h.Scalar(b);
}

void Hash(StateHasher& h, const Effect& e) {
  for (float f : {e.x, e.y, e.z, e.rotation, e.size}) h.Scalar(f);
  h.Scalar(e.darkness);
  h.Scalar(e.opacity);
  for (float f : {e.vx, e.vy, e.vz, e.fall, e.spin, e.growth}) h.Scalar(f);
  h.Scalar(e.darknessChange);
  h.Scalar(e.opacityChange);
  h.Scalar(e.life);
  h.Scalar(e.texture);
}

void Hash(StateHasher& h, const Decal& d) {
  Hash(h, d.position);
  Hash(h, d.velocity);
  Hash(h, d.axis1);
  Hash(h, d.axis2);
  h.Scalar(d.size);
  h.Scalar(d.growth);
  h.Scalar(d.opacity);
  h.Scalar(d.opacityChange);
  h.Scalar(d.texture);
  h.Scalar(d.life);
  h.Scalar(d.delay);
}

void Hash(StateHasher& h, const NoiseEvent& n) {
  for (float f : {n.x, n.y, n.z, n.radius}) h.Scalar(f);
  h.Scalar(n.source);
}

void Hash(StateHasher& h, const MapPoint& p) {
  for (float f : {p.x, p.y, p.z, p.angle}) h.Scalar(f);
  for (int16_t v : {p.type, p.p2, p.p3, p.p4}) h.Scalar(v);
}

void Hash(StateHasher& h, const TimedMessage& m) {
  for (float f : {m.x, m.y, m.glyphWidth, m.glyphHeight}) h.Scalar(f);
  h.Bytes(m.text, sizeof m.text);
  h.Scalar(m.red);
  h.Scalar(m.green);
  h.Scalar(m.blue);
  h.Scalar(m.age);
}

void Hash(StateHasher& h, const DemoCameraTargets& t) {
  for (float f : {t.pitch, t.yaw, t.height, t.depth}) h.Scalar(f);
  h.Scalar(t.captured);
}

// Covers every row, used or not. The Hash overloads have to be declared above this template: the
// row types come from headers, so argument-dependent lookup would not find overloads added to the
// unnamed namespace further down.
template <class T, size_t N>
void HashTable(StateHasher& h, const T (&table)[N]) {
  for (const T& row : table) Hash(h, row);
}

// What each hashed record held when its fields were listed above.
const HashedRecordSize kRecordSizes[] = {
    {"Human", 80, sizeof(Human)},
    {"Pickup", 32, sizeof(Pickup)},
    {"Bullet", 28, sizeof(Bullet)},
    {"Grenade", 32, sizeof(Grenade)},
    {"Article", 28, sizeof(Article)},
    {"ArticleKindSpec", 6, sizeof(ArticleKindSpec)},
    {"Effect", 52, sizeof(Effect)},
    {"Decal", 64, sizeof(Decal)},
    {"NoiseEvent", 20, sizeof(NoiseEvent)},
    {"MapPoint", 24, sizeof(MapPoint)},
    {"TimedMessage", 88, sizeof(TimedMessage)},
    {"DemoCameraTargets", 20, sizeof(DemoCameraTargets)},
    {"CameraState", 24, sizeof(CameraState)},
    {"Block", 316, sizeof(Block)},
};

// A text buffer up to its terminator, so that what an earlier, longer text
// left behind it does not count.
template <size_t N>
void HashText(StateHasher& h, const char (&text)[N]) {
  // The bound is tested first, so a buffer without a terminator stops at N. The length goes in
  // ahead of the bytes to keep neighbouring texts apart: "ab" then "c" feeds 2, ab, 1, c, but "a"
  // then "bc" feeds 1, a, 2, bc.
  size_t n = 0;
  while (n < N && text[n] != '\0') n++;
  h.Scalar(n);
  h.Bytes(text, n);
}

// The rows in use, each with its number.
template <class T, size_t N, class Used>
void HashUsedRows(StateHasher& h, const T (&table)[N], Used used) {
  // With rows 1 and 3 of 8 in use, the hasher gets 1, row 1, 3, row 3, 8. The number tells the
  // same record in another slot apart, and the closing N cannot be taken for a row, since rows end
  // at N - 1.
  for (size_t i = 0; i < N; i++) {
    if (!used(table[i])) continue;
    h.Scalar(static_cast<uint32_t>(i));
    Hash(h, table[i]);
  }
  h.Scalar(static_cast<uint32_t>(N));  // the end of the list
}

bool HumanInUse(int i) { return Humans[i].state != HumanFree; }

}  // namespace

// Hands out the static table and its row count, so that each listed size can be compared with
// sizeof. A new field that fits into padding changes neither, so equal sizes do not prove the
// field lists complete. Block has a row but no overload, because its bytes are hashed whole.
int HashedRecordSizes(const HashedRecordSize** out) {
  *out = kRecordSizes;
  return static_cast<int>(sizeof kRecordSizes / sizeof kRecordSizes[0]);
}

// Unused rows, list scrolling and clock values count here, so two runs of one mission can differ
// in this hash while MissionPlayHash agrees.
uint64_t GameStateHash() {
  StateHasher h;
  // Flow, counters, clock-driven pacing state and input.
  for (int v : {GameState, StateCounter, SavedListTop, FrameCount, FramesPerSecond, FrameTally,
                FrameSlack, Running, PlayerIndex})
    h.Scalar(v);
  h.Scalar(FrameRateStamp);
  h.Scalar(LastFrameStamp);
  Hash(h, Camera);
  h.Bytes(KeyNow, sizeof KeyNow);
  h.Bytes(KeyBefore, sizeof KeyBefore);
  h.Scalar(RandomState);
  h.Scalar(MouseTurnX);
  h.Scalar(MouseTurnY);
  h.Scalar(MouseGain);
  for (int v : {ScopeOn, FirstPersonView, HudMode, ShowOwnArms}) h.Scalar(v);
  for (int v : {CurrentMission, AddonListShown, OtherListTop, ScrollThumbSize, ScrollThumbTop,
                ScrollDrag, ScrollAnchorY, FollowedCharacter})
    h.Scalar(v);
  Hash(h, DemoCamera);

  // The mission: map, points, script, message, briefing switches.
  h.Scalar(BlockCount);
  // The full array goes in, blocks beyond BlockCount too, so leftovers of a larger map change this
  // hash but not MissionPlayHash.
  h.Bytes(Blocks, sizeof Blocks);
  h.Scalar(MapPointCount);
  HashTable(h, MapPoints);
  h.Bytes(ScriptCursor, sizeof ScriptCursor);
  h.Bytes(ScriptTimer, sizeof ScriptTimer);
  h.Bytes(MissionMessage, sizeof MissionMessage);
  for (int v : {MissionMessageLine, MissionMessageTimer, MissionResult, MissionFrames, SkyIndex,
                ExtraWallProbes, NightTint})
    h.Scalar(v);
  h.Bytes(BriefingText, sizeof BriefingText);
  h.Bytes(AddonTitle, sizeof AddonTitle);
  h.Bytes(AddonBlockPath, sizeof AddonBlockPath);
  h.Bytes(AddonPointPath, sizeof AddonPointPath);
  h.Bytes(SkinTextureMap, sizeof SkinTextureMap);

  // Everything in the world.
  HashTable(h, Humans);
  h.Bytes(SlideTimer, sizeof SlideTimer);
  HashTable(h, Pickups);
  HashTable(h, Articles);
  HashTable(h, ArticleKind);
  HashTable(h, Effects);
  HashTable(h, Decals);
  HashTable(h, NoiseEvents);
  HashTable(h, TimedMessages);
  h.Scalar(CameraYawOffset);
  h.Scalar(CameraPitchOffset);
  h.Scalar(CameraViewSeen);
  HashTable(h, Bullets);
  HashTable(h, Grenades);
  for (int v : {RoundsFired, BulletHits, PelletHits, HeadShots, PelletHeadShots, Kills}) h.Scalar(v);

  // The AI's tables beside the characters.
  h.Bytes(AiMode, sizeof AiMode);
  h.Bytes(AiTarget, sizeof AiTarget);
  h.Bytes(AlertFrames, sizeof AlertFrames);
  h.Bytes(PointTimer, sizeof PointTimer);
  h.Bytes(PostTimer, sizeof PostTimer);
  for (const float* table : {PostX, PostZ, LastX, LastY, LastZ})
    h.Bytes(table, MaxHumans * sizeof(float));
  return h.value;
}

// Gives the hash of a replay's check and end lines. Frame rate, pacing stamps, scroll positions
// and HudMode are left out, and so are unused rows, whose leftovers depend on what was played
// before. Feeding a value more, less or differently here makes replay files already written fail
// their checks.
uint64_t MissionPlayHash() {
  StateHasher h;
  h.Scalar(GameState);
  // On the mission list the counter is the list's top row, which belongs to
  // the run, not to the mission.
  if (GameState == Mission || GameState == Result) h.Scalar(StateCounter);
  h.Scalar(Running);
  h.Scalar(PlayerIndex);
  Hash(h, Camera);
  // Whole key bytes count, not just the down bit. RecordFrameInput cuts KeyNow to 0x80 and
  // ReplayKeys holds only 0x80 or 0, which keeps the low bits from setting the two runs apart.
  h.Bytes(KeyNow, sizeof KeyNow);
  h.Bytes(KeyBefore, sizeof KeyBefore);
  // A random draw too many or too few shows here at the next check, even if nothing in the world
  // has moved differently yet.
  h.Scalar(RandomState);
  h.Scalar(MouseTurnX);
  h.Scalar(MouseTurnY);
  h.Scalar(MouseGain);
  h.Scalar(ScopeOn);
  h.Scalar(FirstPersonView);
  h.Scalar(AddonListShown);

  h.Scalar(BlockCount);
  // Only blocks in use count, each as raw bytes: 10 blocks of 316 bytes feed 3160. The second
  // bound keeps the reads inside the array should the count exceed MaxBlocks.
  for (int i = 0; i < BlockCount && i < MaxBlocks; i++) h.Bytes(&Blocks[i], sizeof(Block));
  h.Scalar(MapPointCount);
  for (int i = 0; i < MapPointCount && i < MaxMapPoints; i++) Hash(h, MapPoints[i]);
  h.Bytes(ScriptCursor, sizeof ScriptCursor);
  h.Bytes(ScriptTimer, sizeof ScriptTimer);
  for (const auto& line : MissionMessage) HashText(h, line);
  for (int v : {MissionMessageLine, MissionMessageTimer, MissionResult, MissionFrames, SkyIndex,
                ExtraWallProbes, NightTint})
    h.Scalar(v);
  HashText(h, BriefingText);
  // A catalogue mission never reads the add-on's files or its own object kind.
  if (AddonListShown) {
    HashText(h, AddonTitle);
    HashText(h, AddonBlockPath);
    HashText(h, AddonPointPath);
  }
  h.Bytes(SkinTextureMap, sizeof SkinTextureMap);

  for (int i = 0; i < MaxHumans; i++) {
    // A free slot's leftover timers and AI records are skipped along with its character. For a
    // used one the slot number goes in first, as the tables beside Humans share that index.
    if (!HumanInUse(i)) continue;
    h.Scalar(i);
    Hash(h, Humans[i]);
    h.Scalar(SlideTimer[i]);
    h.Scalar(AiMode[i]);
    h.Scalar(AiTarget[i]);
    h.Scalar(AlertFrames[i]);
    h.Scalar(PointTimer[i]);
    h.Scalar(PostTimer[i]);
    for (const float* table : {PostX, PostZ, LastX, LastY, LastZ}) h.Scalar(table[i]);
  }
  HashUsedRows(h, Pickups, [](const Pickup& p) { return p.weapon != 0; });
  HashUsedRows(h, Articles, [](const Article& a) { return a.durability != 0; });
  for (int k = 0; k < ArticleKindCount; k++)
    if (k != AddonArticleKind || AddonListShown) Hash(h, ArticleKind[k]);
  HashUsedRows(h, Effects, [](const Effect& e) { return e.life != 0; });
  HashUsedRows(h, Decals, [](const Decal& d) { return d.life != 0; });
  HashUsedRows(h, NoiseEvents, [](const NoiseEvent& n) { return n.source != 0; });
  // Here -1 marks the free row, not 0 as in the other tables: a message of age 0 is already in use
  // and counts.
  HashUsedRows(h, TimedMessages, [](const TimedMessage& m) { return m.age != -1; });
  h.Scalar(CameraYawOffset);
  h.Scalar(CameraPitchOffset);
  h.Scalar(CameraViewSeen);
  HashUsedRows(h, Bullets, [](const Bullet& b) { return b.life != 0; });
  HashUsedRows(h, Grenades, [](const Grenade& g) { return g.active != 0; });
  for (int v : {RoundsFired, BulletHits, PelletHits, HeadShots, PelletHeadShots, Kills}) h.Scalar(v);
  return h.value;
}

