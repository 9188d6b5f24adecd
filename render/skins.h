// The skin textures of the characters a mission holds.
#pragma once
#include <cstdint>

#include "platform/gfx.h"

constexpr int SkinCount = 30;
constexpr int FirstSkinSlot = 20;  // TextureSlots 20..29 hold the mission's skins
constexpr int SkinSlotCount = 10;
constexpr uint8_t SkinNotLoaded = 255;

// By skin number: the texture slot holding that skin, or SkinNotLoaded.
extern uint8_t SkinTextureMap[SkinCount];
// The skin pictures, "./data/model/<name>.bmp".
extern const char* const SkinFileNames[SkinCount];

// Puts the skins of every occupied character slot into TextureSlots 20..29,
// in first-come order.  A skin is decoded once and kept while the missions
// after it use it, so a restart decodes none.
void LoadSkinTextures();
// Called by a load before its map and sky: a load from another point file
// than the last shows other characters, so the skins kept for the last go
// now rather than after the new textures have taken their memory.  The same
// file again (a restart) keeps them for LoadSkinTextures to reuse.
void ForgetSkinsOfOtherPoints(const char* pointDirectory, const char* pointName);
// Whether a texture is one of the kept skins (the slots only borrow those).
bool SkinTextureKept(GfxTexture texture);
// Empties the skin slots and releases every kept skin.
void ReleaseSkinTextures();
