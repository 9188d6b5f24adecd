#include "render/overlay.h"

void CreateScreenFont(int, int) {}
void ReleaseScreenFont(int) {}
void ShowTimedMessage(int, int, int, int, const char*, int, int, int) {}
void AgeTimedMessages() {}
void ClearTimedMessages() {}
