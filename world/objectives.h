// Mission objectives and the end of a mission.
#pragma once

extern int MissionResult;  // 0 undecided, 1 success, 2 failure
extern int MissionFrames;

void EvaluateMission(int reset);
