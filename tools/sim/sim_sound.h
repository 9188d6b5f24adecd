// --sound: the run goes through the real sound library, at the game's own
// pace of 30 ms a frame, so what the library mixes can be recorded (SDL's
// disk audio driver) and measured.
#pragma once

// Binds the library and loads the fixed sounds, as the start-up does; the
// start-up mode does this itself and only needs the counting.  0 when the
// library is missing or no audio device opened.
int StartSimSound(bool startupDone);
// Waits out the rest of frame `frame` in real time.
void PaceSimSoundFrame(int frame);
// One line on stderr: the sounds played, and most in one second.
void ReportSimSound(int frames);
