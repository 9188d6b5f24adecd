// Opening a file for reading only when it is a regular file.  A player's
// add-on can name anything: a FIFO would hold the open until something writes
// to it, a device such as /dev/zero never ends, and opening some devices does
// something by itself.  Needs nothing but the C library, so the sound library
// builds it in as well.
#pragma once
#include <cstdio>

// Opens `path`, taken as the system names it, for reading.  Null when it does
// not exist, is not a regular file (folder, FIFO, device, socket) or cannot be
// opened; never waits.
FILE* OpenRegularFileForReading(const char* path);
