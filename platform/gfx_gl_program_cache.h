// Linked GL programs kept between runs in the player's cache folder.  A
// program made from its stored binary skips the GLSL compiler, whose first
// use alone costs Mesa several megabytes that stay for the whole run.
// SELKHAR_NO_PROGRAM_CACHE in the environment turns it off.
#pragma once

#include <cstdint>

#include "platform/gfx_gl.h"

// What a program of these sources is kept under on this driver.
uint64_t GfxGlProgramCacheKey(const char* vertexSource, const char* fragmentSource);
// The program kept under `key` by an earlier run, made and linked; 0 when
// there is none or the driver refuses it.
GLuint GfxGlCachedProgram(uint64_t key);
// Keeps a linked program under `key` for the next run; nothing when the
// driver cannot give its binary or the folder cannot be written.
void GfxGlCacheProgram(uint64_t key, GLuint program);
