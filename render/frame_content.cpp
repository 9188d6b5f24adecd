// What a frame draws between the view and Present: the 3-D pass where the
// state has one, the state's 2-D overlay, then the timed messages and the
// brightness overlay every state ends with.
#include "core/config.h"
#include "core/game.h"
#include "render/device.h"
#include "render/hud.h"
#include "render/overlay.h"
#include "render/scene3d.h"

namespace {

void BeginOverlay() {
  GfxSetFog(false);
  GfxSetVertexFormat(GFX_VERTEX_SCREEN);
}

}  // namespace

void DrawFrameContent() {
  switch (GameState) {
    case Opening:
      DrawScene3D();
      BeginOverlay();
      DrawOpeningOverlay();
      break;
    case MissionSelect:
      DrawScene3D();
      BeginOverlay();
      DrawMissionSelectScreen();
      break;
    case Briefing:
      BeginOverlay();
      DrawBriefingScreen();
      break;
    case Mission:
      DrawScene3D();
      BeginOverlay();
      DrawMissionHud();
      break;
    case Result:
      BeginOverlay();
      DrawResultScreen();
      break;
    default:
      BeginOverlay();
      break;
  }
  DrawTimedMessages();
  // The brightness setting lightens every screen; 0 draws nothing in a mission.
  // The alpha is the 8-bit product, so settings above 51 wrap round.
  if (GameState != Mission || ConfigData.Brightness != 0)
    DrawRect(0, 0, 640, 480, 255, 255, 255, (ConfigData.Brightness * 5) % 256);
}
