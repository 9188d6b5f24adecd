// The screens around the missions: opening, mission select, briefing, result.
#pragma once

#include "core/flow_state.h"

void ReturnToMissionSelect();
void ComputeScrollThumb();
// The opening's own steps after the simulation: demo camera and credits.
void UpdateDemoCamera();
void ShowOpeningCredits();
// The list screen logic, after the demo's simulation steps.
void MissionSelectStep();
