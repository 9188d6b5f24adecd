// The 2-D overlay of each screen: the mission list, the briefing and result
// pages, the opening's bars and fades, and the in-mission HUD.  Each expects
// fog off and the screen vertex format selected.
#pragma once
#include <cstdint>

void DrawMissionSelectScreen();
void DrawBriefingScreen();
void DrawResultScreen();
void DrawOpeningOverlay();
void DrawMissionHud();

// The title of the mission the briefing and result pages are about: the
// add-on's own title, or the catalogue row's.
const char* CurrentMissionTitle();

// The player's condition as the HUD shows it.
struct StatusColour {
  int red, green, blue;
};
StatusColour StatusColourFor(int hp);
const char* StatusWordFor(int hp);  // "FINE", "CAUTION", "DANGER", "DEAD"

// The result page's figures from the player's statistics.
struct ResultFigures {
  int minutes, seconds;
  int roundsFired;
  int onTarget;
  float accuracy;  // per cent
  int kills, headShots;
};
ResultFigures ComputeResultFigures();

// The processing-speed figure for a frame rate (34 frames a second is 100).
int ProcessingSpeedPercent(int framesPerSecond);

// Pieces of the mission HUD, in the order it draws them.
void DrawWallBlackout();   // the eye pressed against a wall sees black
void DrawStatusPanel();    // by HudMode
void DrawActionBanner();   // "RELOADING" / "CHANGING"
void DrawProcessingSpeed();
void DrawAimingMarks();    // crosshair or scope lines, first-person view only
void DrawWeaponPictures(); // the two carried weapons, HudMode 0 only
void DrawMissionMessage(); // the current line with its shadow, dimmed while fading
