// Seeing enemies, the two fighting modes and their transitions, the lead and
// the launcher's lob, the skill's aiming tolerance, firing, the ammunition
// rule and what an unarmed fighter does.
#include "ai_fixture.h"

namespace {

using Combat = AiTest;

// Radians in one degree. With yaw 0 looking along +z, a bearing of 50 degrees to the right is x =
// sin, z = cos.
constexpr float Deg = 0.017453289f;

// Every slot but 0 holds the same enemy, so every random look finds it.
void EnemiesEverywhere(float x, float z) {
  for (int i = 1; i < MaxHumans; i++) {
    Humans[i] = Human{};
    Humans[i].x = x;
    Humans[i].z = z;
    Humans[i].state = HumanActive;
    Humans[i].team = 2;
    Humans[i].hitFrom = NoHitFrom;
    // skill 0: never driven themselves
  }
}

// A skill-1 patrol with an unscoped MP5: the far sighting needs a draw.
TEST_F(Combat, AFarEnemyIsSeenOnlyWithALuckyDraw) {
  for (uint32_t seed : {1u, 5u, 77u, 3001u}) {
    SCOPED_TRACE(seed);
    Human& h = Place(0, 0, 0, 0.0f, 1, 13);  // type 13: skill 1, two looks, 8 random looks
    h.weapon[1] = 1;
    EnemiesEverywhere(0, 30);
    AiMode[0] = AiPatrol;
    SeedRandom(seed);
    // Predict: head, nine releases, jump, unstick, then the looks.
    const std::vector<int> r = PeekDraws(40);
    int k = 12, target = -1;
    for (int look = 0; look < 8 && target < 0; look++) {
      // The first draw of a look picks the slot; for a far enemy a second one must be odd for it
      // to be seen. Draws of 101 and 7 give 101 % 96 = 5 and an odd number, so slot 5 becomes the
      // target.
      const int c = r[k++] % 96;
      if (c == 0) continue;  // itself
      if (r[k++] % 2 == 1) target = c;
    }
    Pass();
    if (target < 0) {
      EXPECT_EQ(AiMode[0], AiPatrol);
    } else {
      EXPECT_EQ(AiMode[0], AiRangedCombat);
      EXPECT_EQ(AiTarget[0], target);
    }
  }
}

TEST_F(Combat, ANearEnemyToTheSideIsSeenAtOnce) {
  Place(0, 0, 0, 0.0f, 1, 13);
  EnemiesEverywhere(15 * std::sin(50 * Deg), 15 * std::cos(50 * Deg));
  // Draw 12, after the twelve of head, releases, jump and unstick, picks the first slot looked at.
  // The seed is chosen so that it is not slot 0, which makes that first look find an enemy.
  SeedRandom(FindSeed(13, [](const std::vector<int>& r) { return r[12] % 96 != 0; }));
  const int first = PeekDraws(13)[12] % 96;
  Pass();
  EXPECT_EQ(AiMode[0], AiCloseCombat);
  EXPECT_EQ(AiTarget[0], first);
}

TEST_F(Combat, WhatIsNotSeen) {
  struct Case {
    const char* what;
    float x, z;
    std::vector<Block> map;
  };
  // The last row is the counterpart of the enemy seen at 50 degrees and distance 15: at 20.5 even
  // 45 degrees is too wide, so the angle allowed shrinks with distance.
  const Case cases[] = {
      {"behind a wall", 0, 10, {Floor(), Box(-3, 0, 4, 3, 3, 5)}},
      {"beyond the far range", 0, 36, {Floor()}},   // 35 for skill 1
      {"outside the cones", 14.5f, 14.5f, {Floor()}},  // 45 degrees at 20.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadMap(c.map);
    Place(0, 0, 0, 0.0f, 1, 13);
    EnemiesEverywhere(c.x, c.z);
    AiMode[0] = AiPatrol;
    // Twenty passes of eight random looks give 160 chances, so a sighting that merely needed luck
    // would show up.
    Pass(20);
    EXPECT_EQ(AiMode[0], AiPatrol);
  }
}

TEST_F(Combat, AnAlertedCharacterSeesFartherAndWider) {
  Place(0, 0, 0, 0.0f, 1, 13);
  EnemiesEverywhere(0, 36);  // beyond a patrol's 35, inside Alert's 42
  AiMode[0] = AiAlert;
  // A sighting this far needs a lucky draw, hence several passes; zeroing AlertFrames stops the
  // character from calming down to a patrol, whose range of 35 falls short.
  for (int f = 0; f < 20 && AiMode[0] == AiAlert; f++) {
    AlertFrames[0] = 0;
    Pass();
  }
  EXPECT_EQ(AiMode[0], AiRangedCombat);
  Place(0, 0, 0, 0.0f, 1, 13);
  EnemiesEverywhere(15 * std::sin(60 * Deg), 15 * std::cos(60 * Deg));  // outside 55, inside 65
  AiMode[0] = AiAlert;
  Pass();
  EXPECT_EQ(AiMode[0], AiCloseCombat);
}

TEST_F(Combat, TheDistanceDecidesBetweenCloseAndRangedAndGivingUp) {
  struct Case {
    int from;
    float distance;
    int to;
  };
  const Case cases[] = {
      {AiCloseCombat, 21, AiRangedCombat},
      {AiCloseCombat, 19, AiCloseCombat},
      {AiRangedCombat, 19, AiCloseCombat},
      {AiRangedCombat, 21, AiRangedCombat},
      {AiRangedCombat, 63, AiAlert},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " at " << c.distance);
    Place(0, 0, 0);
    Place(1, 0, c.distance, 3.14159f, 2).skill = 0;
    AiMode[0] = static_cast<uint8_t>(c.from);
    AiTarget[0] = 1;
    // Seeds where the random give-up chances do not fire.
    for (uint32_t seed : {11u, 12u, 13u}) {
      SeedRandom(seed);
      Humans[0].control = 0;
      AiMode[0] = static_cast<uint8_t>(c.from);
      Humans[0].x = Humans[0].z = 0;
      Pass();
      // One seed that gives the expected mode is enough, because a fight can also end by a random
      // draw, 1 in 550 in close combat.
      if (AiMode[0] == c.to) break;
    }
    EXPECT_EQ(AiMode[0], c.to);
  }
}

TEST_F(Combat, ADeadOrVanishedTargetEndsTheFight) {
  for (uint8_t state : {HumanDead, HumanFree}) {
    for (int mode : {AiCloseCombat, AiRangedCombat}) {
      Place(0, 0, 0);
      Place(1, 0, 10, 0.0f, 2).skill = 0;
      Humans[1].state = state;
      AiMode[0] = static_cast<uint8_t>(mode);
      AiTarget[0] = 1;
      Pass();
      EXPECT_EQ(AiMode[0], AiAlert) << int(state) << " " << mode;
    }
  }
}

TEST_F(Combat, ABlockedLineOfSightIsGivenUpOnSooner) {
  LoadMap({Floor(), Box(-3, 0, 4, 3, 3, 5)});
  Place(0, 0, 0);
  Place(1, 0, 10, 0.0f, 2).skill = 0;
  AiMode[0] = AiCloseCombat;
  AiTarget[0] = 1;
  int n = 0;
  while (AiMode[0] == AiCloseCombat && n < 2000) {
    Humans[0].x = Humans[0].z = 0;
    Pass();
    n++;
  }
  EXPECT_EQ(AiMode[0], AiAlert);
  // At 1 in 40 the chance of lasting 400 frames is about 0.00004, against 1 in 550 a frame for
  // giving up when the view is clear.
  EXPECT_LT(n, 400);  // about 1 in 40 a frame
}

TEST_F(Combat, TheLeadAndTheLob) {
  Human& h = Place(0, 0, 0);
  Human& t = Place(1, 0, 30);
  t.vx = 0.05f;
  // In close combat the lead is 1.5 frames of the target's motion, 0.05 x 1.5 = 0.075, whatever
  // distance is passed. At range it comes to 3.6 frames at distance 30, giving 0.18.
  Vec3 a = CombatAimPoint(h, t, 30.0f, false);
  EXPECT_NEAR(a.x, 0.075f, 1e-6f);
  a = CombatAimPoint(h, t, 10.0f, false);
  EXPECT_NEAR(a.x, 0.075f, 1e-6f);  // the same at any distance up close
  a = CombatAimPoint(h, t, 30.0f, true);
  EXPECT_NEAR(a.x, 0.18f, 1e-6f);
  EXPECT_EQ(a.y, 0.0f);
  h.weapon[1] = WeaponLauncher;
  // The target still moves at 0.05, but the launcher gets no sideways lead at range. Its aim is
  // shifted in height instead: 4.0 up at 30 here, 1.2 down at 10 in close combat below.
  a = CombatAimPoint(h, t, 30.0f, true);
  EXPECT_NEAR(a.y, 4.0f, 1e-5f);
  EXPECT_EQ(a.x, 0.0f);
  a = CombatAimPoint(h, t, 10.0f, false);
  EXPECT_NEAR(a.y, -1.2f, 1e-5f);
}

TEST_F(Combat, TheFireToleranceBySkillAndScope) {
  struct Case {
    int skill, weapon;
    bool ranged;
    float want;
  };
  // The base is 8, 6 or 4 degrees for weapons 1, 11 and 2 in close combat, and half that at range.
  // Skill shifts it by steps of 0.5 degrees close and 0.2 at range: two up for skill 1, none for
  // 2, one down for 3, three down for 5. Skill 1 with weapon 1 thus gets 8 + 1 = 9 degrees close
  // and 4 + 0.4 = 4.4 at range.
  const Case cases[] = {
      {5, 2, false, 0.069813155f - 3 * 0.008726644f},  // 2.5 degrees
      {1, 1, false, 0.13962631f + 2 * 0.008726644f},
      {3, 11, false, 0.10471974f - 0.008726644f},
      {1, 1, true, 0.069813155f + 2 * 0.0034906578f},
      {5, 2, true, 0.034906577f - 3 * 0.0034906578f},
      {2, 11, true, 0.05235987f},
  };
  for (const Case& c : cases) {
    Human& h = Place(0, 0, 0);
    h.skill = static_cast<uint8_t>(c.skill);
    h.weapon[1] = static_cast<int8_t>(c.weapon);
    EXPECT_NEAR(FireTolerance(h, c.ranged), c.want, 1e-6f) << c.skill << " " << c.weapon;
  }
}

// A skill-5 marksman with a scoped rifle fires 1 time in 10 when on aim.
TEST_F(Combat, FiringNeedsTheAimWithinTheTolerance) {
  // The tolerance here is 4 - 3 x 0.5 = 2.5 degrees, so 2.0 is within it and 2.7 just outside.
  for (float offDeg : {2.0f, 2.7f}) {
    int shots = 0;
    for (int f = 0; f < 600; f++) {
      Human& h = Place(0, 0, 0);
      h.skill = 5;
      h.weapon[1] = 2;  // PSG1, scope 2
      h.magazine[1] = 5;
      h.pitch = 0.0f;
      h.yaw = offDeg * Deg;
      Place(1, 0, 10, 0.0f, 2).skill = 0;
      AiMode[0] = AiCloseCombat;
      AiTarget[0] = 1;
      Pass();
      shots += Has(0, ControlFire);
    }
    if (offDeg < 2.5f) {
      // 600 tries at 1 in 10 give about 60 shots; the bounds leave room for chance.
      EXPECT_GT(shots, 30);
      EXPECT_LT(shots, 95);
    } else {
      EXPECT_EQ(shots, 0);
    }
  }
}

TEST_F(Combat, TheGlockGoesAutomaticUpCloseAndBackAtRange) {
  struct Case {
    int mode, weapon;
    bool switches;
  };
  const Case cases[] = {{AiCloseCombat, WeaponGlockSemi, true},  {AiCloseCombat, WeaponGlockFull, false},
                        {AiRangedCombat, WeaponGlockFull, true}, {AiRangedCombat, WeaponGlockSemi, false}};
  for (const Case& c : cases) {
    Human& h = Place(0, 0, 0);
    h.weapon[1] = static_cast<int8_t>(c.weapon);
    h.magazine[1] = 19;
    // The distance suits the mode, 10 for close and 30 for ranged, so that the pass has no cause
    // to change the mode over it.
    Place(1, 0, c.mode == AiCloseCombat ? 10.0f : 30.0f, 0.0f, 2).skill = 0;
    AiMode[0] = static_cast<uint8_t>(c.mode);
    AiTarget[0] = 1;
    Pass();
    EXPECT_EQ(Has(0, ControlFireMode), c.switches) << c.mode << " " << c.weapon;
  }
}

TEST_F(Combat, AnEmptyMagazineOnPatrolIsReloadedOrDroppedAtOnce) {
  struct Case {
    int weapon, spare, other;
    uint16_t want;
  };
  // With an empty magazine, spare rounds lead to a reload and none to a drop; the case is kept
  // although it has no rounds either.
  const Case cases[] = {
      {1, 30, 0, ControlReload},
      {1, 0, 0, ControlDrop},
      {1, 0, 3, ControlDrop},  // never exchanged for the other one on patrol
      {WeaponCase, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Human& h = Place(0, 0, 0);
    h.weapon[1] = static_cast<int8_t>(c.weapon);
    h.magazine[1] = 0;
    h.spare[1] = static_cast<uint8_t>(c.spare);
    h.weapon[0] = 3;
    h.magazine[0] = static_cast<uint8_t>(c.other);
    Pass();
    EXPECT_EQ(h.control & (ControlReload | ControlDrop | ControlChangeWeapon), c.want) << c.weapon;
  }
}

TEST_F(Combat, InAFightTheEmptyMagazineIsDealtWithAfterSomeFrames) {
  struct Case {
    int spare, other;
    uint16_t want;
  };
  // The order of choice is a reload while there are spares, then the other weapon if it is loaded,
  // then dropping.
  for (const Case c : {Case{30, 0, ControlReload}, Case{0, 5, ControlChangeWeapon}, Case{0, 0, ControlDrop}}) {
    int frames = 0;
    uint16_t got = 0;
    while (got == 0 && frames < 500) {
      // The character is rebuilt for each try, so the wait cannot come from a count kept in it.
      Human& h = Place(0, 0, 0);
      h.magazine[1] = 0;
      h.spare[1] = static_cast<uint8_t>(c.spare);
      h.weapon[0] = 3;
      h.magazine[0] = static_cast<uint8_t>(c.other);
      Place(1, 0, 10, 0.0f, 2).skill = 0;
      AiMode[0] = AiCloseCombat;
      AiTarget[0] = 1;
      Pass();
      got = h.control & (ControlReload | ControlDrop | ControlChangeWeapon);
      frames++;
    }
    EXPECT_EQ(got, c.want);
    EXPECT_GT(frames, 1);
  }
}

TEST_F(Combat, TwoUnarmedEnemiesBothGiveUp) {
  for (int i = 0; i < 2; i++) {
    Human& h = Place(i, 0, i == 0 ? 0.0f : 5.0f, i == 0 ? 0.0f : 3.14159f, 1 + i);
    h.weapon[1] = WeaponNone;
    h.magazine[1] = h.spare[1] = 0;
    AiMode[i] = AiCloseCombat;
    // Each has the other as its target, and one giving up must not stop the other from doing the
    // same in this pass.
    AiTarget[i] = static_cast<int8_t>(1 - i);
  }
  Pass();
  EXPECT_EQ(AiMode[0], AiAlert);
  EXPECT_EQ(AiMode[1], AiAlert);
  EXPECT_TRUE(Has(0, ControlLookDown));
}

TEST_F(Combat, AnUnarmedFighterFacingAGunStopsAndLooksUp) {
  Human& h = Place(0, 0, 0);
  h.weapon[1] = WeaponNone;
  h.magazine[1] = h.spare[1] = 0;
  h.pitch = 0.0f;
  Place(1, 0, 5, 3.14159f, 2).skill = 0;
  AiMode[0] = AiCloseCombat;
  AiTarget[0] = 1;
  for (int f = 0; f < 50; f++) {
    // Forward is pressed before each pass so that the test shows it being released, not merely
    // left unset; the mode is set again because a pass may end the fight.
    h.control = ControlForward;
    AiMode[0] = AiCloseCombat;
    h.x = h.z = 0;
    Pass();
    ASSERT_FALSE(Has(0, ControlForward));
    ASSERT_TRUE(Has(0, ControlLookUp));
  }
}

TEST_F(Combat, ARangedFighterTurnsToANearerThreat) {
  Place(0, 0, 0);
  Place(1, 0, 40, 0.0f, 2).skill = 0;
  EnemiesEverywhere(0, 10);
  // EnemiesEverywhere has put slot 1 at 10 too, so it is moved back out to 40 after that call.
  Humans[1].z = 40;
  AiMode[0] = AiRangedCombat;
  AiTarget[0] = 1;
  int n = 0;
  while (AiMode[0] == AiRangedCombat && n < 50) {
    Humans[0].x = Humans[0].z = 0;
    AiTarget[0] = 1;
    Pass();
    n++;
  }
  EXPECT_EQ(AiMode[0], AiCloseCombat);
  EXPECT_NE(AiTarget[0], 1);
  EXPECT_EQ(Humans[AiTarget[0]].z, 10.0f);
}

TEST_F(Combat, KeepsOffALedge) {
  LoadMap({Box(-5, -1, -5, 5, 0, 0.1f)});  // the floor ends just in front
  int backs = 0;
  for (int f = 0; f < 200; f++) {
    Place(0, 0, 0);
    Place(1, 0, 10, 0.0f, 2).skill = 0;
    Humans[1].y = 0;
    Humans[0].control = ControlForward;
    AiMode[0] = AiCloseCombat;
    AiTarget[0] = 1;
    Pass();
    backs += Has(0, ControlBackward) && !Has(0, ControlForward);
  }
  EXPECT_GT(backs, 50);  // the probe ahead is taken half the time
}

}  // namespace

namespace {

// One close-combat pass on open ground against a still target straight ahead,
// predicted draw by draw: head, releases, restlessness, the ledge check, the
// turn and elevation draws, the fire draw, the random give-up.
TEST_F(Combat, CloseCombatDrawsInOrder) {
  for (uint32_t seed : {2u, 40u, 555u, 8088u, 123456u}) {
    SCOPED_TRACE(seed);
    Human& h = Place(0, 0, 0);  // skill 3: fireOdds 14
    h.pitch = 0.0f;
    h.control = 0;
    Place(1, 0, 10, 0.0f, 2).skill = 0;
    Humans[1].pitch = 0.0f;
    AiMode[0] = AiCloseCombat;
    AiTarget[0] = 1;
    SeedRandom(seed);
    const std::vector<int> r = PeekDraws(30);
    int k = 1 + 9;  // the head's walk draw and the releases change nothing held
    uint16_t want = 0;
    if (r[k++] % 80 == 1) want |= ControlForward;
    if (r[k++] % 90 == 1) want |= ControlBackward;
    if (r[k++] % 70 == 1) want |= ControlStrafeLeft;
    if (r[k++] % 70 == 1) want |= ControlStrafeRight;
    // The first draw is taken whatever want holds, since it stands on the left of the or; a second
    // follows when the first divides by 3 or a bit is already set.
    if (r[k++] % 3 == 0 || want != 0) k++;  // the side of the ledge probes: ground everywhere
    k += 2;                                 // on aim: the turn draws set nothing
    if (r[k++] % 14 == 1) want |= ControlFire;
    const bool givesUp = r[k++] % 550 == 1;
    const uint32_t before = RandomState;
    Pass();
    // Counting the draws catches one too many or too few even when the bits happen to match: 19
    // without a ledge probe, 20 with one.
    EXPECT_EQ(DrawsBetween(before, RandomState), k);
    EXPECT_EQ(h.control, want);
    EXPECT_EQ(AiMode[0], givesUp ? AiAlert : AiCloseCombat);
  }
}

}  // namespace

namespace {

TEST_F(Combat, TeamMatesAndTheDeadAreNeverTargets) {
  for (int variant = 0; variant < 2; variant++) {
    Place(0, 0, 0, 0.0f, 1, 13);
    EnemiesEverywhere(0, 8);
    for (int i = 1; i < MaxHumans; i++) {
      // At 8 straight ahead a live enemy would be seen almost at once, so 50 passes without a
      // fight come from the team or the state alone.
      if (variant == 0) Humans[i].team = 1;
      else Humans[i].state = HumanDead;
    }
    AiMode[0] = AiAlert;
    for (int f = 0; f < 50; f++) {
      AlertFrames[0] = 0;
      Pass();
      ASSERT_TRUE(AiMode[0] == AiAlert || AiMode[0] == AiPatrol) << variant;
    }
  }
}

// A carried case is kept when alerted but thrown away in a fight.
TEST_F(Combat, AnEmptyCaseIsDroppedOnlyInAFight) {
  for (int mode : {AiAlert, AiCloseCombat}) {
    bool dropped = false;
    for (int f = 0; f < 300 && !dropped; f++) {
      Human& h = Place(0, 0, 0);
      h.weapon[1] = WeaponCase;
      h.magazine[1] = h.spare[1] = 0;
      Place(1, 0, 10, 0.0f, 2).skill = 0;
      // The mode is set again each pass, since an alerted character may see the enemy at 10 and
      // start a fight, in which the case would be dropped.
      AiMode[0] = static_cast<uint8_t>(mode);
      AiTarget[0] = 1;
      AlertFrames[0] = 0;
      Pass();
      dropped = Has(0, ControlDrop);
    }
    EXPECT_EQ(dropped, mode == AiCloseCombat) << mode;
  }
}

}  // namespace
