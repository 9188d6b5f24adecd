// The character types that point data creates characters from.
#include "data/human_types.h"
#include "data/variant.h"
#include "data/weapons.h"

namespace {
// In the alternative build every type carries the grenade launcher in both hands.
constexpr HumanType Row(int16_t skin, int16_t upperModel, int16_t hitPoints, int16_t skill,
                        int16_t weapon0, int16_t weapon1, int16_t kind) {
  // Only the two weapons pass through Alt; skin, upper model, hit points, skill and kind are the
  // same in either build. A type listed with weapons 0 and 0 is therefore armed as well in the
  // alternative build. The casts are there because a braced initialiser refuses a narrowing
  // conversion to the int16_t fields.
  return {skin, upperModel, hitPoints, skill, static_cast<int16_t>(Alt(weapon0, WeaponLauncher)),
          static_cast<int16_t>(Alt(weapon1, WeaponLauncher)), kind};
}
}  // namespace

// The row's position is the type number that ValidHumanType checks, so inserting or moving a row
// changes which character an existing number creates. Add new types at the end and raise
// HumanTypeCount with them: too many rows do not compile, but too few are silently filled with
// zeros, giving a type with no hit points. The upper numbers match the mesh slots of the upper
// body files: row 0 has 38, which is up5.x, and row 2 has 0, the default body. Row 10 is the one
// robot and rows 29 to 32 are the zombies.
constexpr HumanType HumanTypeTable[HumanTypeCount] = {
    //     skin upper   hp  skill  w0   w1  kind
    Row(   0,   38,  120,    4,   21,    8,    0),  // 0
    Row(   0,   38,  120,    4,   21,    2,    0),  // 1
    Row(   1,    0,  110,    3,    3,    6,    0),  // 2
    Row(   1,    0,  110,    3,    3,   10,    0),  // 3
    Row(   1,    0,  110,    3,    3,    2,    0),  // 4
    Row(   2,    0,  110,    3,    4,    7,    0),  // 5
    Row(   2,    0,  110,    3,    4,    2,    0),  // 6
    Row(   3,    0,  100,    4,    4,    0,    0),  // 7
    Row(   4,    0,  110,    4,   22,   14,    0),  // 8
    Row(   5,   38,  120,    3,    3,    1,    0),  // 9
    Row(   6,    0, 2500,    5,    6,   12,    1),  // 10
    Row(   7,   31,  100,    2,   18,    0,    0),  // 11
    Row(   7,    0,  100,    2,    5,    0,    0),  // 12
    Row(  23,    0,  100,    1,    0,    0,    0),  // 13
    Row(   9,   33,  100,    2,    3,    0,    0),  // 14
    Row(  10,    0,  100,    1,    0,    0,    0),  // 15
    Row(  11,    0,  100,    1,   17,    0,    0),  // 16
    Row(  12,    0,  100,    2,   17,   10,    0),  // 17
    Row(  13,   35,   90,    1,    0,    0,    0),  // 18
    Row(  14,    0,  100,    1,    0,    0,    0),  // 19
    Row(  15,    0,  100,    1,    0,    0,    0),  // 20
    Row(  16,    0,  100,    1,    0,    0,    0),  // 21
    Row(  11,   31,  100,    1,    0,    0,    0),  // 22
    Row(  14,   31,  100,    1,    0,    0,    0),  // 23
    Row(  15,   31,  100,    1,    0,    0,    0),  // 24
    Row(  16,   31,  100,    1,    0,    0,    0),  // 25
    Row(   8,   36,  115,    3,    5,    9,    0),  // 26
    Row(  17,   36,  115,    3,    5,   12,    0),  // 27
    Row(  18,   36,  115,    3,   13,   10,    0),  // 28
    Row(  19,    0, 1000,    1,    0,    0,    2),  // 29
    Row(  20,    0, 1000,    1,    0,    0,    2),  // 30
    Row(  21,    0, 1000,    1,    0,    0,    2),  // 31
    Row(  22,   35,  950,    1,    0,    0,    2),  // 32
    Row(  24,    0,  100,    1,    0,    0,    0),  // 33
    Row(  24,   31,  100,    2,   17,    0,    0),  // 34
    Row(  25,    0,   95,    2,   17,    0,    0),  // 35
    Row(  26,    0,  100,    1,    0,    0,    0),  // 36
    Row(  26,   31,  100,    2,   18,    0,    0),  // 37
    Row(  27,   31,  100,    2,    6,    0,    0),  // 38
    Row(  28,    0,  105,    4,    5,   20,    0),  // 39
    Row(  28,   31,  105,    4,   21,    0,    0),  // 40
    Row(  29,    0,  100,    1,    0,    0,    0),  // 41
    Row(  29,   31,  100,    5,   22,    0,    0),  // 42
};
