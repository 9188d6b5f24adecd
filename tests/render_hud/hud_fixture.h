// The recording device under the headless os with distinct 1 x 1 textures
// in the slots the screens use, and a reader that turns the recorded draws
// back into what a player sees: text runs, rectangles, lines and pictures.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/input.h"
#include "app/reset_tables.h"
#include "combat/human.h"
#include "combat/stats.h"
#include "core/config.h"
#include "core/game.h"
#include "core/timed_messages.h"
#include "platform/gfx_recording.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/hud.h"
#include "render/overlay.h"
#include "world/addons.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/objectives.h"
#include "world/points.h"

namespace hud {

enum ItemKind { TextItem, RectItem, LineItem, PictureItem, OtherItem };

struct Item {
  ItemKind kind;
  std::string text;  // TextItem
  float x1, y1, x2, y2;  // text: first glyph's corner and one glyph's size in x2, y2
  uint32_t colour;
  int slot;  // PictureItem: texture slot
};

inline int SlotOf(GfxTexture t) {
  if (!t) return -1;
  for (int s = 0; s < TextureSlotCount; s++)
    if (TextureSlots[s] == t) return s;
  return -2;
}

// Consecutive glyphs of one colour, size and baseline, each one width to the
// right of the last, make one text item.
inline std::vector<Item> Items() {
  std::vector<Item> out;
  for (const GfxRecordedDraw& d : GfxRecordingDraws()) {
    if (d.format != GFX_VERTEX_SCREEN) {
      out.push_back({OtherItem, "", 0, 0, 0, 0, 0, -1});
      continue;
    }
    if (d.type == GFX_LINE_STRIP) {
      out.push_back({LineItem, "", d.screen(0).x, d.screen(0).y, d.screen(1).x, d.screen(1).y,
                     d.screen(0).colour, -1});
      continue;
    }
    if (d.type != GFX_TRIANGLE_FAN || d.vertexCount() != 4) {
      out.push_back({OtherItem, "", 0, 0, 0, 0, 0, -1});
      continue;
    }
    const GfxScreenVertex& a = d.screen(3);  // (x1, y1)
    const GfxScreenVertex& b = d.screen(1);  // (x2, y2)
    int slot = SlotOf(d.texture);
    bool glyph = slot == 30 && (a.u > 0.0f || a.v > 0.0f || b.u < 1.0f);
    if (!glyph) {
      out.push_back({slot == -1 ? RectItem : PictureItem, "", a.x, a.y, b.x, b.y, a.colour, slot});
      continue;
    }
    int c = static_cast<int>(a.v / 0.0625f) * 16 + static_cast<int>(a.u / 0.0625f);
    float w = b.x - a.x, h = b.y - a.y;
    if (!out.empty()) {
      Item& last = out.back();
      if (last.kind == TextItem && last.colour == a.colour && last.y1 == a.y &&
          std::fabs(last.x2 - w) < 0.01f && std::fabs(last.y2 - h) < 0.01f &&
          std::fabs(last.x1 + w * static_cast<float>(last.text.size()) - a.x) < 0.01f) {
        last.text.push_back(static_cast<char>(c));
        continue;
      }
    }
    out.push_back({TextItem, std::string(1, static_cast<char>(c)), a.x, a.y, w, h, a.colour, 30});
  }
  return out;
}

inline std::vector<Item> Texts() {
  std::vector<Item> t;
  for (const Item& i : Items())
    if (i.kind == TextItem) t.push_back(i);
  return t;
}

// The text items that read exactly `text`, in drawing order.
inline std::vector<Item> Find(const std::string& text) {
  std::vector<Item> t;
  for (const Item& i : Items())
    if (i.kind == TextItem && i.text == text) t.push_back(i);
  return t;
}

inline bool HasRect(float x1, float y1, float x2, float y2, uint32_t colour) {
  for (const Item& i : Items())
    if (i.kind == RectItem && i.x1 == x1 && i.y1 == y1 && i.x2 == x2 && i.y2 == y2 &&
        i.colour == colour)
      return true;
  return false;
}

inline bool HasLine(float x1, float y1, float x2, float y2, uint32_t colour) {
  for (const Item& i : Items())
    if (i.kind == LineItem && i.x1 == x1 && i.y1 == y1 && i.x2 == x2 && i.y2 == y2 &&
        i.colour == colour)
      return true;
  return false;
}

inline uint32_t Argb(int a, int r, int g, int b) { return ColourArgb(a, r, g, b); }

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    GfxUseRecording();
    GfxRecordingFailOpen(false);
    GfxRecordingFailDevice(GFX_DEVICE_HARDWARE, false);
    GfxRecordingLoseDevice(0);
    GfxRecordingFailResets(0);
    ASSERT_EQ(CreateDisplay(), 1);
    for (int s : {10, 30, 31, 42, 43}) {
      uint32_t texel = 0xFF000000u | static_cast<uint32_t>(s);
      ReleaseTextureSlot(s);
      TextureSlots[s] = GfxCreateTexture(1, 1, 1, &texel);
    }
    ResetGameTables();
    ConfigData.Brightness = 0;
    ConfigData.CrosshairStyle = 0;
    GameState = MissionSelect;
    SavedListTop = 255;
    FramesPerSecond = 34;
    CurrentMission = HoverNothing;
    ScrollThumbSize = 41;
    OsSetCursorPos(600, 20);
  }
  void TearDown() override {
    ReleaseDisplay();
    GfxUseGl();
  }
  // One frame's content, as RenderFrame draws it between the view and Present.
  static void Frame() {
    GfxRecordingClear();
    DrawFrameContent();
  }
  // A player in slot 0 with a weapon in hand.
  static Human& Player(int weapon, int hp = 100) {
    PlayerIndex = 0;
    Human& p = Humans[0];
    p.state = HumanActive;
    p.hp = static_cast<int16_t>(hp);
    p.slot = 0;
    p.weapon[0] = static_cast<int8_t>(weapon);
    p.magazine[0] = 17;
    p.spare[0] = 51;
    p.hitFrom = NoHitFrom;
    return p;
  }
};

}  // namespace hud
