// The mission message file and which line is shown, for how long.
#include <cstring>

#include "world/points.h"
#include "world/text_lines.h"

char MissionMessage[MessageLineCount][MessageLineSize];
int MissionMessageLine = -1;
int MissionMessageTimer = 0;

void MessagePathFor(const char* pointPath, char* out, int size) {
  if (size <= 0) return;
  std::snprintf(out, static_cast<size_t>(size), "%s", pointPath);
  size_t n = std::strlen(out);
  if (n < 3) return;  // too short to carry an extension: left as it is
  std::memcpy(out + n - 3, "msg", 3);
}

void ReadMessageFile(FILE* file) {
  MissionMessageLine = -1;
  std::memset(MissionMessage, 0, sizeof MissionMessage);
  if (!file) return;
  for (int i = 0; i < MessageLineCount; i++) {
    if (!ReadTextLine(file, MissionMessage[i], MessageLineSize)) {
      MissionMessage[i][0] = '\0';
      break;
    }
    StripNewline(MissionMessage[i]);
  }
}

void ShowMissionMessage(int line) {
  if (line < 0 || line >= MessageLineCount) return;
  MissionMessageLine = line;
  MissionMessageTimer = 0;
}

void UpdateMissionMessage() {
  if (MissionMessageLine == -1) return;
  MissionMessageTimer++;
  if (MissionMessageTimer >= MessageShowFrames) MissionMessageLine = -1;
}
