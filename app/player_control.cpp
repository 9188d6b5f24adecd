// The player's controls in a mission: the configured keys become the
// player's ControlWord, the mouse turns through the virtual cursor, and the
// fixed keys switch the view, the HUD, restart the mission and drive the
// developer shortcuts.
#include "app/input.h"
#include "app/mission_load.h"
#include "combat/control_word.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "core/config.h"
#include "core/game.h"
#include "data/key_table.h"
#include "platform/os.h"
#include "world/mission.h"

namespace {

constexpr int ScreenCentreX = 320, ScreenCentreY = 240;
constexpr int MouseTurnLimit = 127;

bool HavePlayer() { return PlayerIndex >= 0 && PlayerIndex < MaxHumans; }

bool BindingHeld(uint8_t binding) {
  const int vk = BoundKey(binding);
  return vk != 0 && KeyHeld(vk);
}
bool BindingPressed(uint8_t binding) {
  const int vk = BoundKey(binding);
  return vk != 0 && KeyPressed(vk);
}

const WeaponSpec& CurrentWeapon(const Human& p) {
  return WeaponTable[ValidWeapon(p.weapon[p.slot & 1])];
}

uint16_t ControlFromKeys(const Human& p) {
  const ConfigRecord& k = ConfigData;
  struct HeldBinding {
    uint8_t binding;
    uint16_t bit;
  };
  const HeldBinding held[] = {
      {k.KeyLookUp, ControlLookUp},         {k.KeyLookDown, ControlLookDown},
      {k.KeyTurnLeft, ControlTurnLeft},     {k.KeyTurnRight, ControlTurnRight},
      {k.KeyForward, ControlForward},       {k.KeyBackward, ControlBackward},
      {k.KeyStrafeLeft, ControlStrafeLeft}, {k.KeyStrafeRight, ControlStrafeRight},
      {k.KeyWalk, ControlWalk},
  };
  const HeldBinding pressed[] = {
      {k.KeyJump, ControlJump},
      {k.KeyReload, ControlReload},
      {k.KeyDrop, ControlDrop},
      {k.KeyChangeWeapon, ControlChangeWeapon},
      {k.KeyFireMode, ControlFireMode},
  };
  uint16_t c = 0;
  for (const HeldBinding& b : held)
    if (BindingHeld(b.binding)) c |= b.bit;
  for (const HeldBinding& b : pressed)
    if (BindingPressed(b.binding)) c |= b.bit;
  // A semi-automatic weapon fires once per press, and so does a zombie's blow.
  const bool onePerPress = CurrentWeapon(p).semiAuto == 1 || HumanKindOf(p) == KindZombie;
  if (onePerPress ? BindingPressed(k.KeyFire) : BindingHeld(k.KeyFire)) c |= ControlFire;
  // The first and second weapon keys only ever change to the other slot.
  if (BindingPressed(k.KeyFirstWeapon) && p.slot == 1) c |= ControlChangeWeapon;
  if (BindingPressed(k.KeySecondWeapon) && p.slot == 0) c |= ControlChangeWeapon;
  return c;
}

// Hold the first key, then use the second.
void DeveloperKeys() {
  if (HavePlayer()) {
    Human& p = Humans[PlayerIndex];
    if (KeyHeld(VK_F5) && KeyHeld(VK_RETURN)) {  // float up
      p.y += 0.4f;
      p.vy = 0.0f;
    }
    if (KeyHeld(VK_F6) && KeyPressed(VK_RETURN)) {  // one more magazine
      const int s = p.slot & 1;
      p.spare[s] = static_cast<uint8_t>(p.spare[s] + (CurrentWeapon(p).magazineSize & 0xFF));
    }
    if (KeyHeld(VK_F7)) {  // try every weapon; ammunition stays as it is
      const int s = p.slot & 1;
      int w = ValidWeapon(p.weapon[s]);
      if (KeyPressed(VK_LEFT)) w = w + 1 == WeaponCount ? 0 : w + 1;
      if (KeyPressed(VK_RIGHT)) w = w == 0 ? WeaponCount - 1 : w - 1;
      p.weapon[s] = static_cast<int8_t>(w);
    }
  }
  if (KeyHeld(VK_F8)) {  // take over another character, whatever its state
    if (KeyPressed(VK_LEFT)) PlayerIndex = PlayerIndex + 1 >= MaxHumans ? 0 : PlayerIndex + 1;
    if (KeyPressed(VK_RIGHT)) PlayerIndex = PlayerIndex <= 0 ? MaxHumans - 1 : PlayerIndex - 1;
  }
  if (KeyPressed(VK_HOME)) ShowOwnArms = 1 - ShowOwnArms;
}

int Limited(int turn) {
  if (turn > MouseTurnLimit) return MouseTurnLimit;
  if (turn < -MouseTurnLimit) return -MouseTurnLimit;
  return turn;
}

}  // namespace

void ControlPlayer() {
  if (HavePlayer()) {
    Human& p = Humans[PlayerIndex];
    p.control = ControlFromKeys(p);
  }
  if (BindingPressed(ConfigData.KeyScope)) ScopeOn = 1 - ScopeOn;
  if (KeyPressed(VK_F1)) FirstPersonView = 1 - FirstPersonView;
  if (KeyPressed(VK_F2)) HudMode = HudMode >= 2 ? 0 : HudMode + 1;
  // This frame's bits went to the old record; the new mission starts clean.
  if (KeyPressed(VK_F12)) LoadMission(0);
  DeveloperKeys();

  // The cursor is pinned to the centre: its distance this frame is the turn.
  int x = ScreenCentreX, y = ScreenCentreY;
  OsGetCursorPos(&x, &y);
  MouseTurnX = static_cast<int8_t>(Limited(ScreenCentreX - x));
  MouseTurnY = static_cast<int8_t>(
      Limited(ConfigData.InvertMouse != 0 ? y - ScreenCentreY : ScreenCentreY - y));
  OsSetCursorPos(ScreenCentreX, ScreenCentreY);
}
