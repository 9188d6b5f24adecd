// The process's resident set, for the soak runs that watch memory stay flat.
#pragma once

struct Resident {
  long totalKb;      // all of it, -1 when the system does not say
  long anonymousKb;  // what the process itself allocated (heap, tables, stacks)
};

// The resident set now.  The rest of the total is pages of files (the
// program, its libraries), which the system drops and reads back as memory
// runs short elsewhere: only the anonymous part tells whether a run grows.
Resident ResidentNow();
