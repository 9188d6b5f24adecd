// The sound library's six entry points, bound at run time (null until then
// and when it is missing); the loaders and the positional sound call them.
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
