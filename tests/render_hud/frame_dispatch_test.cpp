// What every state draws around its own overlay: the 3-D pass only where the
// state has one, fog off and screen vertices for the 2-D part, and the
// brightness overlay last.
#include "core/timed_messages.h"
#include "hud_fixture.h"

namespace hud {
namespace {

using DispatchTest = HudTest;

TEST_F(DispatchTest, OverlayIsUnfoggedScreenSpaceAndBrightnessComesLast) {
  struct Case {
    int state, brightness;
    bool brightnessRect;
    int alpha;
  };
  const Case cases[] = {
      {Opening, 0, true, 0},      {MissionSelect, 10, true, 50}, {Briefing, 51, true, 255},
      {Result, 60, true, 44},     {Mission, 0, false, 0},        {Mission, 3, true, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    GameState = c.state;
    ConfigData.Brightness = static_cast<uint8_t>(c.brightness);
    StateCounter = 300;  // past the opening and mission fades
    Frame();
    for (const GfxRecordedDraw& d : GfxRecordingDraws()) {
      if (d.format == GFX_VERTEX_SCREEN) {
        EXPECT_FALSE(d.fog);
      }
    }
    auto items = Items();
    if (items.empty()) {
      EXPECT_FALSE(c.brightnessRect);
      continue;
    }
    Item last = items.back();
    bool white = last.kind == RectItem && last.x1 == 0 && last.y1 == 0 && last.x2 == 640 &&
                 last.y2 == 480 && (last.colour & 0xFFFFFFu) == 0xFFFFFFu;
    EXPECT_EQ(white, c.brightnessRect);
    if (c.brightnessRect) {
      EXPECT_EQ(last.colour >> 24, static_cast<uint32_t>(c.alpha));
    }
  }
}

TEST_F(DispatchTest, PagesHaveNoThreeDimensionalPass) {
  for (int state : {Briefing, Result}) {
    GameState = state;
    Frame();
    for (const GfxRecordedDraw& d : GfxRecordingDraws()) EXPECT_EQ(d.format, GFX_VERTEX_SCREEN);
    // The page starts with the logo under its panel.
    Item first = Items().front();
    EXPECT_EQ(first.kind, PictureItem);
    EXPECT_EQ(first.slot, 31);
    EXPECT_EQ(first.colour >> 24, 100u);
  }
}

TEST_F(DispatchTest, TimedMessagesComeAfterTheStateOverlay) {
  GameState = Result;
  ShowTimedMessage(10, 20, 8, 8, "NOTE", 255, 0, 0);
  for (int i = 0; i < 40; i++) AgeTimedMessages();
  Frame();
  auto items = Items();
  size_t note = 0, stats = 0;
  for (size_t i = 0; i < items.size(); i++) {
    if (items[i].text == "NOTE") note = i;
    if (items[i].text.rfind("Kill", 0) == 0) stats = i;
  }
  EXPECT_GT(note, stats);
  EXPECT_EQ(items[note].colour, Argb(255, 255, 0, 0));
}

}  // namespace
}  // namespace hud
