// Input between frames.  Events arrive any time; the game looks once a
// frame.  A key that went down since the last look reads as down for that
// look even when it is already up again, so a tap shorter than a frame is
// still one press, and a key held across looks reads as held throughout.
#include <strings.h>

#include <cstring>

#include "platform/os_backend.h"

namespace {

struct Latch {
  bool down;     // as the last event left it
  bool pressed;  // went down since the last look
};

Latch Keys[256];
bool PadConnected = false;
int16_t PadAxis[OS_PAD_AXES];
Latch PadButtons[OS_PAD_BUTTONS];
Latch PadTriggers[2];

void Set(Latch& l, bool down) {
  if (down && !l.down) l.pressed = true;
  l.down = down;
}

uint8_t Look(Latch& l) {
  const uint8_t v = l.down || l.pressed ? 0x80 : 0;
  l.pressed = false;
  return v;
}

const char* const AxisNames[OS_PAD_AXES] = {"LEFTX",  "LEFTY",       "RIGHTX",
                                            "RIGHTY", "TRIGGERLEFT", "TRIGGERRIGHT"};
const char* const ButtonNames[OS_PAD_BUTTONS] = {
    "A",         "B",          "X",            "Y",             "BACK",
    "GUIDE",     "START",      "LEFTSTICK",    "RIGHTSTICK",    "LEFTSHOULDER",
    "RIGHTSHOULDER", "DPUP",   "DPDOWN",       "DPLEFT",        "DPRIGHT"};

int Find(const char* const* names, int count, const char* name) {
  for (int i = 0; i < count; i++)
    if (strcasecmp(names[i], name) == 0) return i;
  return -1;
}

}  // namespace

void OsLatchKey(int vk, bool down) {
  if (vk > 0 && vk < 256) Set(Keys[vk], down);
}

void OsLatchPadConnected(bool connected) {
  if (!connected) {
    memset(PadAxis, 0, sizeof PadAxis);
    memset(PadButtons, 0, sizeof PadButtons);
    memset(PadTriggers, 0, sizeof PadTriggers);
  }
  PadConnected = connected;
}

void OsLatchPadAxis(int axis, int value) {
  if (axis < 0 || axis >= OS_PAD_AXES) return;
  if (value < -32768) value = -32768;
  if (value > 32767) value = 32767;
  PadAxis[axis] = static_cast<int16_t>(value);
  if (axis == OS_PAD_TRIGGERLEFT || axis == OS_PAD_TRIGGERRIGHT)
    Set(PadTriggers[axis - OS_PAD_TRIGGERLEFT], value >= OsPadTriggerPulled);
}

void OsLatchPadButton(int button, bool down) {
  if (button >= 0 && button < OS_PAD_BUTTONS) Set(PadButtons[button], down);
}

void OsLatchReleaseAll() {
  memset(Keys, 0, sizeof Keys);
  const bool connected = PadConnected;
  OsLatchPadConnected(false);
  PadConnected = connected;
}

void OsLatchReadKeys(uint8_t keys[256]) {
  for (int i = 0; i < 256; i++) keys[i] = Look(Keys[i]);
}

void OsGetPad(OsPad* pad) {
  pad->connected = PadConnected;
  memcpy(pad->axis, PadAxis, sizeof PadAxis);
  for (int i = 0; i < OS_PAD_BUTTONS; i++) pad->button[i] = Look(PadButtons[i]);
  for (int i = 0; i < 2; i++) pad->trigger[i] = Look(PadTriggers[i]);
}

int OsPadAxisFromName(const char* name) { return Find(AxisNames, OS_PAD_AXES, name); }
int OsPadButtonFromName(const char* name) { return Find(ButtonNames, OS_PAD_BUTTONS, name); }
const char* OsPadAxisName(int axis) {
  return axis >= 0 && axis < OS_PAD_AXES ? AxisNames[axis] : nullptr;
}
const char* OsPadButtonName(int button) {
  return button >= 0 && button < OS_PAD_BUTTONS ? ButtonNames[button] : nullptr;
}
