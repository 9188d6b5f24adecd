// Catalogue briefing files: two picture names, a sky digit, the text.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "world/briefing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!file) return 0;
  // Static, so it keeps what the previous input left in it until the reader overwrites it.
  static CatalogueBriefing b;
  ReadCatalogueBriefing(file, &b);
  std::fclose(file);
  if (std::strlen(b.picture1) > 255 || std::strlen(b.picture2) > 255) __builtin_trap();
  if (std::strlen(b.text) >= BriefingTextSize) __builtin_trap();
  // The sky number is tested after ValidSkyIndex, as the raw value may be out of range.
  int sky = ValidSkyIndex(b.sky);
  if (sky < 0 || sky > MaxSkyIndex) __builtin_trap();
  return 0;
}
