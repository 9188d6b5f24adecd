#include "render/skins.h"

#include <cstdio>
#include <cstring>

#include "combat/human.h"
#include "platform/image.h"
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

namespace {

// The skins decoded so far, by skin number, and the load that last used
// each.  A restart or the next mission takes the skins it shares with the one
// before from here instead of decoding them again; the others go before any
// new one is decoded, so the memory of two missions' skins is never held at
// once.
GfxTexture Kept[SkinCount];
unsigned LastUsed[SkinCount];
unsigned Loads = 0;
// The point file the kept skins were loaded for.
char KeptFor[400] = "";

void Drop(int skin) {
  if (GfxGetTexture(0) == Kept[skin]) GfxSetTexture(0, nullptr);
  GfxReleaseTexture(Kept[skin]);
  Kept[skin] = nullptr;
}

GfxTexture KeptSkin(int skin) {
  if (!Kept[skin]) {
    char path[64];
    std::snprintf(path, sizeof path, "./data/model/%s.bmp", SkinFileNames[skin]);
    Kept[skin] = ImageLoadTexture(path, 2);
  }
  LastUsed[skin] = Loads;
  return Kept[skin];
}

// The skin character slot i wears; -1 for a free slot or no skin.
int SkinOf(int i) {
  const Human& h = Humans[i];
  if (h.state == HumanFree || !ValidHumanType(h.type)) return -1;
  const int skin = HumanTypeTable[h.type].skin;
  return skin >= 0 && skin < SkinCount ? skin : -1;
}

// The skins of the occupied character slots.
void WantedSkins(bool wanted[SkinCount]) {
  for (int s = 0; s < SkinCount; s++) wanted[s] = false;
  for (int i = 0; i < MaxHumans; i++)
    if (const int skin = SkinOf(i); skin >= 0) wanted[skin] = true;
}

}  // namespace

void LoadSkinTextures() {
  Loads++;
  for (uint8_t& s : SkinTextureMap) s = SkinNotLoaded;
  for (int slot = FirstSkinSlot; slot < FirstSkinSlot + SkinSlotCount; slot++)
    ReleaseTextureSlot(slot);
  bool wanted[SkinCount];
  WantedSkins(wanted);
  for (int s = 0; s < SkinCount; s++)
    if (Kept[s] && !wanted[s]) Drop(s);
  for (int i = 0; i < MaxHumans; i++) {
    const int skin = SkinOf(i);
    if (skin < 0 || SkinTextureMap[skin] != SkinNotLoaded) continue;
    int slot = -1;
    for (int s = FirstSkinSlot; s < FirstSkinSlot + SkinSlotCount; s++)
      if (TextureSlots[s] == nullptr) {
        slot = s;
        break;
      }
    if (slot < 0) continue;  // more than ten skins: this one goes without
    // A skin whose picture does not load leaves its slot empty for the next.
    TextureSlots[slot] = KeptSkin(skin);
    SkinTextureMap[skin] = static_cast<uint8_t>(slot);
  }
  // A kept skin of a character past the tenth skin has no slot this time.
  for (int s = 0; s < SkinCount; s++)
    if (Kept[s] && LastUsed[s] != Loads) Drop(s);
}

void ForgetSkinsOfOtherPoints(const char* pointDirectory, const char* pointName) {
  char file[sizeof KeptFor];
  std::snprintf(file, sizeof file, "%s|%s", pointDirectory ? pointDirectory : "",
                pointName ? pointName : "");
  if (std::strcmp(file, KeptFor) != 0) ReleaseSkinTextures();
  std::strcpy(KeptFor, file);
}

bool SkinTextureKept(GfxTexture texture) {
  if (!texture) return false;
  for (GfxTexture t : Kept)
    if (t == texture) return true;
  return false;
}

void ReleaseSkinTextures() {
  for (int slot = FirstSkinSlot; slot < FirstSkinSlot + SkinSlotCount; slot++)
    if (SkinTextureKept(TextureSlots[slot])) TextureSlots[slot] = nullptr;
  for (int s = 0; s < SkinCount; s++)
    if (Kept[s]) Drop(s);
}
