#include "tools/sim/survey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/ai.h"
#include "ai/ai_tables.h"
#include "app/briefing_load.h"
#include "app/flow.h"
#include "app/frame.h"
#include "app/input.h"
#include "app/mission_load.h"
#include "app/startup.h"
#include "app/window.h"
#include "combat/human.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "data/mission_catalogue.h"
#include "platform/gfx.h"
#include "platform/gfx_recording.h"
#include "platform/os.h"
#include "tools/sim/sim_run.h"
#include "world/addons.h"
#include "world/briefing.h"
#include "world/collision.h"
#include "world/mission.h"
#include "world/objectives.h"

namespace {

// Wider than any cone the AI searches in (65 degrees when alerted) and
// farther than any range it fights at (62), so "sees" errs toward caution.
constexpr float SightYaw = 1.1344638f;
constexpr float SightRange = 62.0f;

struct RunResult {
  int contactFrame = -1;  // first frame an enemy fights the player or the player is hurt
  int seers = 0;          // enemies that saw the start within the sight frames
  uint64_t seerMask[2] = {0, 0};
  int seenAt[MaxHumans];  // frame of the first sight, per character
  bool survived = false;
  int enemies = 0;
  float nearest = 1e9f;   // nearest enemy to the start at the first frame
};

bool Alive(const Human& h) { return h.state != HumanFree && h.state != HumanDead; }

bool Enemy(int i) {
  return i != PlayerIndex && Alive(Humans[i]) && Humans[i].team != Humans[PlayerIndex].team;
}

bool SeesPoint(const Human& h, float x, float y, float z) {
  float dx = x - h.x, dy = y - h.y, dz = z - h.z;
  if (std::sqrt(dx * dx + dy * dy + dz * dz) >= SightRange) return false;
  if (std::fabs(YawError(h, x, z)) >= SightYaw) return false;
  return SegmentBlocked(Vec3{h.x, h.y + 1.9f, h.z}, Vec3{x, y + 1.9f, z}) == 0;
}

}  // namespace

bool LoadBriefedRow(int row, uint32_t seed) {
  SeedRandom(seed);
  CurrentMission = row;
  AddonListShown = 0;
  LoadBriefing();
  if (Running) LoadMission(0);
  return Running && PlayerIndex >= 0 && PlayerIndex < MaxHumans;
}

namespace {

RunResult RunOnce(int row, uint32_t seed, const SurveyOptions& o) {
  RunResult r;
  if (!LoadBriefedRow(row, seed)) return r;
  const Human start = Humans[PlayerIndex];
  const int startHp = start.hp;
  bool saw[MaxHumans] = {};
  for (int i = 0; i < MaxHumans; i++) {
    if (!Enemy(i)) continue;
    r.enemies++;
    float dx = Humans[i].x - start.x, dz = Humans[i].z - start.z;
    r.nearest = std::min(r.nearest, std::sqrt(dx * dx + dz * dz));
  }
  for (int f = 0; f < o.frames && Running; f++) {
    RunFrame();
    GfxRecordingClear();
    if (GameState != Mission && GameState != Result) break;
    const Human& p = Humans[PlayerIndex];
    for (int i = 0; i < MaxHumans; i++) {
      if (!Enemy(i)) continue;
      if (r.contactFrame < 0 && (AiMode[i] == AiCloseCombat || AiMode[i] == AiRangedCombat) &&
          AiTarget[i] == PlayerIndex)
        r.contactFrame = f;
      if (f < o.sightFrames && !saw[i] && SeesPoint(Humans[i], start.x, start.y, start.z)) {
        saw[i] = true;
        r.seers++;
        r.seerMask[i / 64] |= uint64_t{1} << (i % 64);
        r.seenAt[i] = f;
      }
    }
    if (r.contactFrame < 0 && p.hp < startHp) r.contactFrame = f;
  }
  const Human& p = Humans[PlayerIndex];
  r.survived = Alive(p) && p.state != HumanDying && MissionResult != 2;
  return r;
}

}  // namespace

int SetUpSurveyGame() {
  UseHeadlessGame(false);
  if (!ReadConfig("config.dat")) return 0;
  ConfigData.SoundOn = 0;
  // Drawing never changes play; two frames in three are drawn, as on a slow
  // machine, so the many runs of a survey cost less.
  ConfigData.FrameSkip = 1;
  // As selkhar-sim sets up for a mission: the start-up's window and display.
  if (!CreateGameWindow() || !StartDisplay()) return 0;
  ResetScreenState();
  return 1;
}

int RunSurvey(const SurveyOptions& o) {
  if (!SetUpSurveyGame()) {
    std::fprintf(stderr, "selkhar-sim: the game could not be set up\n");
    return 2;
  }
  std::printf("# standing still for %.1f s on seeds 1-%d; contact = an enemy fights the player\n",
              o.frames * 0.03, o.seeds);
  std::printf("# row name                 enemies nearest  contact(min/median s)  seers  survived\n");
  int failedRows = 0, failedRuns = 0, runs = 0;
  for (int row = o.firstRow; row <= o.lastRow; row++) {
    int contacts[256], nContacts = 0, survived = 0, seers = 0, enemies = 0;
    uint64_t seerMask[2] = {0, 0};
    float nearest = 0;
    for (int s = 1; s <= o.seeds; s++) {
      RunResult r = RunOnce(row, static_cast<uint32_t>(s), o);
      if (!Running) {
        std::fprintf(stderr, "selkhar-sim: row %d stopped the game: %s\n", row,
                     OsHeadlessMessageBoxCount() ? OsHeadlessMessageBoxText(0) : "");
        return 2;
      }
      runs++;
      if (r.contactFrame >= 0 && nContacts < 256) contacts[nContacts++] = r.contactFrame;
      if (r.survived) survived++; else failedRuns++;
      seers = std::max(seers, r.seers);
      seerMask[0] |= r.seerMask[0];
      seerMask[1] |= r.seerMask[1];
      enemies = r.enemies;
      nearest = r.nearest;
    }
    std::sort(contacts, contacts + nContacts);
    // Runs without contact count as never: the median is "none" when most had none.
    char contact[64];
    const int mid = o.seeds / 2;
    if (nContacts == 0)
      std::snprintf(contact, sizeof contact, "none");
    else if (mid < nContacts)
      std::snprintf(contact, sizeof contact, "%.1f/%.1f", contacts[0] * 0.03, contacts[mid] * 0.03);
    else
      std::snprintf(contact, sizeof contact, "%.1f/none", contacts[0] * 0.03);
    bool ok = survived == o.seeds && seers == 0;
    if (!ok) failedRows++;
    std::printf("%3d %-22s %4d %7.1f  %-22s %5d  %3d/%d%s", row, MissionCatalogue[row].listName,
                enemies, nearest, contact, seers, survived, o.seeds, ok ? "" : "  FAIL");
    // Which characters (by number) saw the start on some seed.
    for (int i = 0; i < MaxHumans; i++)
      if (seerMask[i / 64] >> (i % 64) & 1) std::printf(" %d", i);
    std::printf("\n");
    std::fflush(stdout);
  }
  std::printf("# %d of %d rows fail; %d of %d runs end with the player dead or the mission failed\n",
              failedRows, o.lastRow - o.firstRow + 1, failedRuns, runs);
  ShutDown();
  return failedRows ? 1 : 0;
}
