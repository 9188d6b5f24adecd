// Effect sprites (muzzle flashes, smoke, blood, shell cases, fire, dust),
// positional sound and the debris of destroyed articles.
#pragma once
#include <cstdint>

constexpr int MaxEffects = 220;

// Texture slots the combat code gives its sprites.
constexpr int EffectSmokeTexture = 12;
constexpr int EffectFlashTexture = 13;
constexpr int EffectBloodTexture = 14;
constexpr int EffectCaseTexture = 15;

// Lives 255: no time limit, the sprite lasts until it has faded.
constexpr uint8_t EffectLivesUntilFaded = 255;

struct Effect {
  float x, y, z;      // centre of the sprite
  float rotation;     // about the viewing direction, radians
  float size;         // half the side of the square
  uint8_t darkness;   // drawn grey is 255 - darkness
  uint8_t opacity;    // drawn alpha
  float vx, vy, vz;   // per frame
  float fall;         // added to vy every frame
  float spin;         // added to rotation every frame
  float growth;       // added to size every frame
  int8_t darknessChange;
  int8_t opacityChange;  // the effect ends when opacity would reach 0 or below
  uint8_t life;          // frames left; 0 = free slot
  uint8_t texture;       // texture slot
};

extern Effect Effects[MaxEffects];

// Puts the effect, every field as given, into the lowest free slot; a full
// table drops it silently.  Callers fill it with designated fields, which
// are evaluated in order, so any random draws among them keep their order.
void SpawnEffect(const Effect& effect);
// Moves, grows, fades and expires every effect one frame.
void UpdateEffects();
// Frees every slot (mission load).
void ClearEffects();

// Plays a loaded sound at a point: the gain (percent) falls linearly with the
// distance from the camera and is silent from 33.3 units on.
void PlaySoundAt(float x, float y, float z, int sound, int8_t gain);

// Flies and tumbles every destroyed article one frame; its countdown reaching
// 0 frees the slot.
void UpdateArticleDebris();
