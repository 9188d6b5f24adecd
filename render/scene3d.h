// The 3-D pass of a frame: sky, map, characters, bullets, grenades,
// pick-ups, articles, decals and effect billboards, by game state.
#pragma once
#include <cstdint>

#include "combat/effects.h"

// Draws the 3-D part of the frame for the current GameState (nothing on the
// briefing and result pages).  The device must be in a scene with the view
// and projection of the frame set.
void DrawScene3D();

void DrawSky();
void DrawCharacters();
void DrawBullets();
void DrawPickups();
void DrawGrenades();
void DrawArticles();
// Alpha-tested quads, one per live decal.
void DrawDecals();

// Effects in front of or level with the eye, farthest first, ending with -1
// when fewer than all slots are listed.
extern int16_t EffectDrawList[MaxEffects];
void SortEffects();
void DrawEffects();
