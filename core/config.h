// config.dat: 47 bytes of settings, read once before the window exists.
#pragma once
#include <cstdint>

struct ConfigRecord {
  uint8_t KeyLookUp, KeyLookDown, KeyTurnLeft, KeyTurnRight;
  uint8_t KeyForward, KeyBackward, KeyStrafeLeft, KeyStrafeRight;
  uint8_t KeyWalk, KeyJump, KeyReload, KeyDrop, KeyScope, KeyFireMode;
  uint8_t KeyChangeWeapon, KeyFirstWeapon, KeySecondWeapon, KeyFire;
  uint8_t MouseSensitivity;
  uint8_t FullScreen;
  uint8_t SoundOn;  // after start-up: sound is available
  uint8_t ParticleEffects;
  uint8_t Brightness;
  uint8_t InvertMouse;
  uint8_t FrameSkip;
  uint8_t CrosshairStyle;
  uint8_t reserved[21];
};
static_assert(sizeof(ConfigRecord) == 47, "config.dat is 47 bytes");

constexpr int ConfigSize = 47;
extern ConfigRecord ConfigData;

// 1 on success; a file that cannot be opened shows "config data open failed".
// A short file leaves the missing fields 0; extra bytes are ignored.
int ReadConfig(const char* fileName);
