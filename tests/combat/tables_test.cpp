// The weapon and character-type tables of the normal build.  Most values are
// invisible until a weapon misbehaves in play, so the checks pin whole rows in
// field order and the values that decide special behaviour.
#include <gtest/gtest.h>

#include <cstring>

#include "combat/human.h"

namespace {

// A row as its 29 fields in declaration order, to catch a field moved in the struct.
void ExpectRow(int row, const int16_t (&expected)[29]) {
  int16_t fields[29];
  // The copy reads the row's first 58 bytes (29 x 2) as plain numbers, so it relies on the struct
  // opening with 29 int16_t members and no gaps. Two swapped members show up as wrong fields here,
  // although code that uses their names would still compile.
  std::memcpy(fields, &WeaponTable[row], sizeof fields);
  // Fields count from 0 in the failure text, so field 28 is the last one.
  for (int f = 0; f < 29; ++f) EXPECT_EQ(fields[f], expected[f]) << "row " << row << " field " << f;
}

TEST(WeaponTable, WholeRowsInFieldOrder) {
  ExpectRow(2, {70, 2, 7, 14, 5, 58, 15, 0, 19, 8, 8, 44, 8, 13, 108, 8, 13, 38,
                8, 1, 2, 11, 10, 80, 6, 6, 1, 98, 0});
  ExpectRow(8, {42, 1, 4, 11, 50, 68, 6, 3, 18, 8, 10, 30, 8, 12, 59, 8, 4, 18,
                8, 0, 0, 36, 15, 65, -1, 0, 3, 92, 0});
  ExpectRow(15, {0, 0, 0, 0, 0, 0, 0, 0, 0, 15, -2, 35, 0, 0, 0, 0, 0, 0,
                 27, 0, 0, 44, 32, 50, 0, 0, 0, 0, 0});
  ExpectRow(19, {90, 0, 8, 9, 7, 100, 18, 5, 23, 8, 7, 45, 8, 11, 94, 8, 11, 42,
                 8, 1, 0, 54, 57, 77, 2, 4, 2, 98, 0});
  ExpectRow(22, {39, 0, 5, 9, 12, 43, 9, 3, 26, 2, 11, 60, 2, 15, 96, 1, 16, 60,
                 9, 1, 0, 56, 60, 50, 5, 4, 9, 86, 1});
}

TEST(WeaponTable, SpecialRows) {
  const WeaponSpec& none = WeaponTable[WeaponNone];
  EXPECT_EQ(none.magazineSize, 0);
  EXPECT_EQ(none.armsModel, 27);  // empty hands
  EXPECT_EQ(none.modelScale, 90);

  const WeaponSpec& launcher = WeaponTable[WeaponLauncher];
  EXPECT_EQ(launcher.magazineSize, 1);
  EXPECT_EQ(launcher.fireInterval, 60);
  EXPECT_EQ(launcher.fireSound, 7);  // the explosion
  EXPECT_EQ(launcher.scope, 1);

  EXPECT_EQ(WeaponTable[WeaponCase].magazineSize, 0);

  // The two fire modes of one pistol differ only in being semi-automatic and in rate.
  WeaponSpec semi = WeaponTable[WeaponGlockSemi];
  const WeaponSpec& full = WeaponTable[WeaponGlockFull];
  EXPECT_EQ(semi.semiAuto, 1);
  EXPECT_EQ(full.semiAuto, 0);
  EXPECT_EQ(full.fireInterval, 3);
  // semi is a copy, so the table itself stays as it was. Once the two permitted differences are
  // levelled, the byte comparison catches a difference in any other field, though it can't name
  // it.
  semi.semiAuto = full.semiAuto;
  semi.fireInterval = full.fireInterval;
  EXPECT_EQ(std::memcmp(&semi, &full, sizeof semi), 0);
}

TEST(WeaponTable, SuppressedAndScopedWeapons) {
  for (int w = 0; w < WeaponCount; ++w) {
    const bool suppressed = w == 14 || w == 22;
    EXPECT_EQ(WeaponTable[w].suppressed, suppressed ? 1 : 0) << w;
    // Row 2 alone has scope 2, rows 11 and 13 have 1 and the rest must hold 0, so a newly scoped
    // weapon has to be entered here too.
    const int scope = w == 2 ? 2 : (w == 11 || w == 13) ? 1 : 0;
    EXPECT_EQ(WeaponTable[w].scope, scope) << w;
  }
}

TEST(WeaponTable, Shotgun) {
  EXPECT_EQ(PelletCount, 17);
  // The cast truncates: 90 x 0.26666668 is just over 24, and powers 90 to 93 all give 24, while 89
  // gives 23 and 94 gives 25.
  EXPECT_EQ(static_cast<int>(WeaponTable[WeaponShotgun].power * 0.26666668f), 24);
}

TEST(WeaponNames, TwelveCharactersExceptTheLauncher) {
  for (int w = 0; w < WeaponCount; ++w) {
    // Padding spaces count: "NONE" carries eight of them to reach 12. strnlen stops at
    // WeaponNameSize, so an unterminated name can't run on into the next one.
    const size_t length = strnlen(WeaponNames[w], WeaponNameSize);
    EXPECT_EQ(length, w == WeaponLauncher ? 4u : 12u) << w;
  }
  EXPECT_STREQ(WeaponNames[13], "PF89");
  EXPECT_STREQ(WeaponNames[0], "NONE        ");
  EXPECT_STREQ(WeaponNames[4], "GLOCK18 SEMI");
  EXPECT_STREQ(WeaponNames[5], "DESERT EAGLE");
  EXPECT_STREQ(WeaponNames[16], "GLOCK18 FULL");
  EXPECT_STREQ(WeaponNames[22], "MK23 SD     ");
}

TEST(HumanTypeTable, SpotRows) {
  struct Case {
    int row;
    HumanType t;
  };
  const Case cases[] = {
      {0, {0, 38, 120, 4, 21, 8, 0}},    {7, {3, 0, 100, 4, 4, 0, 0}},
      {10, {6, 0, 2500, 5, 6, 12, 1}},   {13, {23, 0, 100, 1, 0, 0, 0}},
      {28, {18, 36, 115, 3, 13, 10, 0}}, {32, {22, 35, 950, 1, 0, 0, 2}},
      {35, {25, 0, 95, 2, 17, 0, 0}},    {42, {29, 31, 100, 5, 22, 0, 0}},
  };
  for (const Case& c : cases) {
    // The row is compared byte for byte, so a failure gives the row but not the field.
    EXPECT_EQ(std::memcmp(&HumanTypeTable[c.row], &c.t, sizeof c.t), 0) << "row " << c.row;
  }
}

TEST(HumanTypeTable, KindsAndRanges) {
  for (int t = 0; t < HumanTypeCount; ++t) {
    const HumanType& h = HumanTypeTable[t];
    const int kind = t == 10 ? KindRobot : (t >= 29 && t <= 32) ? KindZombie : KindOrdinary;
    EXPECT_EQ(h.kind, kind) << t;
    // Every default weapon names a row, and skins fit the 30-entry skin map.
    EXPECT_TRUE(h.weapon0 >= 0 && h.weapon0 < WeaponCount) << t;
    EXPECT_TRUE(h.weapon1 >= 0 && h.weapon1 < WeaponCount) << t;
    EXPECT_TRUE(h.skin >= 0 && h.skin < 30) << t;
    EXPECT_TRUE(h.skill >= 1 && h.skill <= 5) << t;
  }
}

TEST(Guards, WeaponAndTypeNumbersFromFiles) {
  struct Case {
    int n;
    int weapon;
    bool type;
  };
  const Case cases[] = {
      {0, 0, true},     {1, 1, true},     {13, 13, true},  {22, 22, true},  {23, 0, true},
      {42, 0, true},    {43, 0, false},   {-1, 0, false},  {127, 0, false}, {-128, 0, false},
      {255, 0, false},  {100000, 0, false},
  };
  for (const Case& c : cases) {
    // ValidWeapon hands back a usable number unchanged and turns the others into 0, the
    // empty-handed row, while ValidHumanType answers yes or no. The two limits differ: 42 is still
    // a type but no weapon. 127, -128 and 255 are the limits of a byte read as signed or unsigned.
    EXPECT_EQ(ValidWeapon(c.n), c.weapon) << c.n;
    EXPECT_EQ(ValidHumanType(c.n), c.type) << c.n;
  }
}

}  // namespace
