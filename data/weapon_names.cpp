// The names the HUD shows for each weapon number: twelve characters padded
// with blanks, except the grenade launcher's, which is stored unpadded.
#include "data/weapons.h"

constexpr char WeaponNames[WeaponCount][WeaponNameSize] = {
    "NONE        ",  // 0
    "MP5         ",  // 1
    "PSG1        ",  // 2
    "M92F        ",  // 3
    "GLOCK18 SEMI",  // 4
    "DESERT EAGLE",  // 5
    "MAC10       ",  // 6
    "UMP         ",  // 7
    "P90         ",  // 8
    "M4          ",  // 9
    "AK47        ",  // 10
    "AUG         ",  // 11
    "M249        ",  // 12
    "PF89",  // 13
    "MP5SD       ",  // 14
    "CASE        ",  // 15
    "GLOCK18 FULL",  // 16
    "M1911       ",  // 17
    "GLOCK17     ",  // 18
    "M1          ",  // 19
    "FAMAS       ",  // 20
    "MK23        ",  // 21
    "MK23 SD     ",  // 22
};
