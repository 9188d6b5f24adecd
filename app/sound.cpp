/*
 * Loads the sound library, keeps its entry points in shared function pointers, and starts and ends
 * sound through them. BindSoundLibrary must have succeeded before StartSound runs, since that
 * calls DSinit without testing the pointer. ConfigData.SoundOn carries the state along: first the
 * setting, then DSinit's result, which decides whether StopSound has anything to do.
 */
#include "app/sound.h"

#include "app/folders.h"
#include "core/config.h"
#include "core/error.h"
#include "core/game.h"
#include "platform/os.h"

const char* const FixedSoundFiles[FixedSoundCount] = {
    "./data/sound/bang1.wav", "./data/sound/bang2.wav", "./data/sound/bang3.wav",
    "./data/sound/bang4.wav", "./data/sound/hit1.wav",  "./data/sound/hit2.wav",
    "./data/sound/hit3.wav",  "./data/sound/bang.wav",  "./data/sound/hyu.wav",
    "./data/sound/ka.wav",    "./data/sound/can.wav",   "./data/sound/cco.wav",
    "./data/sound/dan.wav",   "./data/sound/bang5.wav",
};

int BindSoundLibrary() {
  static OsPathTrail tried;
  SoundLibrary = OsLoadLibraryNoting("tonebox.dll", &tried);
  if (!SoundLibrary) {
    ShowPathsError("dll load failed", tried,
                   "The sound library libtonebox.so belongs in one of these folders, even with "
                   "sound off: build Selkhar again, or install it again with cmake --install.");
    return 0;
  }
  DSinit = reinterpret_cast<SoundInitFn>(OsGetProcAddress(SoundLibrary, "DSinit"));
  DSload = reinterpret_cast<SoundLoadFn>(OsGetProcAddress(SoundLibrary, "DSload"));
  DSrelease = reinterpret_cast<SoundReleaseFn>(OsGetProcAddress(SoundLibrary, "DSrelease"));
  DSplay = reinterpret_cast<SoundPlayFn>(OsGetProcAddress(SoundLibrary, "DSplay"));
  DSend = reinterpret_cast<SoundEndFn>(OsGetProcAddress(SoundLibrary, "DSend"));
  DSver = reinterpret_cast<SoundVersionFn>(OsGetProcAddress(SoundLibrary, "DSver"));
  // A library without all six entry points is not ours: treat it as missing
  // rather than call through a null address later.
  if (!DSinit || !DSload || !DSrelease || !DSplay || !DSend || !DSver) {
    OsFreeLibrary(SoundLibrary);
    SoundLibrary = nullptr;
    ShowError("error", "dll load failed");
    // StartUp gives up on this 0, which keeps StartSound from calling into the library just freed.
    return 0;
  }
  return 1;
}

void StartSound() {
  if (ConfigData.SoundOn == 0) return;
  ConfigData.SoundOn = DSinit(GameWindow);
  if (ConfigData.SoundOn == 0) return;
  // The index is both the table position and the slot: bang1.wav goes to slot 0, bang5.wav to slot
  // 13. Reordering the table renumbers the sounds.
  for (int slot = 0; slot < FixedSoundCount; slot++) DSload(FixedSoundFiles[slot], slot);
}

void StopSound() {
  if (ConfigData.SoundOn == 0) return;  // the library stays loaded until exit
  // DSend points into the library, so it has to run before the library is unloaded.
  DSend();
  OsFreeLibrary(SoundLibrary);
  SoundLibrary = nullptr;
}
