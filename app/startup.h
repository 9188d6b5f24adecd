#pragma once

// The start-up sequence, ending in the opening with its demo mission loaded.
// 1 on success; 0 when the sound library or the display could not be made.
int StartUp();
void ShutDown();
