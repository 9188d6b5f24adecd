#include "app/flow.h"

#include "app/game.h"

int CurrentMission = 0;
int AddonListShown = 0;
int OtherListTop = 0;

// The full screens arrive with the flow-screen work; until then leaving the
// opening goes straight to an empty mission select.
void ReturnToMissionSelect() {
  GameState = MissionSelect;
  StateCounter = SavedListTop;
  SavedListTop = 0;
}
void UpdateDemoCamera() {}
void ShowOpeningCredits() {}
void MissionSelectStep() {}
