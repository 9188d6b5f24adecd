// The screens around the missions: opening, mission select, briefing, result.
#pragma once

extern int CurrentMission;  // catalogue or add-on row to load; hover value on the list
extern int AddonListShown;  // 0 built-in list, 1 add-on list
extern int OtherListTop;    // top row of the list not shown

void ReturnToMissionSelect();
// The opening's own steps after the simulation: demo camera and credits.
void UpdateDemoCamera();
void ShowOpeningCredits();
// The list screen logic, after the demo's simulation steps.
void MissionSelectStep();
