// One game frame and the frame loop around it.
#pragma once
#include <cstdint>

void RunFrame();
// The frame without its drawing, pacing and frame rate: what the simulation
// benchmarks time.
void StepFrame();

// Time spent drawing since start, for the tools that measure the game's speed.
extern uint64_t RenderMicrosTotal;
void UpdateCommonFrameState();
void DrawOrSkipFrame();
void PaceFrame();
// Set for a timed demo: frames run one after the other without waiting.
extern int UnpacedFrames;
void CountFrameRate();
