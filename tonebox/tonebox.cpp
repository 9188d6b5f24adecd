// tonebox: the game's sound library on SDL2_mixer.  Six C entry points; WAV
// sounds in numbered slots, each play on a free voice so a sound can overlap
// itself (automatic fire).  Loads before DSinit are remembered and made when
// the audio opens; a missing or bad file, or one that is not a regular file,
// leaves its slot silent.
//
// SDL_mixer opens the device and converts the files; the voices are mixed by
// our own mixer (mix.h) through the mixer's music hook, because its channels
// are summed with a hard clamp at full scale that crackles in a firefight.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <mutex>
#include <string>

#include "platform/os_regular_file.h"
#include "tonebox/mix.h"

#define TONEBOX_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kSlots = 32;

bool g_open = false;
Mix_Chunk* g_chunks[kSlots];
std::string g_paths[kSlots];  // what each slot should hold
tonebox::Mixer g_mixer;
std::mutex g_lock;  // the voices, between the game and the audio thread

void SDLCALL MixHook(void* /*udata*/, Uint8* stream, int len) {
  std::lock_guard<std::mutex> hold(g_lock);
  int frames = len / int(sizeof(int16_t)) / g_mixer.channels;
  tonebox::MixVoices(g_mixer, reinterpret_cast<int16_t*>(stream), frames);
}

std::string Normalise(const char* path) {
  std::string p(path ? path : "");
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

void FreeSlot(int slot) {
  if (!g_chunks[slot]) return;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    tonebox::StopVoicesOf(g_mixer, reinterpret_cast<const int16_t*>(g_chunks[slot]->abuf));
  }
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
  // The device may change the rate and the channels, never the format.
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS || channels < 1) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  tonebox::ResetMixer(g_mixer, rate, channels);
  g_open = true;
  for (int slot = 0; slot < kSlots; slot++) LoadSlot(slot);
  Mix_HookMusic(MixHook, nullptr);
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
  const Mix_Chunk* c = g_chunks[slot];
  uint32_t frames = c->alen / uint32_t(sizeof(int16_t)) / uint32_t(g_mixer.channels);
  // The same 129 steps SDL_mixer's channel volume has, linear in `volume`.
  float gain = float(volume * MIX_MAX_VOLUME / 100) / float(MIX_MAX_VOLUME);
  std::lock_guard<std::mutex> hold(g_lock);
  tonebox::StartVoice(g_mixer, reinterpret_cast<const int16_t*>(c->abuf), frames, gain);
}

TONEBOX_API void DSend() {
  if (!g_open) return;
  Mix_HookMusic(nullptr, nullptr);
  {
    std::lock_guard<std::mutex> hold(g_lock);
    tonebox::StopAllVoices(g_mixer);
  }
  for (int slot = 0; slot < kSlots; slot++) FreeSlot(slot);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

TONEBOX_API int DSver() { return 0x0101; }
