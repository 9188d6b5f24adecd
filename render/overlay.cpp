#include "render/overlay.h"

TimedMessage TimedMessages[TimedMessageCount];

void DrawRect(float, float, float, float, int, int, int, int) {}
void DrawLine(float, float, float, float, uint32_t) {}
void DrawTexturedRect(float, float, float, float, int, int) {}
void DrawGlyph(uint8_t, float, float, float, float, uint32_t) {}
void DrawText(const char*, int, float, float, float, float, uint32_t) {}
void DrawTextRight(const char*, int, float, float, float, float, uint32_t) {}
void DrawTextCentred(const char*, int, float, float, float, float, float, uint32_t) {}
void CreateScreenFont(int, int) {}
void ReleaseScreenFont(int) {}
void DrawFontText(const char*, int, int, uint32_t, int) {}
void DrawFontTextCentred(const char*, int, int, int, uint32_t, int) {}
void ShowTimedMessage(int, int, int, int, const char*, int, int, int) {}
void AgeTimedMessages() {}
void DrawTimedMessages() {}
void ClearTimedMessages() {}
int TimedMessageAlpha(int) { return 0; }
