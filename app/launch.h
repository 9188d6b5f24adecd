// Going straight to a mission's briefing, as a click on its row of the
// mission list does: for the command line and for replays.
#pragma once

// The briefing of catalogue row 0..57.
void BriefCatalogueMission(int row);
// The briefing of an add-on mission file: its row of the add-on list, which
// gets the file as a new row when the list does not hold it.  0 when the
// list is full or the path too long for it (nothing happens then).
int BriefAddonMission(const char* path);
