// tonebox: the game's sound library on SDL2_mixer.  Six C entry points; WAV
// sounds in numbered slots, each play on a free voice so a sound can overlap
// itself (automatic fire).  Loads before DSinit are remembered and made when
// the audio opens; a missing or bad file, or one that is not a regular file,
// leaves its slot silent.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <string>

#include "platform/os_regular_file.h"

#define TONEBOX_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kSlots = 32;
constexpr int kVoices = 32;

bool g_open = false;
Mix_Chunk* g_chunks[kSlots];
std::string g_paths[kSlots];  // what each slot should hold

std::string Normalise(const char* path) {
  std::string p(path ? path : "");
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

void FreeSlot(int slot) {
  if (!g_chunks[slot]) return;
  for (int v = 0; v < kVoices; v++)
    if (Mix_GetChunk(v) == g_chunks[slot]) Mix_HaltChannel(v);
  Mix_FreeChunk(g_chunks[slot]);
  g_chunks[slot] = nullptr;
}

void LoadSlot(int slot) {
  FreeSlot(slot);
  if (g_paths[slot].empty()) return;
  // A sound path comes from an add-on as often as from the data tree: only a
  // regular file is read, so a FIFO or a device can hold up nothing.
  FILE* file = OpenRegularFileForReading(g_paths[slot].c_str());
  if (!file) return;
  SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
  if (!stream) {
    std::fclose(file);
    return;
  }
  g_chunks[slot] = Mix_LoadWAV_RW(stream, 1);
}

}  // namespace

TONEBOX_API unsigned char DSinit(void* /*window*/) {
  if (g_open) return 1;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  Mix_AllocateChannels(kVoices);
  g_open = true;
  for (int slot = 0; slot < kSlots; slot++) LoadSlot(slot);
  return 1;
}

TONEBOX_API void DSload(const char* path, int slot) {
  if (slot < 0 || slot >= kSlots) return;
  g_paths[slot] = Normalise(path);
  if (g_open) LoadSlot(slot);
}

TONEBOX_API void DSrelease(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  g_paths[slot].clear();
  if (g_open) FreeSlot(slot);
}

TONEBOX_API void DSplay(int slot, int volume, int /*flags*/) {
  if (!g_open || slot < 0 || slot >= kSlots || !g_chunks[slot]) return;
  if (volume <= 0) return;
  if (volume > 100) volume = 100;
  int voice = Mix_PlayChannel(-1, g_chunks[slot], 0);
  if (voice < 0) {
    // Every voice busy: the oldest gives way.
    int oldest = Mix_GroupOldest(-1);
    if (oldest < 0) return;
    Mix_HaltChannel(oldest);
    voice = Mix_PlayChannel(oldest, g_chunks[slot], 0);
    if (voice < 0) return;
  }
  Mix_Volume(voice, volume * MIX_MAX_VOLUME / 100);
}

TONEBOX_API void DSend() {
  if (!g_open) return;
  Mix_HaltChannel(-1);
  for (int slot = 0; slot < kSlots; slot++) FreeSlot(slot);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

TONEBOX_API int DSver() { return 0x0100; }
