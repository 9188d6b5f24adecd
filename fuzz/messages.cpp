// Message files: sixteen lines of at most 72 characters, whatever the file holds.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "world/points.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (!file) return 0;
  ReadMessageFile(file);
  std::fclose(file);
  for (int i = 0; i < MessageLineCount; i++)
    if (std::strlen(MissionMessage[i]) >= MessageLineSize) __builtin_trap();
  // The first byte is taken as signed, so message numbers run from -128 to 127: 0xFF asks for -1,
  // and numbers beyond the sixteen lines are tried as well.
  ShowMissionMessage(size > 0 ? static_cast<int8_t>(data[0]) : 0);
  for (int i = 0; i < 170; i++) UpdateMissionMessage();
  char path[80];
  MessagePathFor(reinterpret_cast<const char*>(MissionMessage[0]), path, sizeof path);
  return 0;
}
