#include "render/skins.h"

#include <cstdio>

#include "combat/human.h"
#include "render/device.h"

uint8_t SkinTextureMap[SkinCount];

const char* const SkinFileNames[SkinCount] = {
    "soldier_black", "soldier_green", "soldier_white", "hage",     "soldier_violet",
    "soldier_blue",  "robot",         "gs",            "soldier0", "police",
    "riiman",        "syatu",         "islam",         "woman",    "civ1",
    "civ2",          "civ3",          "soldier1",      "soldier2", "zombie1",
    "zombie2",       "zombie3",       "zombie4",       "riiman_g", "riiman_k",
    "islam2",        "riiman_b",      "syatu2",        "soldier3", "brelloc",
};

void LoadSkinTextures() {
  for (uint8_t& s : SkinTextureMap) s = SkinNotLoaded;
  for (int slot = FirstSkinSlot; slot < FirstSkinSlot + SkinSlotCount; slot++)
    ReleaseTextureSlot(slot);
  for (int i = 0; i < MaxHumans; i++) {
    const Human& h = Humans[i];
    if (h.state == HumanFree || !ValidHumanType(h.type)) continue;
    int skin = HumanTypeTable[h.type].skin;
    if (skin < 0 || skin >= SkinCount || SkinTextureMap[skin] != SkinNotLoaded) continue;
    int slot = -1;
    for (int s = FirstSkinSlot; s < FirstSkinSlot + SkinSlotCount; s++)
      if (TextureSlots[s] == nullptr) {
        slot = s;
        break;
      }
    if (slot < 0) continue;  // more than ten skins: this one goes without
    char path[64];
    std::snprintf(path, sizeof path, "./data/model/%s.bmp", SkinFileNames[skin]);
    LoadTextureSlot(slot, path, 2);
    SkinTextureMap[skin] = static_cast<uint8_t>(slot);
  }
}
