// A recording device with every fixed mesh slot loaded from tagged fixture
// files (the first vertex of slot k lies at x = k, so a recorded draw names
// its mesh) and a distinct 1 x 1 texture in every texture slot.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/input.h"
#include "app/reset_tables.h"
#include "combat/decals.h"
#include "combat/effects.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "core/config.h"
#include "core/game.h"
#include "data/mesh_slots.h"
#include "platform/gfx.h"
#include "platform/gfx_recording.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/meshes.h"
#include "render/scene3d.h"
#include "render/skins.h"
#include "world/articles.h"
#include "world/population.h"
#include "xmesh/xfixtures.h"

namespace scene {

// A triangle tagged with its slot; `materials` subsets.
inline xfix::MeshSpec Tagged(float tag, int materials = 1, int vertices = 3) {
  xfix::MeshSpec m;
  for (int i = 0; i < vertices; i++) {
    m.positions.insert(m.positions.end(), {tag + (i == 1 ? 1.0f : 0.0f), i == 2 ? 1.0f : 0.0f,
                                           static_cast<float>(i)});
    m.uvs.insert(m.uvs.end(), {static_cast<float>(i), 0.5f});
  }
  m.faces = {{0, 1, 2}};
  m.materials = materials;
  m.faceMaterials = {0};
  return m;
}

inline void MakeDirs(const std::string& file) {
  for (size_t i = 1; i < file.size(); i++)
    if (file[i] == '/') {
      std::string d = file.substr(0, i);
      mkdir(d.c_str(), 0755);
    }
}

// Releases what a scene suite made (meshes, texture slots, the device), puts
// the default backend back and removes the suite's scratch folder.
inline void ReleaseSceneDevice(const std::string& dir) {
  ReleaseMeshes();
  for (GfxTexture& t : TextureSlots) {
    if (t) GfxReleaseTexture(t);
    t = nullptr;
  }
  GfxReleaseDevice();
  GfxClose();
  GfxUseGl();
  std::string cmd = "rm -rf '" + dir + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
}

class SceneTest : public ::testing::Test {
 protected:
  static std::string dir_;

  static void SetUpTestSuite() {
    OsUseHeadless();
    GfxUseRecording();
    ASSERT_EQ(GfxOpen(), 1);
    ASSERT_EQ(GfxCreateDevice(GFX_DEVICE_HARDWARE, GfxPresentParams{}), 1);
    char pattern[] = "/tmp/selkhar-scene-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    for (int k = 0; k < MeshSlotCount; k++) {
      if (!MeshSlotFiles[k]) continue;
      std::string path = dir_ + "/" + (MeshSlotFiles[k] + 2);
      MakeDirs(path);
      ASSERT_TRUE(xfix::WriteFile(
          path, xfix::TextFile(xfix::TextMesh(Tagged(static_cast<float>(k), 1 + k % 3)))));
    }
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    LoadFixedMeshes();
    ASSERT_EQ(chdir(cwd), 0);
    uint32_t texel = 0xFFFFFFFFu;
    for (int t = 0; t < TextureSlotCount; t++) TextureSlots[t] = GfxCreateTexture(1, 1, 1, &texel);
  }

  static void TearDownTestSuite() { ReleaseSceneDevice(dir_); }

  void SetUp() override {
    ResetGameTables();
    for (Pickup& p : Pickups) p = Pickup{};
    FirstPersonView = 0;
    ConfigData.ParticleEffects = 1;
    // A view volume that holds the whole test scene (|x|, |y| up to 1000,
    // z from 0 to 1000), so no mesh is left out as unseen.
    GfxSetTransform(GFX_VIEW, MatrixIdentity());
    GfxSetTransform(GFX_PROJECTION, MatrixScaling(0.001f, 0.001f, 0.001f));
    GfxSetTexture(0, nullptr);
    GfxRecordingClear();
  }


 public:
  // The slot a recorded mesh draw came from (its first vertex's x; a half
  // for the blended poses).
  static float Tag(const GfxRecordedDraw& d) { return d.format == GFX_VERTEX_MESH ? d.mesh(0).x : -1; }
  // Tags of all draws, sprites (drawn from memory) as -1.
  static std::vector<float> Tags() {
    std::vector<float> out;
    for (const GfxRecordedDraw& d : GfxRecordingDraws()) out.push_back(Tag(d));
    return out;
  }
  static int TextureSlotOf(GfxTexture t) {
    for (int i = 0; i < TextureSlotCount; i++)
      if (TextureSlots[i] == t) return i;
    return -1;
  }

 protected:
  // A living character.
  static Human& Put(int slot, int type, int weapon, float x = 0, float z = 5) {
    Human& h = Humans[slot];
    h = Human{};
    h.state = 2;
    h.type = static_cast<int8_t>(type);
    h.weapon[0] = h.weapon[1] = static_cast<int8_t>(weapon);
    h.slot = 1;
    h.x = x;
    h.z = z;
    return h;
  }
};

inline std::string SceneTest::dir_;

}  // namespace scene
