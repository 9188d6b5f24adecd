// What a mission load and an add-on briefing ask of other subsystems, in one
// place, so the load order reads plainly in the mission and briefing code.
#pragma once

// Frees the per-mission tables of the other subsystems: effects, decals,
// bullets, pick-ups, noise events and grenades.
void ClearOtherMissionTables();
// Sets the player's statistics of the result page to 0.
void ClearPlayerStatistics();
// The add-on mission's own model in mesh slot 62: released, and loaded from
// an X file (an empty or missing file leaves the slot empty).
void ReleaseAddonModel();
void LoadAddonModel(const char* path);
