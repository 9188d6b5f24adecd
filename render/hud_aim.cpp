// The mission HUD's view pieces: the wall blackout, the crosshair styles and
// scope lines, and the two carried weapons drawn as turning pictures.
#include <cmath>

#include "core/config.h"
#include "core/game.h"
#include "core/input_state.h"
#include "combat/human.h"
#include "platform/maths.h"
#include "render/hud.h"
#include "render/meshes.h"
#include "render/overlay.h"
#include "world/collision.h"

namespace {

constexpr int AtlasSlot = 30;
constexpr float ProbeTurn = 0.43633222f;  // 25 degrees off the view direction
constexpr float ProbeReach = 0.12f;

const uint32_t Black = ColourArgb(255, 0, 0, 0);
const uint32_t Red = ColourArgb(255, 255, 0, 0);

bool HavePlayer() { return PlayerIndex >= 0 && PlayerIndex < MaxHumans; }

// Turns the angles into a unit direction, yaw 0 and pitch 0 being +z, and tests the point
// ProbeReach along it from the eye. A larger pitch moves the point up.
bool ProbeInWall(float yaw, float pitch) {
  float x = std::sin(yaw) * std::cos(pitch) * ProbeReach + Camera.x;
  float y = std::sin(pitch) * ProbeReach + Camera.y;
  float z = std::cos(yaw) * std::cos(pitch) * ProbeReach + Camera.z;
  return PointInBlocks(x, y, z) != 0;
}

// Full lines cross the whole screen; otherwise four arms of 46 pixels leave a gap at the centre.
// The rectangles add a faint band, three pixels wide, along the lines.
void DrawScopeCross(bool full) {
  if (full) {
    DrawLine(0, 240, 640, 240, Black);
    DrawLine(320, 0, 320, 480, Black);
    DrawRect(0, 239, 640, 242, 0, 0, 0, 60);
    DrawRect(319, 0, 322, 480, 0, 0, 0, 60);
    return;
  }
  DrawLine(316, 240, 270, 240, Black);
  DrawLine(320, 236, 320, 190, Black);
  DrawLine(324, 240, 370, 240, Black);
  DrawLine(320, 244, 320, 290, Black);
  DrawRect(270, 239, 370, 242, 0, 0, 0, 60);
  DrawRect(319, 190, 322, 290, 0, 0, 0, 60);
}

// g: how far the aim has spread beyond the weapon's tightest.
void DrawCrosshair(int g) {
  // Styles other than 0 and 1 draw no crosshair.
  if (ConfigData.CrosshairStyle == 0) {
    uint32_t marks = ColourArgb(80, 255, 255, 255);
    DrawText("\xBD", AtlasSlot, static_cast<float>(305 - g), 225, 32, 32, marks);
    DrawText("\xBE", AtlasSlot, static_cast<float>(304 + g), 225, 32, 32, marks);
    DrawLine(317, 240, 306, 240, Red);
    DrawLine(320, 237, 320, 226, Red);
    DrawLine(323, 240, 334, 240, Red);
    DrawLine(320, 243, 320, 254, Red);
  } else if (ConfigData.CrosshairStyle == 1) {
    DrawLine(316, 244, 325, 244, Red);
    DrawLine(320, 240, 320, 244, ColourArgb(140, 255, 0, 0));
    // The side bars fade as the spread grows: g = 36 gives alpha 3, and from 37 on they are left
    // out because the alpha would be negative.
    if (7 * g < 255) {
      // A spread below the weapon's tightest cannot brighten past opaque.
      int alpha = 255 - 7 * g > 255 ? 255 : 255 - 7 * g;
      uint32_t side = ColourArgb(alpha, 255, 0, 0);
      // The bars also lengthen, by whole pixels: g = 5 puts them at x 311 and 329, from y 234 to
      // 246.
      float top = static_cast<float>(236 - g / 2), bottom = static_cast<float>(244 + g / 2);
      DrawLine(static_cast<float>(316 - g), top, static_cast<float>(316 - g), bottom, side);
      DrawLine(static_cast<float>(324 + g), top, static_cast<float>(324 + g), bottom, side);
    }
    uint32_t feet = ColourArgb(180, 255, 0, 0);
    DrawLine(335, 255, 340, 260, feet);
    DrawLine(305, 255, 300, 260, feet);
  }
}

}  // namespace

// Each probe that lands in a block blacks out its own side of the screen. Opposite sides overlap
// around the centre, so two hits leave no slit between them.
void DrawWallBlackout() {
  if (!HavePlayer() || Humans[PlayerIndex].state == HumanDead) return;
  float yaw = Camera.yaw, pitch = Camera.pitch;
  if (ProbeInWall(yaw, pitch + ProbeTurn)) DrawRect(0, 0, 640, 250, 0, 0, 0, 255);
  if (ProbeInWall(yaw, pitch - ProbeTurn)) DrawRect(0, 230, 640, 480, 0, 0, 0, 255);
  if (ProbeInWall(yaw - ProbeTurn, pitch)) DrawRect(0, 0, 335, 480, 0, 0, 0, 255);
  if (ProbeInWall(yaw + ProbeTurn, pitch)) DrawRect(305, 0, 640, 480, 0, 0, 0, 255);
}

void DrawAimingMarks() {
  if (!FirstPersonView || !HavePlayer()) return;
  const Human& p = Humans[PlayerIndex];
  const WeaponSpec& w = WeaponTable[ValidWeapon(p.weapon[p.slot & 1])];
  if (w.scope == 2) {
    if (ScopeOn) DrawScopeCross(true);  // a sniper weapon has no mark until raised
  } else if (w.scope == 1 && ScopeOn) {
    DrawScopeCross(false);
  } else if (w.magazineSize > 0) {
    // A scope 1 weapon with its scope down also gets here. The difference can be negative, which
    // DrawCrosshair allows for.
    DrawCrosshair(p.moveSpread + p.spread - w.spreadMin);
  }
}

// Replaces the view and projection and does not put them back, so 3-D drawing after this must set
// its own.
void DrawWeaponPictures() {
  if (!HavePlayer()) return;
  const Human& p = Humans[PlayerIndex];
  int slot = p.slot & 1;
  GfxSetVertexFormat(GFX_VERTEX_MESH);
  // The scene's depths would otherwise hide the pictures.
  GfxClear(GFX_CLEAR_ZBUFFER, 0, 1.0f);
  // Must be set before DrawMesh, which culls and picks detail by the current view and projection.
  GfxSetTransform(GFX_VIEW, MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
  GfxSetTransform(GFX_PROJECTION, MatrixPerspectiveFovLH(1.0472f, 1.3333334f, 0.1f, 10.0f));
  int other = ValidWeapon(p.weapon[1 - slot]);
  if (other != WeaponNone) {
    const WeaponSpec& w = WeaponTable[other];
    DrawMesh(1.5f, -1.3f, 2.5f, 0, 1.5707964f, 0, w.modelScale * 0.005f, w.texture, w.model);
  }
  // Cleared again so that the current weapon covers the other one wherever they overlap.
  GfxClear(GFX_CLEAR_ZBUFFER, 0, 1.0f);
  int current = ValidWeapon(p.weapon[slot]);
  if (current != WeaponNone) {
    const WeaponSpec& w = WeaponTable[current];
    // One turn every 180 frames.
    float yaw = static_cast<float>(FrameCount % 180) * 0.034906585f;
    // Twice the scale factor of the other weapon, which stands still. The yaw gains 2 degrees a
    // frame, so FrameCount 45 shows a quarter turn.
    DrawMesh(1.1f, -1.2f, 2.5f, 0, yaw, 0, w.modelScale * 0.01f, w.texture, w.model);
  }
  // The 2-D pieces drawn after this need the screen format again.
  GfxSetVertexFormat(GFX_VERTEX_SCREEN);
}
