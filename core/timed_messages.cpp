/*
 * Keeps five message slots whose age is both the free mark and the fade clock. Zeroed slots count
 * as showing, so ClearTimedMessages must run before a first message can find room.
 */
#include "core/timed_messages.h"

#include <cstring>

TimedMessage TimedMessages[TimedMessageCount];

void ShowTimedMessage(int x, int y, int glyphWidth, int glyphHeight, const char* text, int red,
                      int green, int blue) {
  for (TimedMessage& m : TimedMessages) {
    if (m.age != -1) continue;
    m.x = static_cast<float>(x);
    m.y = static_cast<float>(y);
    m.glyphWidth = static_cast<float>(glyphWidth);
    m.glyphHeight = static_cast<float>(glyphHeight);
    strncpy(m.text, text ? text : "", sizeof m.text - 1);
    m.text[sizeof m.text - 1] = 0;
    m.red = static_cast<uint8_t>(red);
    m.green = static_cast<uint8_t>(green);
    m.blue = static_cast<uint8_t>(blue);
    m.age = 0;
    return;
  }
  // All five are showing: this one is dropped.
}

void AgeTimedMessages() {
  for (TimedMessage& m : TimedMessages) {
    if (m.age == -1) continue;
    m.age++;
    if (m.age >= 127) m.age = -1;
  }
}

// Ages 0..126 occur while showing: 31 gives 248, 96 still 255 and 126 gives 15, after which
// AgeTimedMessages frees the slot.
int TimedMessageAlpha(int age) {
  if (age < 32) return age * 8;
  if (age < 96) return 255;
  return 255 - 8 * (age - 96);
}

void ClearTimedMessages() {
  for (TimedMessage& m : TimedMessages) m.age = -1;
}
