// The briefing and result pages and the opening's letterbox and fades.
#include <cmath>
#include <cstdio>

#include "core/flow_state.h"
#include "core/game.h"
#include "combat/stats.h"
#include "data/mission_catalogue.h"
#include "render/hud.h"
#include "render/overlay.h"
#include "world/briefing.h"
#include "world/objectives.h"

namespace {

constexpr int AtlasSlot = 30;
constexpr int LogoSlot = 31;
const uint32_t White = ColourArgb(255, 255, 255, 255);

// The logo faintly over the whole screen under a dark panel.
void DrawPageBackground() {
  DrawTexturedRect(0, 0, 640, 480, 100, LogoSlot);
  DrawRect(10, 10, 630, 470, 0, 0, 0, 180);
}

// Heading alpha pulses once every 25 frames.
int PulseAlpha() { return 255 - 8 * (FrameCount % 25); }

void DrawBriefingPictures() {
  // StateCounter 1 selects two pictures, one above the other; any other value shows the first
  // alone, nearer mid-height. Both layouts use the same picture size.
  if (StateCounter == 1) {
    DrawTexturedRect(40, 130, 200, 280, 240, BriefingPicture1Slot);
    DrawTexturedRect(40, 300, 200, 450, 240, BriefingPicture2Slot);
  } else {
    DrawTexturedRect(40, 180, 200, 330, 240, BriefingPicture1Slot);
  }
}

}  // namespace

const char* CurrentMissionTitle() {
  // Tested first, so that CurrentMission does not index the standard catalogue while the add-on
  // list is shown.
  if (AddonListShown) return AddonTitle;
  // An index outside the catalogue gives an empty string, never null.
  if (CurrentMission < 0 || CurrentMission >= MissionCount) return "";
  return MissionCatalogue[CurrentMission].title;
}

void DrawBriefingScreen() {
  DrawPageBackground();
  // The heading's alpha falls from 255 to 63 over 25 frames, then jumps back.
  DrawTextCentred("BRIEFING", AtlasSlot, 0, 640, 30, 60, 40,
                  ColourArgb(PulseAlpha(), 240, 220, 20));
  DrawTextCentred(CurrentMissionTitle(), AtlasSlot, 0, 640, 90, 18, 24,
                  ColourArgb(255, 255, 100, 20));
  const char* prompt = "LEFT CLICK TO BEGIN";
  DrawText(prompt, AtlasSlot, 250, 430, 18, 24, ColourArgb(255, 250, 250, 250));
  // An echo that grows out of the prompt and fades every 30 frames.
  int k = FrameCount % 30;
  // The prompt has 19 glyphs, so widening each by 0.18 k adds 3.42 k in all; moving x left by half
  // of that, 1.71 k, keeps the echo centred on the prompt. The height likewise grows by k while y
  // rises by half. Alpha goes from 180 down to 6 at k = 29.
  DrawText(prompt, AtlasSlot, 250 - 1.71f * k, 430 - 0.5f * k, 18 + 0.18f * k,
           static_cast<float>(24 + k), ColourArgb(180 - 6 * k, 250, 250, 250));
  DrawFontText(BriefingText, 230, 180, White, 0);
  DrawBriefingPictures();
}

ResultFigures ComputeResultFigures() {
  // Zeroed at the start, so accuracy stays 0 when the test below fails.
  ResultFigures r{};
  // Each frame counts as 0.03 seconds: 3010 frames are 90.3 seconds, shown as 1 min 30 sec,
  // fractions cut off.
  float t = static_cast<float>(MissionFrames) * 0.030000001f;
  r.minutes = static_cast<int>(t / 60.0f);
  r.seconds = static_cast<int>(std::fmod(t, 60.0f));
  r.roundsFired = RoundsFired;
  // Three pellet hits count as one round, and the remainder is dropped: 10 bullet hits and 8
  // pellet hits give 12. With 40 rounds fired that is an accuracy of 30 percent.
  r.onTarget = BulletHits + PelletHits / 3;
  // No rounds fired cannot give a rate either (no division by zero).
  if (r.onTarget != 0 && RoundsFired > 0)
    r.accuracy = static_cast<float>(r.onTarget) / static_cast<float>(RoundsFired) * 100.0f;
  r.kills = Kills;
  // Head shots follow the same rule, so two pellet head shots alone add nothing.
  r.headShots = HeadShots + PelletHeadShots / 3;
  return r;
}

void DrawResultScreen() {
  DrawPageBackground();
  DrawTextCentred("RESULT", AtlasSlot, 0, 640, 50, 40, 40, ColourArgb(PulseAlpha(), 255, 20, 255));
  DrawTextCentred(CurrentMissionTitle(), AtlasSlot, 0, 640, 100, 18, 24,
                  ColourArgb(255, 100, 120, 255));
  // Any other result draws no verdict, but the figures still follow.
  if (MissionResult == 1)
    DrawTextCentred("mission successful", AtlasSlot, 0, 640, 150, 25, 30,
                    ColourArgb(255, 10, 255, 20));
  else if (MissionResult == 2)
    DrawTextCentred("mission failure", AtlasSlot, 0, 640, 150, 25, 30, ColourArgb(255, 255, 0, 0));

  ResultFigures r = ComputeResultFigures();
  // One buffer serves all five lines, so each must be drawn before the next is formatted.
  char line[96];
  std::snprintf(line, sizeof line, "Time  %dmin %2dsec", r.minutes, r.seconds);
  DrawTextCentred(line, AtlasSlot, 0, 640, 210, 20, 30, White);
  std::snprintf(line, sizeof line, "Rounds fired  %d", r.roundsFired);
  DrawTextCentred(line, AtlasSlot, 0, 640, 260, 20, 30, White);
  std::snprintf(line, sizeof line, "Rounds on target  %d", r.onTarget);
  DrawTextCentred(line, AtlasSlot, 0, 640, 310, 20, 30, White);
  std::snprintf(line, sizeof line, "Accuracy rate  %3.1f%%", static_cast<double>(r.accuracy));
  DrawTextCentred(line, AtlasSlot, 0, 640, 360, 20, 30, White);
  std::snprintf(line, sizeof line, "Kill  %d / HeadShot  %d", r.kills, r.headShots);
  DrawTextCentred(line, AtlasSlot, 0, 640, 410, 20, 30, White);
}

void DrawOpeningOverlay() {
  DrawRect(0, 0, 640, 40, 0, 0, 0, 255);
  DrawRect(0, 440, 640, 480, 0, 0, 0, 255);
  // In the opening StateCounter is the frame number that times the fades.
  int frame = StateCounter;
  // Fade-in: alpha 255 at frame 0, down to 3 at frame 63.
  if (frame < 64) DrawRect(0, 0, 640, 480, 0, 0, 0, 255 - 4 * frame);
  // Fade-out: the offset of 12 makes frame 372 give 768, which is 0 modulo 256, and alpha then
  // climbs by 2 a frame to 254 at frame 499. Changing the start frame means changing the offset
  // with it.
  if (frame >= 372 && frame < 500) DrawRect(0, 0, 640, 480, 0, 0, 0, (2 * (frame + 12)) % 256);
  // Solid black from here on, so the scene does not reappear once the fade has ended.
  if (frame >= 500) DrawRect(0, 0, 640, 480, 0, 0, 0, 255);
}
