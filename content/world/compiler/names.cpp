// The names a mission source may use instead of table numbers.
#include <cctype>
#include <cstring>
#include <string>

#include "content/world/compiler/mission_source.h"
#include "combat/human.h"
#include "world/articles.h"

namespace {

// One name per character type row: the look, then what it carries.
const char* const TypeNames[HumanTypeCount] = {
    "black_p90",        // 0  soldier in black, MK23 and P90
    "black_sniper",     // 1  soldier in black, MK23 and PSG1
    "green_mac10",      // 2  soldier in green, M92F and MAC10
    "green_ak47",       // 3  soldier in green, M92F and AK47
    "green_sniper",     // 4  soldier in green, M92F and PSG1
    "white_ump",        // 5  soldier in white, Glock and UMP
    "white_sniper",     // 6  soldier in white, Glock and PSG1
    "bald_glock",       // 7  bald man with a Glock
    "violet_sd",        // 8  special forces in violet, MK23 SD and MP5SD
    "blue_mp5",         // 9  soldier in blue, M92F and MP5
    "robot",            // 10 robot, MAC10 and M249
    "guard_glock17",    // 11 guard with a Glock 17
    "guard_eagle",      // 12 guard with a Desert Eagle
    "clerk_grey",       // 13 office worker in grey, unarmed
    "police",           // 14 police officer with an M92F
    "clerk",            // 15 office worker, unarmed
    "shirt_m1911",      // 16 man in a shirt with an M1911
    "rebel_ak47",       // 17 rebel with an M1911 and an AK47
    "woman",            // 18 woman, unarmed
    "civilian1",        // 19 civilian, unarmed
    "civilian2",        // 20
    "civilian3",        // 21
    "shirt",            // 22 man in a shirt, unarmed
    "civilian1b",       // 23
    "civilian2b",       // 24
    "civilian3b",       // 25
    "trooper_m4",       // 26 trooper, Desert Eagle and M4
    "trooper_m249",     // 27 trooper, Desert Eagle and M249
    "trooper_pf89",     // 28 trooper, PF89 and AK47
    "zombie1",          // 29
    "zombie2",          // 30
    "zombie3",          // 31
    "zombie4",          // 32
    "clerk_khaki",      // 33 office worker in khaki, unarmed
    "clerk_khaki_m1911",// 34 the same with an M1911
    "rebel2_m1911",     // 35 rebel with an M1911
    "clerk_brown",      // 36 office worker in brown, unarmed
    "clerk_brown_glock",// 37 the same with a Glock 17
    "shirt2_mac10",     // 38 man in a shirt with a MAC10
    "ranger_famas",     // 39 ranger, Desert Eagle and FAMAS
    "ranger_mk23",      // 40 ranger with an MK23
    "stranger",         // 41 the stranger, unarmed
    "stranger_sd",      // 42 the stranger with an MK23 SD
};

const char* const ArticleNames[ArticleKindCount] = {
    "can", "pc", "pc2", "pc3", "pc_w", "pc2_w", "pc3_w", "chair", "box", "pc_sw", "pc_d", "cone",
    "addon",
};

std::string Trimmed(const char* s, size_t n) {
  std::string t(s, strnlen(s, n));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A whole number in range, or -1.
int Number(const std::string& s, int count) {
  int n;
  return ParseInteger(s, n) && n >= 0 && n < count ? n : -1;
}

}  // namespace

int HumanTypeByName(const std::string& name) {
  int n = Number(name, HumanTypeCount);
  if (n >= 0) return n;
  for (int t = 0; t < HumanTypeCount; t++)
    if (SameNoCase(name, TypeNames[t])) return t;
  return -1;
}

const char* HumanTypeName(int type) { return ValidHumanType(type) ? TypeNames[type] : "?"; }

// Weapons go by their displayed name with blanks as underscores ("MK23_SD",
// "DESERT_EAGLE", "GLOCK18_SEMI") or by number; row 0 is not a weapon.
int WeaponByName(const std::string& name) {
  int n = Number(name, WeaponCount);
  if (n >= 1) return n;
  for (int w = 1; w < WeaponCount; w++) {
    std::string shown = Trimmed(WeaponNames[w], WeaponNameSize);
    for (char& c : shown)
      if (c == ' ') c = '_';
    if (SameNoCase(name, shown)) return w;
  }
  return -1;
}

int ArticleKindByName(const std::string& name) {
  int n = Number(name, ArticleKindCount);
  if (n >= 0) return n;
  for (int k = 0; k < ArticleKindCount; k++)
    if (SameNoCase(name, ArticleNames[k])) return k;
  return -1;
}
