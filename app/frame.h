// One game frame and the frame loop around it.
#pragma once

void RunFrame();
void UpdateCommonFrameState();
void DrawOrSkipFrame();
void PaceFrame();
void CountFrameRate();
