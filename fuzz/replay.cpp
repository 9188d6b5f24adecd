// Replay files: the reader over any bytes, and what it accepts written back
// and read again to the same replay.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/replay_file.h"

namespace {

std::string Written(const Replay& r) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  if (!f) abort();
  WriteReplayHeader(f, r);
  size_t e = 0;
  for (const ReplayCheck& c : r.checks) {
    for (; e < r.events.size() && r.events[e].frame < c.frame; e++)
      WriteReplayFrame(f, &r.events[e], 1);
    WriteReplayCheck(f, c.frame, c.hash);
  }
  for (; e < r.events.size(); e++) WriteReplayFrame(f, &r.events[e], 1);
  WriteReplayEnd(f, r.endFrames, r.endResult, r.endHash);
  std::fclose(f);
  std::string text(buffer, size);
  free(buffer);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Replay r;
  std::string error;
  if (!ParseReplay(text, "fuzz.rec", &r, &error)) {
    if (error.compare(0, 9, "fuzz.rec:") != 0) abort();  // every message names the line
    return 0;
  }
  // An add-on name the writer cannot put on one line is not read back.
  if (r.addon.find_first_of("\r\n") != std::string::npos) return 0;
  Replay back;
  if (!ParseReplay(Written(r), "again.rec", &back, &error)) abort();
  if (back.mission != r.mission || back.addon != r.addon || back.seed != r.seed ||
      back.variant != r.variant || std::memcmp(back.config, r.config, ConfigSize) != 0 ||
      back.events.size() != r.events.size() || back.checks.size() != r.checks.size() ||
      back.endFrames != r.endFrames || back.endResult != r.endResult || back.endHash != r.endHash)
    abort();
  for (size_t i = 0; i < r.events.size(); i++)
    if (back.events[i].frame != r.events[i].frame || back.events[i].kind != r.events[i].kind ||
        back.events[i].key != r.events[i].key || back.events[i].dx != r.events[i].dx ||
        back.events[i].dy != r.events[i].dy)
      abort();
  return 0;
}
