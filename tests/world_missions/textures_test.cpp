// What missions and briefings load into the texture slots, and the mission
// message on screen, on the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/briefing_load.h"
#include "app/flow.h"
#include "app/mission_load.h"
#include "combat/human.h"
#include "core/game.h"
#include "mission_fixtures.h"
#include "platform/gfx_recording.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/hud.h"
#include "render/overlay.h"
#include "render/skins.h"
#include "world/addons.h"
#include "world/briefing.h"
#include "world/mission.h"
#include "world/points.h"
#include "world/population.h"

using mfix::Pt;

namespace {

// A 2 x 2 24-bit picture.
std::vector<uint8_t> Bmp() {
  std::vector<uint8_t> b = {'B', 'M'};
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  u32(54 + 16);
  u32(0);
  u32(54);
  u32(40);
  u32(2);
  u32(2);
  u16(1);
  u16(24);
  u32(0);
  u32(16);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  for (int row = 0; row < 2; row++) {
    for (int i = 0; i < 6; i++) b.push_back(static_cast<uint8_t>(40 * row + i));
    b.push_back(0);
    b.push_back(0);
  }
  return b;
}

class MissionTextures : public ::testing::Test {
 protected:
  mfix::ScratchDir dir;
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(mfix::UseHeadlessDisplay());
    Running = 1;
    AddonListShown = 0;
    SkyIndex = 0;
    PlayerIndex = -1;
  }
  void TearDown() override {
    ReleaseScreenFont(0);
    ReleaseDisplay();
    GfxUseGl();
  }
  static void Mission(int row, const std::vector<Pt>& points, const std::string& briefing) {
    const MissionEntry& m = MissionCatalogue[row];
    std::string d = m.mapDir;
    mfix::WriteBytes(d + "temp.bd1", mfix::BlockFile({{-10, 0, -10, 10, 1, 10}}));
    mfix::WriteBytes(d + m.pointName + ".pd1", mfix::PointFile(points));
    mfix::WriteText(d + m.pointName + ".txt", briefing);
  }
};

TEST_F(MissionTextures, SkyAndBriefingPicturesComeFromTheBriefing) {
  mfix::WriteBytes("data/sky/sky5.bmp", Bmp());
  mfix::WriteBytes("data/briefing/a.bmp", Bmp());
  mfix::WriteBytes("data/briefing/b.bmp", Bmp());
  std::vector<Pt> points = {{0, 0, 0, 0, 0, 2, 0, 50}, {0, 11, 0, 0, 1, 50, 0, 0}};
  Mission(3, points, "a\r\nb\r\n5\r\nText\r\n");
  Mission(4, points, "a\r\n!\r\n0\r\nText\r\n");
  CurrentMission = 3;
  LoadBriefing();
  EXPECT_NE(TextureSlots[BriefingPicture1Slot], nullptr);
  EXPECT_NE(TextureSlots[BriefingPicture2Slot], nullptr);
  EXPECT_EQ(StateCounter, 1);
  LoadMission(0);
  EXPECT_EQ(SkyIndex, 5);
  EXPECT_NE(TextureSlots[SkyTextureSlot], nullptr);
  LoadMission(0);  // the restart keeps the sky
  EXPECT_NE(TextureSlots[SkyTextureSlot], nullptr);

  CurrentMission = 4;
  LoadBriefing();
  EXPECT_EQ(StateCounter, 0);
  LoadMission(0);
  EXPECT_EQ(SkyIndex, 0);
  EXPECT_EQ(TextureSlots[SkyTextureSlot], nullptr);  // released, none loaded

  // A sky picture that is missing leaves no sky texture.
  Mission(4, points, "a\r\n!\r\n2\r\nText\r\n");
  LoadBriefing();
  LoadMission(0);
  EXPECT_EQ(SkyIndex, 2);
  EXPECT_EQ(TextureSlots[SkyTextureSlot], nullptr);
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
}

TEST_F(MissionTextures, TenSkinSlotsInFirstComeOrder) {
  // One character of each of eleven types with different skins.
  std::vector<Pt> points;
  std::vector<int> types;
  std::set<int> skins;
  for (int t = 0; t < HumanTypeCount && types.size() < 11; t++)
    if (skins.insert(HumanTypeTable[t].skin).second) types.push_back(t);
  ASSERT_EQ(types.size(), 11u);
  for (size_t i = 0; i < types.size(); i++) {
    points.push_back({0, 0, 0, 0, 0, types[i], 1, static_cast<int>(60 + i)});
    points.push_back({static_cast<float>(i * 10), 11, 0, 0, 1, static_cast<int>(60 + i), 0, static_cast<int>(i)});
    mfix::WriteBytes(std::string("data/model/") + SkinFileNames[HumanTypeTable[types[i]].skin] + ".bmp", Bmp());
  }
  Mission(1, points, "");
  CurrentMission = 1;
  LoadMission(0);
  for (size_t i = 0; i < types.size(); i++) {
    int skin = HumanTypeTable[types[i]].skin;
    if (i < 10) {
      EXPECT_EQ(SkinTextureMap[skin], FirstSkinSlot + i) << i;
      EXPECT_NE(TextureSlots[FirstSkinSlot + i], nullptr);
    } else {
      EXPECT_EQ(SkinTextureMap[skin], SkinNotLoaded);  // the eleventh goes without
    }
  }
  // The next mission starts the map afresh.
  Mission(1, {points[0], points[1]}, "");
  LoadMission(0);
  EXPECT_EQ(SkinTextureMap[HumanTypeTable[types[0]].skin], FirstSkinSlot);
  EXPECT_EQ(SkinTextureMap[HumanTypeTable[types[1]].skin], SkinNotLoaded);
  for (int s = FirstSkinSlot + 1; s < FirstSkinSlot + SkinSlotCount; s++) EXPECT_EQ(TextureSlots[s], nullptr);
}

TEST_F(MissionTextures, SkinsAreDecodedOnceAndKeptWhileMissionsUseThem) {
  // Twelve types with different skins; a mission shows some of them.
  std::vector<int> types;
  std::set<int> skins;
  for (int t = 0; t < HumanTypeCount && types.size() < 12; t++)
    if (skins.insert(HumanTypeTable[t].skin).second) types.push_back(t);
  ASSERT_EQ(types.size(), 12u);
  for (int t : types)
    mfix::WriteBytes(std::string("data/model/") + SkinFileNames[HumanTypeTable[t].skin] + ".bmp", Bmp());
  auto show = [&](std::vector<int> which) {
    std::vector<Pt> points;
    for (size_t i = 0; i < which.size(); i++) {
      points.push_back({0, 0, 0, 0, 0, types[which[i]], 1, static_cast<int>(60 + i)});
      points.push_back({static_cast<float>(i * 10), 11, 0, 0, 1, static_cast<int>(60 + i), 0, 0});
    }
    Mission(1, points, "");
    CurrentMission = 1;
    GfxRecordingClear();
    LoadMission(0);
    return GfxRecordingCount("CreateTexture");
  };
  const int map = show({});  // what a mission creates besides skins
  const int base = GfxRecordingLiveTextures();
  const struct {
    std::vector<int> shown;
    int decoded;  // skins made this load
  } loads[] = {
      {{0, 1, 2}, 3},
      {{0, 1, 2}, 0},                   // the restart
      {{2, 3}, 1},                      // the next mission shares one, 0 and 1 go
      {{4, 5, 6, 7, 8, 9, 10, 11}, 8},  // nothing shared: all new
      {{11, 3}, 1},                     // a skin dropped before is decoded again
      {{0}, 1},
  };
  for (const auto& l : loads) {
    SCOPED_TRACE(::testing::PrintToString(l.shown));
    EXPECT_EQ(show(l.shown) - map, l.decoded);
    for (size_t i = 0; i < l.shown.size(); i++) {
      const int skin = HumanTypeTable[types[l.shown[i]]].skin;
      ASSERT_EQ(SkinTextureMap[skin], FirstSkinSlot + i);
      EXPECT_TRUE(SkinTextureKept(TextureSlots[FirstSkinSlot + i]));
    }
    for (int s = FirstSkinSlot + static_cast<int>(l.shown.size()); s < FirstSkinSlot + SkinSlotCount; s++)
      EXPECT_EQ(TextureSlots[s], nullptr);
    // Only this mission's skins are held, and the others went before the
    // new ones were made: the last release comes before the last creation.
    EXPECT_EQ(GfxRecordingLiveTextures(), base + static_cast<int>(l.shown.size()));
    const auto& calls = GfxRecordingCalls();
    size_t lastCreate = 0, lastRelease = 0;
    for (size_t c = 0; c < calls.size(); c++) {
      if (calls[c].rfind("CreateTexture", 0) == 0) lastCreate = c;
      if (calls[c].rfind("ReleaseTexture", 0) == 0) lastRelease = c;
    }
    if (l.decoded > 0) {
      EXPECT_LT(lastRelease, lastCreate);
    }
  }
  // Releasing a skin's slot leaves the skin to the next load; the display's
  // release takes them all.
  GfxTexture first = TextureSlots[FirstSkinSlot];
  ReleaseTextureSlot(FirstSkinSlot);
  EXPECT_TRUE(SkinTextureKept(first));
  const int live = GfxRecordingLiveTextures();
  ReleaseSkinTextures();
  EXPECT_EQ(GfxRecordingLiveTextures(), live - 1);
  EXPECT_FALSE(SkinTextureKept(first));
  for (int s = FirstSkinSlot; s < FirstSkinSlot + SkinSlotCount; s++) EXPECT_EQ(TextureSlots[s], nullptr);
}

TEST_F(MissionTextures, AnotherMissionsSkinsGoBeforeItsMapAndSky) {
  mfix::WriteBytes("data/sky/sky5.bmp", Bmp());
  std::vector<int> types;
  std::set<int> skins;
  for (int t = 0; t < HumanTypeCount && types.size() < 2; t++)
    if (skins.insert(HumanTypeTable[t].skin).second) types.push_back(t);
  for (int t : types)
    mfix::WriteBytes(std::string("data/model/") + SkinFileNames[HumanTypeTable[t].skin] + ".bmp", Bmp());
  auto one = [](int type) {
    return std::vector<Pt>{{0, 0, 0, 0, 0, type, 1, 60}, {0, 11, 0, 0, 1, 60, 0, 0}};
  };
  Mission(3, one(types[0]), "a\r\n!\r\n5\r\nText\r\n");
  Mission(4, one(types[1]), "a\r\n!\r\n5\r\nText\r\n");
  // The first CreateTexture of a load is its map's; the releases before it.
  auto releasesBeforeMap = [] {
    int n = 0;
    for (const std::string& c : GfxRecordingCalls()) {
      if (c.rfind("CreateTexture", 0) == 0) break;
      n += c.rfind("ReleaseTexture", 0) == 0;
    }
    return n;
  };
  CurrentMission = 3;
  LoadBriefing();
  LoadMission(0);
  GfxRecordingClear();
  LoadMission(0);  // the restart keeps its skin to the end
  const int restart = releasesBeforeMap();
  EXPECT_EQ(GfxRecordingCount("CreateTexture"), GfxRecordingCount("ReleaseTexture"));
  CurrentMission = 4;
  LoadBriefing();
  GfxRecordingClear();
  LoadMission(0);
  EXPECT_EQ(releasesBeforeMap(), restart + 1);  // mission 3's skin went first
  EXPECT_EQ(SkinTextureMap[HumanTypeTable[types[1]].skin], FirstSkinSlot);
  EXPECT_EQ(SkinTextureMap[HumanTypeTable[types[0]].skin], SkinNotLoaded);
}

TEST_F(MissionTextures, AddonPicturesAndObjectTexture) {
  mfix::WriteBytes("addon/p1.bmp", Bmp());
  mfix::WriteBytes("addon/obj.bmp", Bmp());
  mfix::WriteText("addon/obj.txt", "addon/none.x\n.\\addon\\obj.bmp\n20\n10\nnone.wav\n2\n");
  mfix::WriteText("addon/a.mif", "A\nT\nb\np\n0\n0\n.\\addon\\obj.txt\n.\\addon\\p1.bmp\n!\n");
  ScanAddons();
  AddonListShown = 1;
  CurrentMission = 0;
  LoadBriefing();
  EXPECT_NE(TextureSlots[BriefingPicture1Slot], nullptr);
  EXPECT_NE(TextureSlots[AddonArticleTextureSlot], nullptr);
  // A second briefing whose object file is missing: kind 12 loses its texture.
  mfix::WriteText("addon/a.mif", "A\nT\nb\np\n0\n0\nmissing.txt\n.\\addon\\p1.bmp\n!\n");
  LoadBriefing();
  EXPECT_EQ(TextureSlots[AddonArticleTextureSlot], nullptr);
}

class MissionMessageDrawing : public MissionTextures {
 protected:
  void SetUp() override {
    MissionTextures::SetUp();
    CreateScreenFont(0, 18);
  }
  // The alphas of the two texts drawn this frame (shadow, text), and whether
  // the shadow lies one pixel right of and below the text.
  std::vector<int> Alphas() {
    GfxSetVertexFormat(GFX_VERTEX_SCREEN);
    GfxRecordingClear();
    DrawMissionMessage();
    std::vector<int> alphas;
    const auto& draws = GfxRecordingDraws();
    for (const GfxRecordedDraw& d : draws)
      if (d.format == GFX_VERTEX_SCREEN && d.vertexCount() > 0) alphas.push_back(static_cast<int>(d.screen(0).colour >> 24));
    if (draws.size() == 2) {
      // Black shadow one pixel right of and below the white text.
      EXPECT_EQ(draws[0].screen(0).colour & 0xFFFFFF, 0u);
      EXPECT_EQ(draws[1].screen(0).colour & 0xFFFFFF, 0xFFFFFFu);
      EXPECT_FLOAT_EQ(draws[0].screen(0).x - draws[1].screen(0).x, 1.0f);
      EXPECT_FLOAT_EQ(draws[0].screen(0).y - draws[1].screen(0).y, 1.0f);
    }
    return alphas;
  }
};

TEST_F(MissionMessageDrawing, DimmedWhileFadingFullInBetween) {
  std::strcpy(MissionMessage[2], "Reach the exit");
  EXPECT_TRUE(Alphas().empty());  // nothing shown
  ShowMissionMessage(2);
  struct Case {
    int counter;
    std::vector<int> alphas;
  } cases[] = {{0, {100, 130}}, {3, {100, 130}}, {4, {200, 255}}, {162, {200, 255}}, {163, {100, 130}},
               {166, {100, 130}}};
  for (const Case& c : cases) {
    MissionMessageTimer = c.counter;
    EXPECT_EQ(Alphas(), c.alphas) << "counter " << c.counter;
  }
}

}  // namespace
