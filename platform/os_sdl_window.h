// Shared between the SDL os backend and the GL device: the one SDL window.
// The window is created with an OpenGL 3.3 core context request (double
// buffered, no depth: the device draws into a framebuffer of its own) so the
// device can make its context on it.
#pragma once
struct SDL_Window;

SDL_Window* OsSdlWindow();  // null before OsCreateWindow or under the headless os
bool OsSdlFullScreen();
// The GL device's choices for the driver, made in the environment before
// SDL opens the display (Mesa reads them when it first loads).
void GfxGlSetDriverDefaults();
