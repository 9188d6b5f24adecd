/*
 * Holds one constant array that maps a texture slot number to the path of its fixed file. The
 * index is the slot, so a reader needs no search, and a null entry means that the slot has no
 * fixed file. The paths are relative, so they resolve against the working directory of the
 * process.
 */
#include "data/texture_slots.h"

// Position alone ties a file to its slot; the numbers at the right are only notes. Adding or
// removing an entry in the middle shifts every later one: char.dds must stay at index 30 to agree
// with GlyphAtlasSlot. A new slot goes at the end together with a larger TextureSlotCount. Too
// many entries fail to compile, but too few leave the last slots null without an error.
const char* const TextureSlotFiles[TextureSlotCount] = {
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 0-9: the block map's textures
    nullptr, nullptr, nullptr, nullptr, nullptr,
    "./data/scope.dds",                   // 10
    "./data/model/weapon/psg1.bmp",       // 11
    "./data/smoke.dds",                   // 12
    "./data/mflash.dds",                  // 13
    "./data/blood.dds",                   // 14
    "./data/yakkyou.dds",                 // 15 spent cases
    "./data/model/weapon/mp5.bmp",        // 16
    "./data/model/weapon/glock18.bmp",    // 17
    "./data/model/bullet.bmp",            // 18
    "./data/model/weapon/m92f.bmp",       // 19
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 20-29: the mission's character skins
    nullptr, nullptr, nullptr, nullptr, nullptr,
    "./data/char.dds",                    // 30 glyph atlas (reloaded with one level)
    "./data/title.dds",                   // 31
    "./data/model/weapon/grenade.bmp",    // 32
    "./data/model/weapon/ak47.bmp",       // 33
    "./data/model/weapon/mp5sd.bmp",      // 34
    nullptr,                              // 35 the mission's sky
    "./data/model/weapon/p90.bmp",        // 36
    "./data/model/weapon/m249.bmp",       // 37
    "./data/model/weapon/m4.bmp",         // 38
    "./data/model/weapon/ump.bmp",        // 39
    "./data/model/weapon/mac10.bmp",      // 40
    "./data/article/can.bmp",             // 41
    nullptr, nullptr,                     // 42, 43 briefing pictures
    "./data/model/weapon/case.bmp",       // 44
    "./data/model/weapon/cg.bmp",         // 45
    "./data/article/pc.bmp",              // 46
    "./data/article/isu.bmp",             // 47
    "./data/model/weapon/glock17.bmp",    // 48
    "./data/article/dan.bmp",             // 49
    "./data/model/weapon/de.bmp",         // 50
    "./data/model/weapon/aug.bmp",        // 51
    "./data/article/pc_sw.bmp",           // 52
    "./data/article/pc_d.bmp",            // 53
    "./data/model/weapon/m1.bmp",         // 54
    "./data/model/weapon/famas.bmp",      // 55
    "./data/model/weapon/mk23.bmp",       // 56
    "./data/article/cone.bmp",            // 57
    nullptr,                              // 58 an add-on mission's own model
};
