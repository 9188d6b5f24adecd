// What a frame draws between the view and Present.  For now only the tail
// every state shares: the timed messages and the brightness overlay; the
// 3-D pass and each state's own overlay come in front of it.
#include "app/config.h"
#include "app/game.h"
#include "render/device.h"
#include "render/overlay.h"

void DrawFrameContent() {
  GfxSetFog(false);
  GfxSetVertexFormat(GFX_VERTEX_SCREEN);
  DrawTimedMessages();
  if (GameState != Mission || ConfigData.Brightness != 0)
    DrawRect(0, 0, 640, 480, 255, 255, 255, (ConfigData.Brightness * 5) % 256);
}
