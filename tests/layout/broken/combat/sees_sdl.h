// A rule that sees a library header.
#pragma once
#include <SDL2/SDL.h>
