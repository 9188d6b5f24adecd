// Timed messages: a line of big text that any step can post (a mission's end,
// the opening's credits); the overlay draws them.
#pragma once
#include <cstdint>

// Timed messages: fade in over 32 frames, stay 64, fade out over 31.
constexpr int TimedMessageCount = 5;
struct TimedMessage {
  float x, y, glyphWidth, glyphHeight;
  char text[64];
  uint8_t red, green, blue;
  int16_t age;  // -1 = free
};
extern TimedMessage TimedMessages[TimedMessageCount];

void ShowTimedMessage(int x, int y, int glyphWidth, int glyphHeight, const char* text,
                      int red, int green, int blue);
void AgeTimedMessages();
void ClearTimedMessages();
// The alpha of a timed message of this age.
int TimedMessageAlpha(int age);
