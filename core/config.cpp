/*
 * Copies the file's bytes straight over the settings record, so the order and one-byte size of its
 * fields are the file format.
 */
#include "core/config.h"

#include <cstdio>
#include <cstring>

#include "core/error.h"
#include "platform/os.h"

ConfigRecord ConfigData;

int ReadConfig(const char* fileName) {
  FILE* f = OsOpenFile(fileName, "rb");
  if (!f) {
    ShowError("error", "config data open failed");
    return 0;
  }
  memset(&ConfigData, 0, sizeof ConfigData);
  size_t got = fread(&ConfigData, 1, ConfigSize, f);
  (void)got;  // a short file is used as read
  fclose(f);
  return 1;
}
