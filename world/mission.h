// The files a mission load reads: the catalogue row's or the add-on's block
// and point files, and the sky picture.  The load itself is app/mission_load.h.
#pragma once

#include "data/mission_catalogue.h"

// Splits a path at its last separator ("\", or "/" as Linux paths write it):
// the name after it (the whole path without one) and the directory before it
// (empty without one).  Either output may be null.
void SplitPath(const char* path, char* directory, int directorySize, char* name, int nameSize);

// The directory and file names a load of this mission passes to the block
// map and point loaders.  0 when the catalogue row does not exist.
struct MissionFiles {
  char blockDirectory[160];
  char blockName[160];
  char pointDirectory[160];
  char pointName[160];
};
int MissionFilesFor(int source, MissionFiles* out);

// The sky picture of a sky number: "./data/sky/sky%d.bmp".
void SkyPicturePath(int sky, char* out, int size);
