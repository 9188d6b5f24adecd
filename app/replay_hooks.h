// The recorder's and the player's halves of the frame hooks of app/replay.h.
#pragma once

void RecordFrameStart();
void RecordFrameEnd();
void PlayFrameStart();
void PlayFrameEnd();
