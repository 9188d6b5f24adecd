// Positional sound: one gain by distance from the camera, no panning.
#include <cmath>

#include "core/config.h"
#include "core/game.h"
#include "core/sound_library.h"
#include "combat/effects.h"

void PlaySoundAt(float x, float y, float z, int sound, int8_t gain) {
  if (ConfigData.SoundOn == 0 || DSplay == nullptr) return;
  float dx = x - Camera.x, dy = y - Camera.y, dz = z - Camera.z;
  float t = std::sqrt(dx * dx + dy * dy + dz * dz) * 3.0f;
  // 100 and up (33.3 units away or farther) is silent; so is a point that
  // is not a number.
  if (!(t < 100.0f)) return;
  int volume = static_cast<int>((100.0f - t) * gain * 0.01);
  DSplay(sound, volume, 0);
}
