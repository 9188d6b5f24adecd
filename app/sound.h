// The sound library, bound at run time by its six entry points.
#pragma once

using SoundInitFn = unsigned char (*)(void* window);
using SoundLoadFn = void (*)(const char* path, int slot);
using SoundReleaseFn = void (*)(int slot);
using SoundPlayFn = void (*)(int slot, int volume, int flags);
using SoundEndFn = void (*)();
using SoundVersionFn = int (*)();

extern void* SoundLibrary;
extern SoundInitFn DSinit;
extern SoundLoadFn DSload;
extern SoundReleaseFn DSrelease;
extern SoundPlayFn DSplay;
extern SoundEndFn DSend;
extern SoundVersionFn DSver;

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
