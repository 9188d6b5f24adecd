#pragma once

// The start-up sequence, ending in the opening with its demo mission loaded:
// the generator seeded from the clock, the sound library bound, then the
// steps below with the sound started and the add-ons scanned between them.
// 1 on success; 0 when the sound library or the display could not be made.
// selkhar-sim runs the same steps, silent and with its own seed.
int StartUp();

// The display with the screen font and the fixed meshes; 0 when the display
// could not be made (the message has been shown).
int StartDisplay();
// The list, the timed messages, the HUD mode and the cursor as a new run
// has them.
void ResetScreenState();
// The opening: its demo mission loaded and the camera at its first view.
void StartOpening();
void ShutDown();
