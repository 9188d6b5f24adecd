// selkhar.ini, as the game reads it at start-up.
#include <cstdint>
#include <cstdio>

#include "core/settings_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniSettingsRecord s = DefaultIniSettings();
  ParseSettingsIni(reinterpret_cast<const char*>(data), size, "selkhar.ini", &s, nullptr);
  // Whatever the text, every setting stays inside what the game can use.
  if (s.scale < 0 || s.scale > 1 || s.padLook < 1 || s.padLook > 100 || s.padInvertLook < 0 ||
      s.padInvertLook > 1 || s.padDeadZone < 0 || s.padDeadZone > 90)
    __builtin_trap();
  return 0;
}
