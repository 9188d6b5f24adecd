/*
 * Defines the library handle and the function pointers that callers share.
 */
#include "core/sound_library.h"

void* SoundLibrary = nullptr;
SoundInitFn DSinit = nullptr;
SoundLoadFn DSload = nullptr;
SoundReleaseFn DSrelease = nullptr;
SoundPlayFn DSplay = nullptr;
SoundEndFn DSend = nullptr;
SoundVersionFn DSver = nullptr;
