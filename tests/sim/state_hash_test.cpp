// The state digest the game and selkhar-sim share: every table it lists is
// really in it, and no record has grown fields that the list leaves out.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ai/ai_tables.h"
#include "ai/noise.h"
#include "app/flow.h"
#include "app/input.h"
#include "app/state_hash.h"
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
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/objectives.h"
#include "world/points.h"
#include "world/population.h"

namespace {

// Compares two sizes for each record, so a change of layout that leaves the size as it was passes
// unnoticed.
TEST(StateHash, KnowsEveryFieldOfTheRecordsItWalks) {
  const HashedRecordSize* sizes = nullptr;
  int n = HashedRecordSizes(&sizes);
  // With an empty list the loop below would pass without having compared anything, so this stops
  // the test.
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; i++)
    EXPECT_EQ(sizes[i].actual, sizes[i].known)
        << sizes[i].name << " has changed: list its fields in app/state_hash.cpp";
}

// Flips one bit, so that doing it twice puts the value back.
template <class T>
void Flip(T& value) {
  // The value goes through a byte array so that one template serves integers, floats and
  // characters alike; T must be trivially copyable. The middle byte is changed: index 2 of a
  // four-byte value, index 0 of a single byte. On a little-endian machine a 32-bit zero becomes
  // 0x00100000.
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof bytes);
  bytes[sizeof bytes / 2] ^= 0x10;
  std::memcpy(&value, bytes, sizeof bytes);
}

// The flipped variables differ in type, so each call to Flip is wrapped in a function without
// arguments, and one loop can run them all.
struct Change {
  const char* what;
  std::function<void()> flip;
};

TEST(StateHash, EveryTableChangesTheDigest) {
  // An entry vouches only for the element and field it flips. Humans and Bullets therefore appear
  // twice, once at index 0 and once at a high index, with different fields.
  const Change changes[] = {
      {"GameState", [] { Flip(GameState); }},
      {"StateCounter", [] { Flip(StateCounter); }},
      {"PlayerIndex", [] { Flip(PlayerIndex); }},
      {"Camera", [] { Flip(Camera.pitch); }},
      {"KeyNow", [] { Flip(KeyNow[87]); }},
      {"RandomState", [] { Flip(RandomState); }},
      {"MouseGain", [] { Flip(MouseGain); }},
      {"DemoCamera", [] { Flip(DemoCamera.depth); }},
      {"Blocks", [] { Flip(Blocks[159].texture[5]); }},
      {"MapPoints", [] { Flip(MapPoints[199].p4); }},
      {"ScriptTimer", [] { Flip(ScriptTimer[2]); }},
      {"MissionMessage", [] { Flip(MissionMessage[15][0]); }},
      {"MissionResult", [] { Flip(MissionResult); }},
      {"MissionFrames", [] { Flip(MissionFrames); }},
      {"Humans", [] { Flip(Humans[95].hitFrom); }},
      {"Humans position", [] { Flip(Humans[0].x); }},
      {"SlideTimer", [] { Flip(SlideTimer[95]); }},
      {"Pickups", [] { Flip(Pickups[199].falling); }},
      {"Bullets", [] { Flip(Bullets[119].tally); }},
      {"Bullets position", [] { Flip(Bullets[0].pitch); }},
      {"Grenades", [] { Flip(Grenades[23].byPlayer); }},
      {"RoundsFired", [] { Flip(RoundsFired); }},
      {"Kills", [] { Flip(Kills); }},
      {"PelletHeadShots", [] { Flip(PelletHeadShots); }},
      {"Articles", [] { Flip(Articles[39].kind); }},
      {"ArticleKind", [] { Flip(ArticleKind[12].lift); }},
      {"Effects", [] { Flip(Effects[219].texture); }},
      {"Decals", [] { Flip(Decals[11].delay); }},
      {"AiMode", [] { Flip(AiMode[95]); }},
      {"AiTarget", [] { Flip(AiTarget[0]); }},
      {"AlertFrames", [] { Flip(AlertFrames[95]); }},
      {"PointTimer", [] { Flip(PointTimer[3]); }},
      {"PostTimer", [] { Flip(PostTimer[95]); }},
      {"PostZ", [] { Flip(PostZ[95]); }},
      {"LastY", [] { Flip(LastY[95]); }},
      {"NoiseEvents", [] { Flip(NoiseEvents[99].source); }},
      {"TimedMessages", [] { Flip(TimedMessages[4].age); }},
      {"SkyIndex", [] { Flip(SkyIndex); }},
      {"NightTint", [] { Flip(NightTint); }},
  };
  // The digest is taken afresh for each entry, and the second flip restores the value before the
  // next entry starts, so changes never add up. The last check also shows that hashing left the
  // state alone and that equal state gives an equal digest.
  for (const Change& c : changes) {
    uint64_t before = GameStateHash();
    c.flip();
    // A failure here must not end the test, since a fatal assertion would return with the value
    // still flipped and leave the changed global to whatever runs later in this process.
    EXPECT_NE(GameStateHash(), before) << c.what << " is not in the digest";
    c.flip();
    EXPECT_EQ(GameStateHash(), before) << c.what;
  }
}

// Known answers fix the algorithm itself, which the tests above would not notice changing. For
// "a", the start value has its low byte 0x25 XORed with 0x61, giving 0x44, and is then multiplied
// by the 64-bit FNV prime, modulo 2^64. Multiplying before the XOR would give a different result.
TEST(StateHash, IsFnv1aOverTheBytes) {
  StateHasher h;
  EXPECT_EQ(h.value, 14695981039346656037ull);  // the empty input
  h.Bytes("a", 1);
  EXPECT_EQ(h.value, 0xaf63dc4c8601ec8cull);
}

}  // namespace
