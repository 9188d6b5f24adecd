// The alternative build's tables: the same sources, with the launcher for
// everybody and the bottomless shotgun.  Everything else must match the
// normal build.
#include <gtest/gtest.h>

#include <cstring>

#include "combat/human.h"
#include "world/population.h"

namespace {

TEST(AltTables, LauncherHoldsTheWholeByte) {
  const WeaponSpec& launcher = WeaponTable[WeaponLauncher];
  EXPECT_EQ(launcher.magazineSize, 255);
  EXPECT_EQ(launcher.fireInterval, 60);  // unchanged
  EXPECT_EQ(launcher.fireSound, 7);
  EXPECT_STREQ(WeaponNames[WeaponLauncher], "PF89");
}

TEST(AltTables, ShotgunRow) {
  int16_t fields[29];
  std::memcpy(fields, &WeaponTable[WeaponShotgun], sizeof fields);
  const int16_t expected[29] = {90, 255, 3, 9, 255, 0, 3, 5, 23, 8, 7, 45, 8, 11, 94,
                                8,  11,  42, 8, 1, 1, 54, 57, 77, 2, 4, 2, 98, 0};
  for (int f = 0; f < 29; ++f) EXPECT_EQ(fields[f], expected[f]) << "field " << f;
  EXPECT_EQ(PelletCount, 1 + 37);
  // A bullet keeps pierce in a signed byte: this shotgun's pellets read -1.
  EXPECT_EQ(static_cast<int8_t>(WeaponTable[WeaponShotgun].pierce), -1);
}

TEST(AltTables, OtherWeaponRowsAsNormal) {
  int16_t fields[29];
  std::memcpy(fields, &WeaponTable[2], sizeof fields);
  const int16_t psg1[29] = {70, 2, 7, 14, 5, 58, 15, 0, 19, 8, 8, 44, 8, 13, 108,
                            8,  13, 38, 8, 1, 2, 11, 10, 80, 6, 6, 1, 98, 0};
  for (int f = 0; f < 29; ++f) EXPECT_EQ(fields[f], psg1[f]) << "field " << f;
  EXPECT_EQ(WeaponTable[0].magazineSize, 0);
  EXPECT_EQ(WeaponTable[12].magazineSize, 100);
  EXPECT_STREQ(WeaponNames[19], "M1          ");
}

TEST(AltTables, EveryTypeCarriesTheLauncher) {
  for (int t = 0; t < HumanTypeCount; ++t) {
    EXPECT_EQ(HumanTypeTable[t].weapon0, WeaponLauncher) << t;
    EXPECT_EQ(HumanTypeTable[t].weapon1, WeaponLauncher) << t;
  }
  // The rest of each row is as in the normal build.
  const HumanType robot = {6, 0, 2500, 5, WeaponLauncher, WeaponLauncher, KindRobot};
  EXPECT_EQ(std::memcmp(&HumanTypeTable[10], &robot, sizeof robot), 0);
  const HumanType zombie = {22, 35, 950, 1, WeaponLauncher, WeaponLauncher, KindZombie};
  EXPECT_EQ(std::memcmp(&HumanTypeTable[32], &zombie, sizeof zombie), 0);
}

TEST(AltTables, NewCharactersStartWith255And254Grenades) {
  // A full magazine and twice that as spare rounds, kept in 8 bits.
  std::memset(Humans, 0, sizeof Humans);
  for (int type : {0, 7, 13, 29}) {
    const int n = TrySpawnCharacter(0, 0, 0, 0, static_cast<int8_t>(type), 0, -1, -1, 0);
    ASSERT_GE(n, 0) << type;
    const Human& h = Humans[n];
    for (int s = 0; s < 2; ++s) {
      EXPECT_EQ(h.weapon[s], WeaponLauncher) << type;
      EXPECT_EQ(h.magazine[s], 255) << type;
      EXPECT_EQ(h.spare[s], 254) << type;
    }
  }
}

}  // namespace
