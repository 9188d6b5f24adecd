// Loading a briefing page and an add-on's custom object.
#pragma once

#include "world/briefing.h"

// Leaves the game on the briefing page of the current row of the shown list
// (catalogue or add-on), with its pictures, text, sky and switches loaded.  A
// file that cannot be opened shows "briefing data open failed" and ends the
// game after this frame.
void LoadBriefing();
// Reads a custom object file into article kind 12 with its model, texture
// and sound.  A file that does not open leaves kind 12 without them.
void LoadAddonArticle(const char* path);

// Article kind 12 from a custom object: its model, texture, sound and numbers.
void ApplyCustomObject(const CustomObject& object);
