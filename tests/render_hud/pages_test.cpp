// The briefing and result pages and the opening's bars and fades.
#include <cstdio>

#include "data/mission_catalogue.h"
#include "hud_fixture.h"

namespace hud {
namespace {

using Pages = HudTest;

// Matches only pictures in the pages' near-opaque white, so one drawn in the right place with
// another tint does not count.
bool HasPicture(int slot, float x1, float y1, float x2, float y2) {
  for (const Item& i : Items())
    if (i.kind == PictureItem && i.slot == slot && i.x1 == x1 && i.y1 == y1 && i.x2 == x2 &&
        i.y2 == y2 && i.colour == Argb(240, 255, 255, 255))
      return true;
  return false;
}

TEST_F(Pages, BriefingHeadingTitlePromptAndPictures) {
  GameState = Briefing;
  CurrentMission = 3;
  // On this page StateCounter selects the layout, 0 for one picture and 1 for two, while
  // FrameCount drives the animation.
  StateCounter = 0;
  FrameCount = 27;  // 2 into the pulse, 27 into the echo
  Frame();
  auto heading = Find("BRIEFING");
  ASSERT_EQ(heading.size(), 1u);
  EXPECT_EQ(heading[0].x1, 320 - 4 * 60);
  EXPECT_EQ(heading[0].y1, 30);
  // The pulse dims the heading by 8 a frame, here 2 * 8 = 16.
  EXPECT_EQ(heading[0].colour, Argb(255 - 16, 240, 220, 20));
  const char* title = MissionCatalogue[3].title;
  auto t = Find(title);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].y1, 90);
  EXPECT_EQ(t[0].x1, 320 - static_cast<float>(strlen(title)) * 9);
  EXPECT_EQ(t[0].colour, Argb(255, 255, 100, 20));
  auto prompt = Find("LEFT CLICK TO BEGIN");
  ASSERT_EQ(prompt.size(), 2u);
  EXPECT_EQ(prompt[0].x1, 250);
  EXPECT_EQ(prompt[0].y1, 430);
  // The second hit is the echo, which grows and fades out of the solid prompt. At frame 27 it is
  // 27 taller and 13.5 higher, so its middle stays at 442, and its alpha is down to 180 - 162 =
  // 18.
  EXPECT_FLOAT_EQ(prompt[1].x1, 250 - 1.71f * 27);
  EXPECT_FLOAT_EQ(prompt[1].y1, 430 - 13.5f);
  EXPECT_FLOAT_EQ(prompt[1].y2, 24 + 27);
  EXPECT_EQ(prompt[1].colour >> 24, static_cast<uint32_t>(180 - 6 * 27));
  EXPECT_TRUE(HasPicture(42, 40, 180, 200, 330));
  EXPECT_FALSE(HasPicture(43, 40, 300, 200, 450));
  StateCounter = 1;  // two pictures
  Frame();
  EXPECT_TRUE(HasPicture(42, 40, 130, 200, 280));
  EXPECT_TRUE(HasPicture(43, 40, 300, 200, 450));
}

TEST_F(Pages, AddonTitleOnTheAddonList) {
  GameState = Result;
  // With the add-on list shown, the title comes from AddonTitle and not from the mission
  // catalogue.
  AddonListShown = 1;
  AddonCount = 1;
  strcpy(AddonTitle, "NIGHT RAID");
  Frame();
  auto t = Find("NIGHT RAID");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].y1, 100);
  EXPECT_EQ(t[0].colour, Argb(255, 100, 120, 255));
}

TEST_F(Pages, ResultBannerByOutcome) {
  GameState = Result;
  MissionResult = 1;
  Frame();
  auto ok = Find("mission successful");
  ASSERT_EQ(ok.size(), 1u);
  EXPECT_EQ(ok[0].colour, Argb(255, 10, 255, 20));
  EXPECT_EQ(ok[0].y1, 150);
  MissionResult = 2;
  Frame();
  auto bad = Find("mission failure");
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(bad[0].colour, Argb(255, 255, 0, 0));
  EXPECT_TRUE(Find("mission successful").empty());
}

TEST_F(Pages, ResultStatistics) {
  struct Case {
    int frames, fired, bullets, pellets, kills, heads, pelletHeads;
    const char *time, *onTarget, *accuracy, *kill;
  };
  // A frame counts as about 0.03 seconds, fractions dropped: 333 frames are 9.99 seconds and read
  // 9. Pellets are divided by three and rounded down before they are added: 4 bullets and 7
  // pellets give 4 + 2 = 6 rounds on target, and 6 of 30 fired is 20.0%. Head shots work the same
  // way, 2 + 6 / 3 = 4, while kills are shown as they are.
  const Case cases[] = {
      // 2000 frames are 60.000002 seconds: one minute, the seconds padded.
      {2000, 0, 0, 0, 0, 0, 0, "Time  1min  0sec", "Rounds on target  0", "Accuracy rate  0.0%",
       "Kill  0 / HeadShot  0"},
      // Rounds fired and none on target still reads 0.0.
      {333, 40, 0, 2, 0, 0, 2, "Time  0min  9sec", "Rounds on target  0", "Accuracy rate  0.0%",
       "Kill  0 / HeadShot  0"},
      // Three pellets count as one round on target and one head shot.
      {12345, 30, 4, 7, 5, 2, 6, "Time  6min 10sec", "Rounds on target  6",
       "Accuracy rate  20.0%", "Kill  5 / HeadShot  4"},
      // Every round on target.
      {60000, 3, 3, 0, 3, 3, 0, "Time  30min  0sec", "Rounds on target  3",
       "Accuracy rate  100.0%", "Kill  3 / HeadShot  3"},
  };
  GameState = Result;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    MissionFrames = c.frames;
    RoundsFired = c.fired;
    BulletHits = c.bullets;
    PelletHits = c.pellets;
    Kills = c.kills;
    HeadShots = c.heads;
    PelletHeadShots = c.pelletHeads;
    Frame();
    char fired[40];
    snprintf(fired, sizeof fired, "Rounds fired  %d", c.fired);
    const std::pair<const char*, float> lines[] = {
        {c.time, 210}, {fired, 260}, {c.onTarget, 310}, {c.accuracy, 360}, {c.kill, 410}};
    for (const auto& [text, y] : lines) {
      // A whole line is found as one item only because its spaces are drawn as glyphs too; a
      // skipped space would split the run in Items().
      auto found = Find(text);
      ASSERT_EQ(found.size(), 1u) << text;
      EXPECT_EQ(found[0].y1, y);
      // Glyphs are 20 wide, so 10 a letter centres the line on 320: the 19 letters of "Rounds on
      // target  6" start at 130.
      EXPECT_EQ(found[0].x1, 320 - static_cast<float>(strlen(text)) * 10);
      EXPECT_EQ(found[0].x2, 20);
      EXPECT_EQ(found[0].y2, 30);
      EXPECT_EQ(found[0].colour, Argb(255, 255, 255, 255));
    }
  }
}

TEST_F(Pages, NoRoundsFiredButHitsGiveNoInfiniteRate) {
  // Hits without a round fired would divide by zero, so the rate must come out as 0 instead. The
  // figures are computed directly, with no page drawn.
  BulletHits = 2;
  RoundsFired = 0;
  EXPECT_EQ(ComputeResultFigures().accuracy, 0.0f);
}

// The black over the whole opening screen at a frame, or -1 for none.
int OpeningFade(int frame) {
  GameState = Opening;
  StateCounter = frame;
  GfxRecordingClear();
  // Draws the overlay alone, since a whole frame ends with the brightness rectangle, which also
  // covers the full height and would be taken for the fade.
  DrawOpeningOverlay();
  // -1 keeps "no rectangle" apart from one drawn with alpha 0, as at frame 372. The height test
  // below leaves out the two bars, which are only 40 high.
  int alpha = -1;
  for (const Item& i : Items())
    if (i.kind == RectItem && i.y1 == 0 && i.y2 == 480) alpha = static_cast<int>(i.colour >> 24);
  return alpha;
}

TEST_F(Pages, OpeningBarsAndFades) {
  GameState = Opening;
  StateCounter = 100;
  Frame();
  EXPECT_TRUE(HasRect(0, 0, 640, 40, Argb(255, 0, 0, 0)));
  EXPECT_TRUE(HasRect(0, 440, 640, 480, Argb(255, 0, 0, 0)));
  // The black starts full and loses 4 a frame, 255 - 4 * 63 = 3, and is gone at 64. From 372 it
  // returns at 2 a frame, 2 * 28 = 56 at frame 400, and stays at 255 from 500 on.
  const int cases[][2] = {{0, 255}, {1, 251}, {63, 3}, {64, -1}, {371, -1},
                          {372, 0}, {400, 56}, {499, 254}, {500, 255}, {549, 255}};
  for (const auto& c : cases) EXPECT_EQ(OpeningFade(c[0]), c[1]) << "frame " << c[0];
}

}  // namespace
}  // namespace hud
