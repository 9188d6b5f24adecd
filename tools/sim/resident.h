// The process's resident set, for the soak runs that watch memory stay flat.
#pragma once

// Kilobytes of memory resident now; -1 when the system does not say.
long ResidentKb();
