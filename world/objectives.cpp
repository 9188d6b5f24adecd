#include "world/objectives.h"

int MissionResult = 0;
int MissionFrames = 0;

void EvaluateMission(int) {}
