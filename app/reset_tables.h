// Every table of a run's state back to how a new process has it, so a test
// starts from one known state instead of its own list of globals.
#pragma once

// Characters, AI records, bullets, grenades, effects, decals, pick-ups,
// articles, noise events, statistics, the map and its points, the mission's
// messages, result and script, the briefing switches, the add-on list, the
// flow, input and view flags, the keyboard snapshots, the camera and the
// game state.  The device and its texture slots, config.dat's record, the
// generator and the article kinds of the loaded briefing are left as they
// are: fixtures set those themselves.
void ResetGameTables();
// The characters and the AI's and motion's records beside them, every slot
// empty and zero (a recorded or replayed mission starts from these too).
void ClearCharacterRecords();
