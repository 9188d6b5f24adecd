// Binding the sound library at start-up and letting it go at the end.
#pragma once

#include "core/sound_library.h"

constexpr int FixedSoundCount = 14;
extern const char* const FixedSoundFiles[FixedSoundCount];

// Loads "tonebox.dll" and looks up the entry points; 0 after showing
// "dll load failed" when the library is missing.
int BindSoundLibrary();
// Start-up step: initialise when SoundOn is set, keep the result in SoundOn,
// and on success load the fixed sounds into slots 0..13.
void StartSound();
// Shut-down: end and unload the library when sound is available.
void StopSound();
