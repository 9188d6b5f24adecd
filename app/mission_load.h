// Loading a mission and its restart: every per-mission table cleared, the
// block map, the points and the sky loaded, the mission populated.
#pragma once

// source 0: the mission chosen in the list (or a restart); -1: a demo or the
// opening, always from the catalogue.
void LoadMission(int source);
// Frees the per-mission tables of the other subsystems: effects, decals,
// bullets, pick-ups, noise events and grenades.
void ClearOtherMissionTables();
