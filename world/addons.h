// Add-on missions: every ".mif" file in the "addon" folder of the working
// directory, and in the player's own folder's addon/ when one is set
// (OsSetUserFolder), is a row of the add-on mission list, sorted by name.
#pragma once

#include "world/briefing.h"

constexpr int MaxAddons = 64;
constexpr int AddonNameSize = 32;  // at most 31 characters
constexpr int AddonFilePathSize = 64;

extern int AddonCount;
extern char AddonNames[MaxAddons][AddonNameSize];        // first line of each file
extern char AddonPaths[MaxAddons][AddonFilePathSize];    // ".\addon\" + file name

// Builds and sorts the list (start-up).
void ScanAddons();
// Adds one file of the addon folder by its name, as the scan does; 0 when it
// is skipped (a directory, a name too long for the path, a file that does
// not open, or the list is full).
int AddAddonFile(const char* fileName);
// Sorts the list by name with CompareNoCase, equal names keeping their order.
void SortAddons();
// Letter case ignored for A..Z only, bytes compared as signed values: 1 when
// a sorts first, 2 when b does, 0 when they are equal.
int CompareNoCase(const char* a, const char* b);

// Rows of the mission list shown (built-in or add-on), and the name a row
// shows ("" outside the list).
int ShownListLength();
const char* ShownListName(int row);
