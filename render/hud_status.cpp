// The in-mission HUD: status boxes, ammunition, weapon names, banners, the
// processing-speed notice, the hit flash and the mission fades.
#include <cstdio>

#include "core/config.h"
#include "core/game.h"
#include "core/input_state.h"
#include "combat/human.h"
#include "render/hud.h"
#include "render/overlay.h"
#include "world/briefing.h"
#include "world/objectives.h"
#include "world/points.h"

namespace {

constexpr int AtlasSlot = 30;
constexpr int ScopeSlot = 10;
const uint32_t White = ColourArgb(255, 255, 255, 255);

// The HUD frame strings: atlas cells of the two boxes.
const char* const LeftBoxRows[4] = {
    "\xB3\xB4\xB4\xB4\xB4\xB4\xB4\xB5",
    "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5",
    "\xB3\xB4\xB4\xB6\xB7\xB7\xB7\xB8\xB9",
    "\xC3\xC4\xC4\xC6\xC7\xC7\xC7\xC8\xC9",
};
// Cells are 32 high, so rows 375 and 407 join exactly, as do 425 and 457. The second pair starts
// 18 below row 407 and overlaps it by 14.
const float LeftBoxY[4] = {375, 407, 425, 457};
const char* const RightBoxRows[3] = {
    "\xB0\xB1\xB1\xB1\xB1\xB1\xB1\xB2",
    "\xC0\xC1\xC1\xC1\xC1\xC1\xC1\xC2",
    "\xD0\xD1\xD1\xD1\xD1\xD1\xD1\xD2",
};
const float RightBoxY[3] = {382, 414, 446};

bool HavePlayer() { return PlayerIndex >= 0 && PlayerIndex < MaxHumans; }

const char* CurrentWeaponName(const Human& p) {
  return WeaponNames[ValidWeapon(p.weapon[p.slot & 1])];
}

// The frame goes first so that the figures and words lie over it.
void DrawFullStatus(const Human& p, uint32_t status) {
  uint32_t frame = ColourArgb(150, 255, 255, 255);
  for (int i = 0; i < 4; i++) DrawText(LeftBoxRows[i], AtlasSlot, 15, LeftBoxY[i], 32, 32, frame);
  for (int i = 0; i < 3; i++)
    DrawText(RightBoxRows[i], AtlasSlot, 385, RightBoxY[i], 32, 32, frame);
  int slot = p.slot & 1;
  // Two numbers of up to 11 characters, two icons, a space and the end mark need 26 bytes at most.
  char ammo[32];
  // Two icon cells, each followed by a number: magazine, then spare rounds.
  std::snprintf(ammo, sizeof ammo, "\xBB%d \xBA%d", p.magazine[slot], p.spare[slot]);
  DrawText(ammo, AtlasSlot, 23, 385, 24, 24, White);
  DrawText("STATE", AtlasSlot, 23, 435, 18, 24, status);
  DrawTextCentred(StatusWordFor(p.hp), AtlasSlot, 120, 270, 435, 18, 24, status);
  DrawText(CurrentWeaponName(p), AtlasSlot, 394, 386, 16, 20, White);
}

// A one-pixel border round the screen carries the condition colour in place of the STATE word; the
// ammunition is not shown.
void DrawSlimStatus(const Human& p, StatusColour c) {
  uint32_t edge = ColourArgb(160, c.red, c.green, c.blue);
  DrawLine(0, 0, 639, 0, edge);
  DrawLine(0, 479, 639, 479, edge);
  DrawLine(0, 0, 0, 479, edge);
  DrawLine(639, 0, 639, 479, edge);
  DrawRect(8, 448, 228, 474, 10, 10, 10, 60);
  DrawText(CurrentWeaponName(p), AtlasSlot, 10, 450, 18, 22, White);
}

}  // namespace

// Runs from green at 100 through yellow near 50 to red at 0, by raising red first and then
// lowering green. For example, 75 gives {127, 255, 0} and 30 gives {255, 152, 0}.
StatusColour StatusColourFor(int hp) {
  // The factor is the single-precision 5.1; the product is kept wide before
  // it is truncated, so 20 x 5.1 gives 101.
  const double step = static_cast<double>(5.1f);
  if (hp >= 100) return {0, 255, 0};
  if (hp >= 50) return {static_cast<int>((100 - hp) * step), 255, 0};
  if (hp >= 1) return {255, static_cast<int>(hp * step), 0};
  return {255, 0, 0};
}

// These limits are not those of the colour: at 80 the word is still "FINE" while red has already
// risen to 101.
const char* StatusWordFor(int hp) {
  if (hp >= 80) return "FINE";
  if (hp >= 40) return "CAUTION";
  if (hp >= 1) return "DANGER";
  return "DEAD";
}

// The fraction is dropped: 29 frames a second gives 85.
int ProcessingSpeedPercent(int framesPerSecond) {
  return static_cast<int>(static_cast<float>(framesPerSecond) * 2.9411764f);
}

// A HudMode other than 0 or 1 shows no panel.
void DrawStatusPanel() {
  if (!HavePlayer()) return;
  const Human& p = Humans[PlayerIndex];
  StatusColour c = StatusColourFor(p.hp);
  if (HudMode == 0)
    DrawFullStatus(p, ColourArgb(255, c.red, c.green, c.blue));
  else if (HudMode == 1)
    DrawSlimStatus(p, c);
}

void DrawActionBanner() {
  if (!HavePlayer()) return;
  const Human& p = Humans[PlayerIndex];
  const char* text = p.state == HumanReloading ? "RELOADING"
                     : p.state == HumanChanging ? "CHANGING"
                                                : nullptr;
  if (!text) return;
  // Centring over 646 instead of 640 moves the shadow 3 pixels right, and it lies 3 lower. It must
  // be drawn before the white text.
  DrawTextCentred(text, AtlasSlot, 0, 646, 303, 32, 32, ColourArgb(120, 0, 0, 0));
  DrawTextCentred(text, AtlasSlot, 0, 640, 300, 32, 32, White);
}

void DrawProcessingSpeed() {
  // At 30 frames a second or more the notice stays away, so the figure shown never exceeds 85.
  if (FramesPerSecond >= 30) return;
  char text[48];
  std::snprintf(text, sizeof text, "PROCESSING SPEED %d%%", ProcessingSpeedPercent(FramesPerSecond));
  DrawTextRight(text, AtlasSlot, 635, 5, 14, 18, ColourArgb(200, 255, 0, 255));
}

// The order is the layering: tint and scope picture lie under the panels, while the hit flash and
// the fades cover everything. DrawWeaponPictures changes the vertex format and restores it for the
// pieces that follow.
void DrawMissionHud() {
  if (NightTint) DrawRect(0, 0, 640, 480, 0, 0, 20, 60);
  if (ScopeOn && FirstPersonView) DrawTexturedRect(0, 0, 640, 480, 255, ScopeSlot);
  DrawWallBlackout();
  DrawStatusPanel();
  DrawActionBanner();
  DrawProcessingSpeed();
  DrawAimingMarks();
  if (HudMode == 0) DrawWeaponPictures();
  DrawMissionMessage();
  if (HavePlayer()) {
    // Each hit flashes red for the one frame in which it is registered.
    Human& p = Humans[PlayerIndex];
    // Drawing the flash also clears the mark, so this function changes game state. A player
    // without hp gets no flash and keeps the mark.
    if (p.hitFrom != NoHitFrom && p.hp > 0) {
      DrawRect(0, 0, 640, 480, 255, 0, 0, 200);
      p.hitFrom = NoHitFrom;
    }
  }
  // Fades in from black: counter 0 is opaque, 254 has alpha 1, and from 255 nothing is drawn.
  if (StateCounter < 255) DrawRect(0, 0, 640, 480, 0, 0, 0, 255 - StateCounter);
  // With either result the black deepens with the counter, 100 giving alpha 100.
  if (MissionResult == 1 || MissionResult == 2)
    DrawRect(0, 0, 640, 480, 0, 0, 0, StateCounter % 256);
}
