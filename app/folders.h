// Where the game's files are, for a staged tree and an installed game alike.
#pragma once

#include "platform/os.h"

// Finds the data folder and makes it the working directory, so that every
// "./data/..." path of the game reads from it; the player's own data folder
// becomes the second place relative paths and add-ons are looked in.  0
// after a message naming every folder tried.
int EnterGameFolders();
// Reads config.dat from the player's settings folder, else from the data
// folder.  0 after a message naming both paths and how to make one.
int ReadGameConfig();
// Reads selkhar.ini from the same two places; the defaults when neither has one.
void ReadGameSettingsIni();
// The message of a start-up file that was not found: `what` ("config data
// open failed"), every path tried with its reason, then what to do.
void ShowPathsError(const char* what, const OsPathTrail& tried, const char* fix);
