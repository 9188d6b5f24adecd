// Game controllers through SDL's game controller API: the first one
// connected drives the game; when it goes, the next one still connected
// takes over.  Events go into the same latch as the keyboard's.
#include <SDL2/SDL.h>

#include "platform/os_backend.h"
#include "platform/os_sdl_pad.h"

static_assert(int{OS_PAD_A} == int{SDL_CONTROLLER_BUTTON_A} &&
                  int{OS_PAD_DPRIGHT} == int{SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
              "pad buttons follow SDL's numbering");
static_assert(int{OS_PAD_LEFTX} == int{SDL_CONTROLLER_AXIS_LEFTX} &&
                  int{OS_PAD_TRIGGERRIGHT} == int{SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
              "pad axes follow SDL's numbering");

namespace {

SDL_GameController* Pad = nullptr;
SDL_JoystickID PadId = -1;
bool Started = false;

void OpenFirst() {
  for (int i = 0; i < SDL_NumJoysticks() && !Pad; i++) {
    if (!SDL_IsGameController(i)) continue;
    Pad = SDL_GameControllerOpen(i);
    if (Pad) PadId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad));
  }
  OsLatchPadConnected(Pad != nullptr);
  if (Pad) OsSdlPadRefresh();
}

}  // namespace

void OsSdlPadStart() {
  if (Started) return;
  // No pad support (no joystick device access) leaves the keyboard and mouse.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  Started = true;
  OpenFirst();
}

void OsSdlPadStop() {
  if (Pad) SDL_GameControllerClose(Pad);
  Pad = nullptr;
  PadId = -1;
  OsLatchPadConnected(false);
  if (Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  Started = false;
}

void OsSdlPadRefresh() {
  if (!Pad) return;
  for (int a = 0; a < OS_PAD_AXES; a++)
    OsLatchPadAxis(a, SDL_GameControllerGetAxis(Pad, static_cast<SDL_GameControllerAxis>(a)));
  for (int b = 0; b < OS_PAD_BUTTONS; b++)
    OsLatchPadButton(b, SDL_GameControllerGetButton(Pad, static_cast<SDL_GameControllerButton>(b)));
}

bool OsSdlPadEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (Started && !Pad) OpenFirst();
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (Pad && e.cdevice.which == PadId) {
        SDL_GameControllerClose(Pad);
        Pad = nullptr;
        PadId = -1;
        OsLatchPadConnected(false);  // nothing of the old pad stays held
        OpenFirst();
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad && e.caxis.which == PadId) OsLatchPadAxis(e.caxis.axis, e.caxis.value);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad && e.cbutton.which == PadId)
        OsLatchPadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default: return false;
  }
}
