// Characters are put together from four meshes each frame: upper body, the
// legs of the animation frame, the arms pose of the weapon, and the weapon.
#include "combat/human.h"
#include "core/game.h"
#include "core/input_state.h"
#include "render/device.h"
#include "render/meshes.h"
#include "render/scene3d.h"
#include "render/skins.h"
#include "world/population.h"
#include "world/vecmath.h"

namespace {

constexpr float HalfTurn = 3.141592f;
constexpr float ModelScale = 0.9f;
constexpr float ShoulderHeight = 1.6f;

// The skin of the character's type, when the mission loaded it; otherwise
// the texture bound before stays.
void BindSkin(const HumanType& t) {
  if (t.skin < 0 || t.skin >= SkinCount) return;
  uint8_t slot = SkinTextureMap[t.skin];
  if (slot == SkinNotLoaded || slot >= TextureSlotCount) return;
  GfxSetTexture(0, TextureSlots[slot]);
}

void DrawBody(const Human& p, const HumanType& t) {
  DrawMeshUntextured(p.x, p.y - 0.02f, p.z, p.tilt, p.yaw + HalfTurn, 0, ModelScale,
                     t.upperModel);
  int frame = p.animFrame >= 0 && p.animFrame < LegFrameCount ? p.animFrame : 0;
  DrawMeshUntextured(p.x, p.y, p.z, p.tilt, p.legYaw + HalfTurn, 0, ModelScale,
                     LegModelForFrame[frame]);
}

void DrawArmsAndWeapon(const Human& p) {
  int weapon = ValidWeapon(p.weapon[p.slot & 1]);
  const WeaponSpec& w = WeaponTable[weapon];
  float aim = p.pitch + p.kick;
  Vec3 shoulder = {0, ShoulderHeight, 0};
  RotateVec(shoulder, 0, p.tilt, p.yaw);
  DrawMeshUntextured(p.x + shoulder.x, p.y + shoulder.y, p.z + shoulder.z, aim + p.tilt,
                     p.yaw + HalfTurn, 0, ModelScale, w.armsModel);
  if (weapon == WeaponNone) return;
  // The grip follows the aim, then the shoulder height, then the body.
  Vec3 grip = {w.holdX * 0.01f, w.holdY * 0.01f, w.holdZ * 0.01f};
  RotateVec(grip, 0, aim, 0);
  grip.y += ShoulderHeight;
  RotateVec(grip, 0, p.tilt, p.yaw);
  DrawMesh(p.x + grip.x, p.y + grip.y, p.z + grip.z, aim + p.tilt, p.yaw + HalfTurn, 0,
           w.modelScale * 0.01f, w.texture, w.model);
}

}  // namespace

void DrawCharacters() {
  for (int i = 0; i < MaxHumans; i++) {
    const Human& p = Humans[i];
    if (p.state == HumanFree || !ValidHumanType(p.type)) continue;
    // In the first-person view the player's own body is never drawn, and its
    // arms and weapon only with ShowOwnArms.
    bool ownView = FirstPersonView == 1 && i == PlayerIndex;
    if (ownView && ShowOwnArms == 0) continue;
    if (!ownView) {
      const HumanType& t = HumanTypeTable[p.type];
      BindSkin(t);
      DrawBody(p, t);
    }
    DrawArmsAndWeapon(p);
  }
}
