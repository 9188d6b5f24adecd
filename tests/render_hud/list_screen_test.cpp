// The mission select screen: rows with the hovered one highlighted, the
// buttons in their three looks, the list switch, the scroll thumb by its
// state, the pointer and the fade-in.
#include "data/mission_catalogue.h"
#include "hud_fixture.h"

namespace hud {
namespace {

using ListScreen = HudTest;

TEST_F(ListScreen, RowsFromTheListTopWithShadowsAndHover) {
  StateCounter = 5;
  CurrentMission = 7;
  Frame();
  for (int k = 0; k < 8; k++) {
    SCOPED_TRACE(k);
    auto found = Find(MissionCatalogue[5 + k].listName);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].x1, 281);
    EXPECT_EQ(found[0].y1, 171 + 30 * k);
    EXPECT_EQ(found[0].colour, Argb(130, 0, 0, 0));
    EXPECT_EQ(found[0].x2, 20);
    EXPECT_EQ(found[0].y2, 25);
    EXPECT_EQ(found[1].x1, 280);
    EXPECT_EQ(found[1].y1, 170 + 30 * k);
    EXPECT_EQ(found[1].colour, k == 2 ? Argb(255, 255, 140, 140) : Argb(255, 140, 140, 255));
  }
  EXPECT_TRUE(Find(MissionCatalogue[4].listName).empty());
  EXPECT_TRUE(Find(MissionCatalogue[13].listName).empty());
}

TEST_F(ListScreen, ShortAddonListDrawsOnlyItsRowsAndTheSwitch) {
  AddonCount = 3;
  AddonListShown = 1;
  strcpy(AddonNames[0], "alpha");
  strcpy(AddonNames[1], "bravo");
  strcpy(AddonNames[2], "charlie");
  ScrollThumbSize = -1;
  Frame();
  EXPECT_EQ(Find("charlie").size(), 2u);
  EXPECT_EQ(Find("<< STANDARD MISSIONS").size(), 2u);
  EXPECT_TRUE(Find("ADD-ON MISSIONS >>").empty());
  // Panel reaches below the switch; no thumb, only the track.
  EXPECT_TRUE(HasRect(278, 139, 640, 465, Argb(160, 5, 10, 0)));
  EXPECT_TRUE(HasRect(620, 140, 640, 440, Argb(80, 160, 160, 160)));
  for (const Item& i : Items()) {
    EXPECT_FALSE(i.kind == RectItem && i.x1 == 623) << "inner thumb drawn";
  }
  // Both buttons are inactive: a list of three cannot scroll.
  auto down = Find("< DOWN >");
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].colour, Argb(90, 255, 255, 255));
}

TEST_F(ListScreen, ButtonsInactiveHoveredAndPressed) {
  // At the top: UP is drawn once, faint; DOWN is active with its shadow.
  StateCounter = 0;
  Frame();
  auto up = Find("<  UP  >");
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].x1, 279);
  EXPECT_EQ(up[0].y1, 139);
  EXPECT_EQ(up[0].colour, Argb(90, 255, 255, 255));
  auto down = Find("< DOWN >");
  ASSERT_EQ(down.size(), 2u);
  EXPECT_EQ(down[0].colour, Argb(130, 0, 0, 0));
  EXPECT_EQ(down[1].x1, 279);
  EXPECT_EQ(down[1].y1, 409);
  EXPECT_EQ(down[1].colour, Argb(255, 255, 255, 255));

  // Hovered: cyan at its raised place; held over it: sunk onto the shadow.
  StateCounter = 10;
  CurrentMission = HoverUp;
  Frame();
  up = Find("<  UP  >");
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[1].x1, 279);
  EXPECT_EQ(up[1].colour, Argb(255, 100, 255, 255));
  KeyNow[VK_LBUTTON] = 0x80;
  Frame();
  up = Find("<  UP  >");
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[1].x1, 281);
  EXPECT_EQ(up[1].y1, 141);
  // The bottom of the list: DOWN goes faint.
  StateCounter = StandardMissionCount - 8;
  Frame();
  EXPECT_EQ(Find("< DOWN >").size(), 1u);
}

TEST_F(ListScreen, ScrollThumbColourByState) {
  ScrollThumbTop = 100;
  const struct {
    int drag;
    int r, g, b;
  } cases[] = {{0, 200, 200, 40}, {2, 80, 200, 160}, {1, 200, 60, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drag);
    ScrollDrag = c.drag;
    Frame();
    EXPECT_TRUE(HasRect(620, 240, 640, 281, Argb(160, c.r, c.g, c.b)));
    EXPECT_TRUE(HasRect(623, 243, 637, 278, Argb(200, c.r, c.g, c.b)));
  }
}

TEST_F(ListScreen, VersionPointerLogoAndFadeIn) {
  OsSetCursorPos(300, 200);
  SavedListTop = 100;
  Frame();
  auto version = Find("0.96t");
  ASSERT_EQ(version.size(), 2u);
  EXPECT_EQ(version[1].x1, 520);
  EXPECT_EQ(version[1].y1, 74);
  EXPECT_TRUE(HasLine(0, 200, 640, 200, Argb(200, 255, 0, 0)));
  EXPECT_TRUE(HasLine(300, 0, 300, 480, Argb(200, 255, 0, 0)));
  EXPECT_TRUE(HasRect(299, 0, 302, 480, Argb(60, 255, 0, 0)));
  EXPECT_TRUE(HasRect(0, 199, 640, 202, Argb(60, 255, 0, 0)));
  bool logo = false;
  for (const Item& i : Items())
    if (i.kind == PictureItem && i.slot == 31 && i.x1 == 20 && i.y2 == 100) logo = true;
  EXPECT_TRUE(logo);
  EXPECT_TRUE(HasRect(0, 0, 640, 480, Argb(155, 0, 0, 0)));
  SavedListTop = 256;  // the fade-in is over
  Frame();
  for (const Item& i : Items()) {
    bool fade = i.kind == RectItem && i.x2 == 640 && i.y2 == 480 && i.x1 == 0 && i.y1 == 0 &&
                (i.colour & 0xFFFFFFu) == 0;
    EXPECT_FALSE(fade) << "black fade still drawn";
  }
}

}  // namespace
}  // namespace hud
