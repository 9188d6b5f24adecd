// Linked GL programs kept between runs in the player's cache folder.  A
// program made from its stored binary skips the GLSL compiler, whose first
// use alone costs Mesa several megabytes that stay for the whole run.
// SELKHAR_NO_PROGRAM_CACHE in the environment turns it off.
#pragma once

#include "platform/gfx_gl.h"

// The program of these sources stored by an earlier run on this driver, made
// and linked; 0 when there is none or the driver refuses it.
GLuint GfxGlCachedProgram(const char* vertexSource, const char* fragmentSource);
// Stores a linked program for the next run; nothing when the driver cannot
// give its binary or the folder cannot be written.
void GfxGlCacheProgram(const char* vertexSource, const char* fragmentSource, GLuint program);
