// Screen-space primitives, atlas text, the system font and timed messages.
#pragma once

void CreateScreenFont(int font, int height);
void ReleaseScreenFont(int font);
void ShowTimedMessage(int x, int y, int glyphWidth, int glyphHeight, const char* text,
                      int red, int green, int blue);
void AgeTimedMessages();
void ClearTimedMessages();
