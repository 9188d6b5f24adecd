// The mission message line over the HUD, with its shadow.
#include "render/hud.h"
#include "render/overlay.h"
#include "world/points.h"

// An index outside the message lines means there is nothing to show. The shadow goes first, one
// pixel right and down, so that the text covers it.
void DrawMissionMessage() {
  if (MissionMessageLine < 0 || MissionMessageLine >= MessageLineCount) return;
  bool fading = MissionMessageTimer < 4 || MissionMessageTimer > 162;
  int shadowAlpha = fading ? 100 : 200;
  int textAlpha = fading ? 130 : 255;
  const char* text = MissionMessage[MissionMessageLine];
  DrawFontTextCentred(text, 1, 641, 341, ColourArgb(shadowAlpha, 0, 0, 0), 0);
  DrawFontTextCentred(text, 0, 640, 340, ColourArgb(textAlpha, 255, 255, 255), 0);
}
