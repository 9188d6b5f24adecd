// The game controller half of the SDL os backend.
#pragma once
union SDL_Event;

void OsSdlPadStart();                    // after the window exists
void OsSdlPadStop();
bool OsSdlPadEvent(const SDL_Event& e);  // true when the event was the pad's
void OsSdlPadRefresh();                  // the focus is back: read the sticks again
