// Mission objectives and the end of a mission: the two fixed rules (the
// player dead, no enemy left) and the three script chains of the point file.
#pragma once

extern int MissionResult;  // 0 undecided, 1 success, 2 failure
extern int MissionFrames;  // frames played while undecided

constexpr int ScriptCursorCount = 3;
// Point index each chain waits at; -1 = idle.
extern int ScriptCursor[ScriptCursorCount];
// Frames counted by each chain's waiting point.
extern int ScriptTimer[ScriptCursorCount];

// reset 1: clears the timers (mission load).  reset 0: one frame's evaluation.
void EvaluateMission(int reset);

// The frames a waiting point of p2 seconds waits: p2 at 33.33 frames a second.
int WaitFrames(int seconds);
