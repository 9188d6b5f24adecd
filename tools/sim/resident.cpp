/*
 * Scans the process's own status text line by line for two kB figures, leaving each at -1 if not
 * found.
 */
#include "tools/sim/resident.h"

#include <cstdio>

Resident ResidentNow() {
  Resident r{-1, -1};
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return r;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    long kb = 0;
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) r.totalKb = kb;
    if (std::sscanf(line, "RssAnon: %ld kB", &kb) == 1) r.anonymousKb = kb;
  }
  std::fclose(f);
  return r;
}
