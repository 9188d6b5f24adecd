// The generated models and textures of the staged tree: every fixed model
// file there loads, and a scene drawn from them is written to
// content_scene.png.  Skipped while the staged tree has no models.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/image.h"
#include "platform/xmesh.h"
#include "render/map_buffers.h"
#include "render/skins.h"
#include "scene_fixture.h"
#include "scene_frame.h"
#include "world/blockmap.h"
#include "world_blockmap/map_fixture.h"

namespace {

bool HaveStagedModels() {
  struct stat st;
  return stat(SELKHAR_STAGE "/data/model/up0.x", &st) == 0;
}

TEST(StagedModels, EveryFixedModelThatExistsLoads) {
  if (!HaveStagedModels()) GTEST_SKIP() << "no generated models staged yet";
  int present = 0;
  for (int k = 0; k < MeshSlotCount; k++) {
    if (!MeshSlotFiles[k]) continue;
    std::string path = std::string(SELKHAR_STAGE) + "/" + (MeshSlotFiles[k] + 2);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) continue;
    present++;
    XMeshData m;
    EXPECT_TRUE(XMeshLoadFile(path.c_str(), &m)) << path;
    EXPECT_GE(m.subsets.size(), 1u) << path;
  }
  EXPECT_GT(present, 0);
}

class StagedScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveStagedModels()) GTEST_SKIP() << "no generated models staged yet";
    OsUseHeadless();
    GfxUseOffscreenGl();
    ASSERT_TRUE(GfxOpen() && GfxCreateDevice(GFX_DEVICE_HARDWARE, GfxPresentParams{}));
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
    ASSERT_EQ(chdir(SELKHAR_STAGE), 0);
    const int made = MeshCopiesMadeAtLoad;
    LoadFixedMeshes();
    madeAtLoad_ = MeshCopiesMadeAtLoad - made;
    for (int t = 0; t < TextureSlotCount; t++)
      if (TextureSlotFiles[t]) LoadTextureSlot(t, TextureSlotFiles[t], 0);
  }
  void TearDown() override {
    if (!HaveStagedModels()) return;
    ASSERT_EQ(chdir(cwd_), 0);
    ReleaseBlockMap();
    BlockCount = 0;
    ReleaseMeshes();
    for (int t = 0; t < TextureSlotCount; t++) ReleaseTextureSlot(t);
    GfxReleaseDevice();
    GfxClose();
    GfxUseGl();
  }
  char cwd_[4096];
  int madeAtLoad_ = 0;
};

// Start-up only uploads the far copies the content build made: every fixed
// model and in-between pose finds its own, and they are what a load would
// have made of it.
TEST_F(StagedScene, EveryFixedModelTakesTheFarCopiesMadeWithIt) {
  EXPECT_EQ(madeAtLoad_, 0);
  int withCopies = 0;
  for (int s = 0; s < MeshSlotCount; s++) {
    const MeshSlot& m = MeshSlots[s];
    if (!m.vertices) continue;
    SCOPED_TRACE(s);
    auto* v = static_cast<const GfxMeshVertex*>(GfxLockVertexBuffer(m.vertices));
    const uint32_t* i = GfxLockIndexBuffer(m.indices);
    ASSERT_TRUE(v && i);
    std::vector<MeshLevel> made = MeshBuildLevels(&v->x, &v->u, m.vertexCount,
                                                  sizeof(GfxMeshVertex), i, m.triangleCount * 3);
    GfxUnlockVertexBuffer(m.vertices);
    GfxUnlockIndexBuffer(m.indices);
    ASSERT_EQ(m.levelCount, static_cast<int>(made.size()));
    for (int l = 0; l < m.levelCount; l++) {
      EXPECT_EQ(m.levels[l].triangleCount, static_cast<int>(made[l].indices.size() / 3));
      EXPECT_NEAR(m.levels[l].error, made[l].error, 1e-4f * (1 + made[l].error));
    }
    withCopies += m.levelCount > 0;
  }
  EXPECT_GE(withCopies, 30);  // the characters, the poses and the guns
}

Human& Put(int slot, int type, int weapon, float x, float z, float yaw, int frame) {
  Human& h = Humans[slot];
  h = Human{};
  h.state = 2;
  h.type = static_cast<int8_t>(type);
  h.weapon[0] = h.weapon[1] = static_cast<int8_t>(weapon);
  h.slot = 1;
  h.x = x;
  h.z = z;
  h.yaw = h.legYaw = yaw;
  h.pitch = -0.1f;
  h.animFrame = static_cast<int8_t>(frame);
  return h;
}

TEST_F(StagedScene, CharactersAndWeaponsOnAFloor) {
  // A floor with a wall behind, in a plain grey of the map's texture 0.
  std::vector<uint32_t> grey(64 * 64, 0xFF8A8478u);
  TextureSlots[0] = GfxCreateTexture(64, 64, 4, grey.data());
  UseBlocks({MakeBox(-8, -1, -2, 8, 0, 14), MakeBox(-8, 0, 12, 8, 4, 13)});
  CreateBlockMapBuffers();
  for (Human& h : Humans) h = Human{};
  for (Pickup& p : Pickups) p = Pickup{};
  ClearArticles();
  ClearEffects();
  ClearDecals();
  Put(0, 2, 10, -1.6f, 5, 2.6f, 0);    // green soldier, AK47, standing, facing us
  Put(1, 5, 7, 0, 6, 3.1415927f, 4);  // white soldier, UMP, running
  Put(2, 13, 0, 1.6f, 5, -2.4f, 16);  // a civilian walking, empty hands
  Put(3, 10, 12, 3.4f, 8, 3.6f, 0);   // the robot with an M249
  const int weapons[] = {1, 2, 3, 5, 9, 11, 19, 21};
  for (int i = 0; i < 8; i++) {
    Pickup& p = Pickups[i];
    p.weapon = static_cast<int8_t>(weapons[i]);
    p.x = -2.8f + i * 0.8f;
    p.y = 0.04f;
    p.z = 2.6f;
    p.yaw = 0.3f * i;
  }
  LoadSkinTextures();
  GameState = Mission;
  SkyIndex = 0;
  PlayerIndex = -1;
  FirstPersonView = 0;
  ConfigData.ParticleEffects = 1;
  Camera = {0, 1.7f, -0.5f, 0, -0.12f, 0};

  DrawSceneFrame();
  ASSERT_EQ(chdir(cwd_), 0);
  EXPECT_TRUE(GfxSaveBackBufferPng("content_scene.png"));
  ASSERT_EQ(chdir(SELKHAR_STAGE), 0);
  std::vector<uint32_t> px(640 * 480);
  ASSERT_TRUE(GfxReadBackBuffer(px.data()));
  // The middle character covers the centre column around chest height with
  // something other than the wall's grey.
  int different = 0;
  for (int y = 150; y < 260; y++) {
    uint32_t c = px[y * 640 + 320] & 0xFFFFFF;
    int r = c >> 16, g = (c >> 8) & 255, b = c & 255;
    if (std::abs(r - g) > 12 || std::abs(g - b) > 12 || r < 60) different++;
  }
  EXPECT_GT(different, 20);

  // In profile, aiming, one of them fallen over: written for a look only.
  Humans[0].yaw = Humans[0].legYaw = 1.5707964f;
  Humans[0].pitch = 0.2f;
  Humans[1].yaw = Humans[1].legYaw = -1.5707964f;
  Humans[2].yaw = Humans[2].legYaw = 1.5707964f;
  Humans[3].tilt = -1.2f;
  Humans[3].state = 1;
  DrawSceneFrame();
  ASSERT_EQ(chdir(cwd_), 0);
  EXPECT_TRUE(GfxSaveBackBufferPng("content_profile.png"));
  ASSERT_EQ(chdir(SELKHAR_STAGE), 0);
  GfxReleaseTexture(TextureSlots[0]);
  TextureSlots[0] = nullptr;
}

}  // namespace
