// The fixed texture files loaded with the display, by texture slot.
#pragma once

constexpr int TextureSlotCount = 59;
constexpr int GlyphAtlasSlot = 30;

// The file of each slot loaded at device creation; null for the slots that
// the block map, skins, sky, briefing and add-on loaders fill.
extern const char* const TextureSlotFiles[TextureSlotCount];
