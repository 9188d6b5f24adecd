#include "app/pad_control.h"

#include <cmath>

#include "core/config.h"
#include "core/game.h"
#include "core/settings_ini.h"
#include "data/key_table.h"

namespace {

// On the screens the left stick at full tilt moves the cursor this many
// pixels a frame: across the list in about a second.
constexpr float ScreenCursorSpeed = 12.0f;
// A stick's direction counts while within 67.5 degrees of it (sin 22.5),
// so a diagonal holds two keys and a near-straight push one.
constexpr float DirectionShare = 0.38f;
constexpr float WalkBelow = 0.5f;

float RestX = 0, RestY = 0;  // part-pixels not yet moved

void Hold(int vk) {
  if (vk > 0 && vk < 256) KeyNow[vk] |= 0x80;
}
void HoldBinding(uint8_t binding) { Hold(BoundKey(binding)); }

struct Stick {
  float x, y;  // -1..1, y up positive
  float tilt;  // 0 inside the dead zone, else 0..1 of the travel beyond it
};

Stick ReadStick(const OsPad& pad, int axisX, int axisY) {
  Stick s{pad.axis[axisX] / 32767.0f, -(pad.axis[axisY] / 32767.0f), 0.0f};
  if (s.x < -1) s.x = -1;
  if (s.y < -1) s.y = -1;
  const float m = std::sqrt(s.x * s.x + s.y * s.y);
  const float dead = IniSettings.padDeadZone / 100.0f;
  if (m <= dead || m <= 0.0f) {
    s.x = s.y = 0.0f;
    return s;
  }
  s.x /= m;
  s.y /= m;
  s.tilt = (m > 1.0f ? 1.0f - dead : m - dead) / (1.0f - dead);
  return s;
}

// Squared, so small pushes aim finely and a full push still turns fast.
void MoveCursorBy(float dx, float dy) {
  RestX += dx;
  RestY += dy;
  const int mx = static_cast<int>(RestX), my = static_cast<int>(RestY);
  if (mx == 0 && my == 0) return;
  RestX -= static_cast<float>(mx);
  RestY -= static_cast<float>(my);
  int x = 0, y = 0;
  OsGetCursorPos(&x, &y);
  x += mx;
  y += my;
  x = x < 0 ? 0 : x > 639 ? 639 : x;
  y = y < 0 ? 0 : y > 479 ? 479 : y;
  OsSetCursorPos(x, y);
}

void MoveWithStick(const Stick& s) {
  const ConfigRecord& k = ConfigData;
  if (s.tilt <= 0.0f) return;
  const bool forward = s.y > DirectionShare, back = s.y < -DirectionShare;
  const bool left = s.x < -DirectionShare, right = s.x > DirectionShare;
  // Walking is slow, silent and forward only: a small push forward walks.
  if (s.tilt < WalkBelow && forward) {
    HoldBinding(k.KeyWalk);
    return;
  }
  if (forward) HoldBinding(k.KeyForward);
  if (back) HoldBinding(k.KeyBackward);
  if (left) HoldBinding(k.KeyStrafeLeft);
  if (right) HoldBinding(k.KeyStrafeRight);
}

void LookWithStick(const Stick& s) {
  if (s.tilt <= 0.0f) return;
  const float speed = s.tilt * s.tilt * static_cast<float>(IniSettings.padLook);
  // The cursor's distance from the centre is the turn; up the screen looks up.
  float dy = -s.y * speed;
  // The pad has its own switch: undo the mouse's inversion, then apply it.
  if (ConfigData.InvertMouse != 0) dy = -dy;
  if (IniSettings.padInvertLook != 0) dy = -dy;
  MoveCursorBy(s.x * speed, dy);
}

bool Down(const OsPad& pad, OsPadButton b) { return (pad.button[b] & 0x80) != 0; }

}  // namespace

void ResetPadMotion() { RestX = RestY = 0; }

void MergePad(const OsPad& pad, bool inPlay) {
  if (!pad.connected) return;
  if (Down(pad, OS_PAD_START)) Hold(VK_ESCAPE);
  if (!inPlay) {
    const Stick s = ReadStick(pad, OS_PAD_LEFTX, OS_PAD_LEFTY);
    const float speed = s.tilt * s.tilt * ScreenCursorSpeed;
    MoveCursorBy(s.x * speed, -s.y * speed);
    if (Down(pad, OS_PAD_A)) Hold(VK_LBUTTON);
    return;
  }
  const ConfigRecord& k = ConfigData;
  MoveWithStick(ReadStick(pad, OS_PAD_LEFTX, OS_PAD_LEFTY));
  LookWithStick(ReadStick(pad, OS_PAD_RIGHTX, OS_PAD_RIGHTY));
  if (pad.trigger[1] & 0x80) HoldBinding(k.KeyFire);
  if (pad.trigger[0] & 0x80) HoldBinding(k.KeyScope);
  struct ButtonKey {
    OsPadButton button;
    uint8_t binding;
  };
  const ButtonKey bound[] = {
      {OS_PAD_A, k.KeyJump},
      {OS_PAD_X, k.KeyReload},
      {OS_PAD_Y, k.KeyChangeWeapon},
      {OS_PAD_B, k.KeyFireMode},
      {OS_PAD_LEFTSHOULDER, k.KeyFirstWeapon},
      {OS_PAD_RIGHTSHOULDER, k.KeySecondWeapon},
      {OS_PAD_DPDOWN, k.KeyDrop},
  };
  for (const ButtonKey& b : bound)
    if (Down(pad, b.button)) HoldBinding(b.binding);
  if (Down(pad, OS_PAD_DPUP)) Hold(VK_F2);   // HUD detail
  if (Down(pad, OS_PAD_BACK)) Hold(VK_F1);   // first / third person
}
