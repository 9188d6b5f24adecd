// The mission HUD: status by hp, the two panel modes, banners, the
// processing-speed notice, aiming marks by weapon and style, the hit flash
// and the fades.
#include "hud_fixture.h"

namespace hud {
namespace {

class MissionHud : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    GameState = Mission;
    // Late enough that the fade-in is over: its black is 255 less the counter, so a test that
    // wants it sets a lower count.
    StateCounter = 300;
  }
  // The first weapon row that fits.
  template <class F>
  static int WeaponWhere(F fits) {
    // Row 0 is not tried, so a result above 0 means a match and -1 means that no row fits. The
    // scope tests assert this before they use the index.
    for (int w = 1; w < WeaponCount; w++)
      if (fits(WeaponTable[w])) return w;
    return -1;
  }
  // Picks by property rather than by a fixed index, so the tests survive a reordered table. No
  // scope means the ordinary crosshair applies, and a magazine gives the panel rounds to show.
  static int Rifle() {
    return WeaponWhere([](const WeaponSpec& w) { return w.scope == 0 && w.magazineSize > 0; });
  }
  static size_t RedLines() {
    size_t n = 0;
    // Alpha is masked off because the crosshair's lines come in several opacities, such as 140,
    // 180 and 255.
    for (const Item& i : Items())
      if (i.kind == LineItem && (i.colour & 0xFFFFFFu) == 0xFF0000u) n++;
    return n;
  }
  static size_t BlackLines() {
    size_t n = 0;
    for (const Item& i : Items())
      if (i.kind == LineItem && i.colour == Argb(255, 0, 0, 0)) n++;
    return n;
  }
};

// Below 100 hp red gains about 5.1 a point until 50, then green loses the same: 79 hp gives 21 *
// 5.1 = 107 and 39 hp gives 39 * 5.1 = 198, fractions dropped. The 254 at 50 hp and 203 at 40 hp
// are one under the exact products, so a change of rounding shows up here. The words change below
// 80, below 40 and at 0.
TEST_F(MissionHud, StatusColourAndWordByHp) {
  const struct {
    int hp, r, g, b;
    const char* word;
  } cases[] = {
      {150, 0, 255, 0, "FINE"},   {100, 0, 255, 0, "FINE"},   {99, 5, 255, 0, "FINE"},
      {80, 101, 255, 0, "FINE"},  {79, 107, 255, 0, "CAUTION"}, {50, 254, 255, 0, "CAUTION"},
      {40, 255, 203, 0, "CAUTION"}, {39, 255, 198, 0, "DANGER"}, {1, 255, 5, 0, "DANGER"},
      {0, 255, 0, 0, "DEAD"},     {-20, 255, 0, 0, "DEAD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hp);
    Player(Rifle(), c.hp);
    Frame();
    uint32_t colour = Argb(255, c.r, c.g, c.b);
    auto state = Find("STATE");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].colour, colour);
    auto word = Find(c.word);
    ASSERT_EQ(word.size(), 1u);
    EXPECT_EQ(word[0].colour, colour);
    // Each letter moves the start 9 to the left, so the word stays centred on 195: FINE starts at
    // 159 and CAUTION at 132.
    EXPECT_EQ(word[0].x1, 195 - static_cast<float>(strlen(c.word)) * 9);
    EXPECT_EQ(word[0].y1, 435);
  }
}

TEST_F(MissionHud, FullPanelBoxesAmmunitionAndWeaponName) {
  int rifle = Rifle();
  Player(rifle);
  Frame();
  // The panel's box is made of atlas glyphs, and Items() turns each texture cell back into its
  // character code, so a row of the box can be looked up like a word.
  auto box = Find("\xB3\xB4\xB4\xB6\xB7\xB7\xB7\xB8\xB9");
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0].x1, 15);
  EXPECT_EQ(box[0].y1, 425);
  EXPECT_EQ(box[0].colour, Argb(150, 255, 255, 255));
  auto right = Find("\xD0\xD1\xD1\xD1\xD1\xD1\xD1\xD2");
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].x1, 385);
  EXPECT_EQ(right[0].y1, 446);
  // 17 and 51 are the magazine and spare rounds set by Player(). The literal is split because a
  // hex escape would otherwise swallow the digits that follow it.
  auto ammo = Find("\xBB" "17 \xBA" "51");
  ASSERT_EQ(ammo.size(), 1u);
  EXPECT_EQ(ammo[0].x1, 23);
  EXPECT_EQ(ammo[0].y1, 385);
  EXPECT_EQ(ammo[0].x2, 24);
  auto name = Find(WeaponNames[rifle]);
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0].x1, 394);
  EXPECT_EQ(name[0].y1, 386);
  EXPECT_EQ(name[0].x2, 16);
  // The weapon pictures are drawn in 3-D, ending back on screen vertices.
  EXPECT_GE(GfxRecordingCount("Clear 2"), 2);
  EXPECT_EQ(GfxGetVertexFormat(), GFX_VERTEX_SCREEN);
}

TEST_F(MissionHud, SlimPanelAndNone) {
  int rifle = Rifle();
  Player(rifle, 45);
  HudMode = 1;
  Frame();
  // The border takes the status colour: at 45 hp red is full and green is 45 * 5.1 = 229.
  EXPECT_TRUE(HasLine(0, 479, 639, 479, Argb(160, 255, 229, 0)));
  EXPECT_TRUE(HasLine(639, 0, 639, 479, Argb(160, 255, 229, 0)));
  EXPECT_TRUE(HasRect(8, 448, 228, 474, Argb(60, 10, 10, 10)));
  auto name = Find(WeaponNames[rifle]);
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0].x1, 10);
  EXPECT_EQ(name[0].y1, 450);
  EXPECT_TRUE(Find("STATE").empty());
  EXPECT_EQ(GfxRecordingCount("Clear"), 0);  // no weapon pictures
  HudMode = 2;
  Frame();
  EXPECT_TRUE(Find(WeaponNames[rifle]).empty());
}

TEST_F(MissionHud, ActionBanners) {
  Human& p = Player(Rifle());
  const struct {
    uint8_t state;
    const char* text;
  } cases[] = {{HumanReloading, "RELOADING"}, {HumanChanging, "CHANGING"}};
  for (const auto& c : cases) {
    p.state = c.state;
    Frame();
    auto found = Find(c.text);
    // Find() keeps drawing order, so the first hit is the shadow, 3 to the right, and the second
    // the white text over it. RELOADING has 9 letters and starts at 320 - 144 = 176, its shadow at
    // 179.
    ASSERT_EQ(found.size(), 2u);
    float n = static_cast<float>(strlen(c.text));
    EXPECT_EQ(found[0].x1, 323 - n * 16);
    EXPECT_EQ(found[0].y1, 303);
    EXPECT_EQ(found[0].colour, Argb(120, 0, 0, 0));
    EXPECT_EQ(found[1].x1, 320 - n * 16);
    EXPECT_EQ(found[1].colour, Argb(255, 255, 255, 255));
  }
  p.state = HumanActive;
  Frame();
  EXPECT_TRUE(Find("RELOADING").empty());
  EXPECT_TRUE(Find("CHANGING").empty());
}

TEST_F(MissionHud, ProcessingSpeedBelowThirtyFrames) {
  Player(Rifle());
  // The percentage is the frame rate over 34 with the fraction dropped: 29 gives 85 and 20 gives
  // 58. At exactly 30 the notice is still absent.
  const struct {
    int fps;
    const char* text;
  } cases[] = {{34, nullptr}, {30, nullptr}, {29, "PROCESSING SPEED 85%"},
               {20, "PROCESSING SPEED 58%"}, {0, "PROCESSING SPEED 0%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps);
    FramesPerSecond = c.fps;
    Frame();
    // Searched by prefix, so a notice with any percentage fails the cases that expect none.
    bool any = false;
    for (const Item& i : Texts())
      if (i.text.rfind("PROCESSING", 0) == 0) any = true;
    EXPECT_EQ(any, c.text != nullptr);
    if (!c.text) continue;
    auto found = Find(c.text);
    ASSERT_EQ(found.size(), 1u);
    // The text is aligned to the right edge at 635, so a shorter percentage starts further right:
    // 20 letters of 14 start at 355.
    EXPECT_EQ(found[0].x1 + 14 * static_cast<float>(strlen(c.text)), 635);
    EXPECT_EQ(found[0].y1, 5);
    EXPECT_EQ(found[0].colour, Argb(200, 255, 0, 255));
  }
}

TEST_F(MissionHud, SniperScopeShowsNoMarkUntilRaised) {
  int sniper = WeaponWhere([](const WeaponSpec& w) { return w.scope == 2; });
  ASSERT_GT(sniper, 0);
  Player(sniper);
  Frame();
  // With this scope the red crosshair stays hidden even while the scope is down, unlike the small
  // scope below.
  EXPECT_EQ(RedLines(), 0u);
  EXPECT_TRUE(Find("\xBD").empty());
  EXPECT_EQ(BlackLines(), 0u);
  ScopeOn = 1;
  Frame();
  EXPECT_TRUE(HasLine(0, 240, 640, 240, Argb(255, 0, 0, 0)));
  EXPECT_TRUE(HasLine(320, 0, 320, 480, Argb(255, 0, 0, 0)));
  EXPECT_TRUE(HasRect(319, 0, 322, 480, Argb(60, 0, 0, 0)));
  bool scopePicture = false;
  for (const Item& i : Items())
    if (i.kind == PictureItem && i.slot == 10 && i.x2 == 640) scopePicture = true;
  EXPECT_TRUE(scopePicture);
  FirstPersonView = 0;  // seen from behind: neither picture nor lines
  Frame();
  EXPECT_EQ(BlackLines(), 0u);
}

TEST_F(MissionHud, SmallScopeLinesOnlyWhileRaised) {
  int scoped = WeaponWhere([](const WeaponSpec& w) { return w.scope == 1; });
  ASSERT_GT(scoped, 0);
  Player(scoped);
  ScopeOn = 1;
  Frame();
  // Each arm leaves a gap of 4 around the centre at 320, 240 and reaches 50 out from it; the faint
  // band behind spans both arms, 270 to 370.
  EXPECT_TRUE(HasLine(316, 240, 270, 240, Argb(255, 0, 0, 0)));
  EXPECT_TRUE(HasLine(320, 244, 320, 290, Argb(255, 0, 0, 0)));
  EXPECT_TRUE(HasRect(270, 239, 370, 242, Argb(60, 0, 0, 0)));
  EXPECT_EQ(RedLines(), 0u);
  ScopeOn = 0;  // lowered: the ordinary crosshair
  Frame();
  EXPECT_EQ(BlackLines(), 0u);
  EXPECT_EQ(RedLines(), 4u);
}

TEST_F(MissionHud, CrosshairStylesFollowTheSpread) {
  int rifle = Rifle();
  Human& p = Player(rifle);
  // The gap is the spread above the weapon's minimum plus the movement spread, 4 + 6. Setting the
  // spread relative to the table row keeps it at 10 whichever weapon Rifle() finds.
  const int g = 10;
  p.spread = static_cast<int8_t>(WeaponTable[rifle].spreadMin + 4);
  p.moveSpread = 6;
  Frame();
  auto left = Find("\xBD"), right = Find("\xBE");
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(left[0].x1, 305 - g);
  EXPECT_EQ(right[0].x1, 304 + g);
  EXPECT_EQ(left[0].y1, 225);
  EXPECT_EQ(left[0].colour, Argb(80, 255, 255, 255));
  EXPECT_TRUE(HasLine(317, 240, 306, 240, Argb(255, 255, 0, 0)));
  EXPECT_TRUE(HasLine(320, 243, 320, 254, Argb(255, 255, 0, 0)));

  ConfigData.CrosshairStyle = 1;
  Frame();
  EXPECT_TRUE(Find("\xBD").empty());
  EXPECT_TRUE(HasLine(316, 244, 325, 244, Argb(255, 255, 0, 0)));
  EXPECT_TRUE(HasLine(320, 240, 320, 244, Argb(140, 255, 0, 0)));
  // The side lines move out with the gap and lose 7 alpha for each unit: at 10 they stand at 306
  // and 334 with alpha 185.
  EXPECT_TRUE(HasLine(316 - g, 231, 316 - g, 249, Argb(255 - 7 * g, 255, 0, 0)));
  EXPECT_TRUE(HasLine(324 + g, 231, 324 + g, 249, Argb(255 - 7 * g, 255, 0, 0)));
  EXPECT_TRUE(HasLine(305, 255, 300, 260, Argb(180, 255, 0, 0)));
  // Spread so wide the side lines have faded away.
  p.moveSpread = 40;
  // The gap is now 4 + 40 = 44, and 255 - 7 * 44 is below zero, so only the four lines of the
  // centre mark remain.
  Frame();
  EXPECT_EQ(RedLines(), 4u);

  ConfigData.CrosshairStyle = 2;  // any other style: no mark
  Frame();
  EXPECT_EQ(RedLines(), 0u);
  // Back to a style that draws a mark, so that its absence below can only come from the empty
  // hand.
  ConfigData.CrosshairStyle = 0;
  p.weapon[0] = WeaponNone;  // nothing to aim
  Frame();
  EXPECT_EQ(RedLines(), 0u);
}

TEST_F(MissionHud, HitFlashesForOneFrame) {
  Human& p = Player(Rifle());
  p.hitFrom = 45;
  Frame();
  EXPECT_TRUE(HasRect(0, 0, 640, 480, Argb(200, 255, 0, 0)));
  // Drawing the flash also clears hitFrom, so the content drawing changes game state, and a second
  // call for the same hit shows no flash.
  EXPECT_EQ(p.hitFrom, NoHitFrom);
  Frame();
  EXPECT_FALSE(HasRect(0, 0, 640, 480, Argb(200, 255, 0, 0)));
  // A dead player does not flash.
  p.hp = 0;
  p.hitFrom = 10;
  Frame();
  EXPECT_FALSE(HasRect(0, 0, 640, 480, Argb(200, 255, 0, 0)));
}

TEST_F(MissionHud, NightTintAndFades) {
  Player(Rifle());
  NightTint = 1;
  StateCounter = 100;
  Frame();
  // Tint and fade both cover the whole screen and are told apart by colour. The fade-in is at 255
  // - 100 = 155.
  EXPECT_TRUE(HasRect(0, 0, 640, 480, Argb(60, 0, 0, 20)));
  EXPECT_TRUE(HasRect(0, 0, 640, 480, Argb(155, 0, 0, 0)));
  NightTint = 0;
  MissionResult = 2;
  StateCounter = 300;
  Frame();
  EXPECT_FALSE(HasRect(0, 0, 640, 480, Argb(60, 0, 0, 20)));
  // With a mission result set, the black comes back late in the count: 44 is 300 - 256.
  EXPECT_TRUE(HasRect(0, 0, 640, 480, Argb(44, 0, 0, 0)));
}

TEST_F(MissionHud, NoPlayerDrawsNoPlayerPieces) {
  // With no player the index is -1, so the HUD must skip the player's pieces rather than look up a
  // Humans entry.
  PlayerIndex = -1;
  Frame();
  EXPECT_TRUE(Find("STATE").empty());
  EXPECT_EQ(RedLines(), 0u);
}

}  // namespace
}  // namespace hud
