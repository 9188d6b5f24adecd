// The staged tree holds every file the game loads by a fixed name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/sound.h"
#include "content_paths.h"
#include "data/mesh_slots.h"
#include "data/texture_slots.h"
#include "render/skins.h"
#include "world/population.h"

TEST(ContentFiles, EveryTextureSlotFileIsStaged) {
  for (int s = 0; s < TextureSlotCount; s++) {
    if (!TextureSlotFiles[s]) continue;
    EXPECT_TRUE(FileExists(Staged(TextureSlotFiles[s]))) << "slot " << s << ": " << TextureSlotFiles[s];
  }
}

TEST(ContentFiles, EveryMeshSlotFileIsStaged) {
  int n = 0;
  for (int s = 0; s < MeshSlotCount; s++) {
    if (!MeshSlotFiles[s]) continue;
    n++;
    EXPECT_TRUE(FileExists(Staged(MeshSlotFiles[s]))) << "slot " << s << ": " << MeshSlotFiles[s];
  }
  EXPECT_EQ(n, 63 - 10 - 1);  // all but the blended poses and the add-on model
}

TEST(ContentFiles, EverySkinSoundAndSkyIsStaged) {
  for (int s = 0; s < SkinCount; s++)
    EXPECT_TRUE(FileExists(Staged((std::string("./data/model/") + SkinFileNames[s] + ".bmp").c_str())))
        << SkinFileNames[s];
  for (int s = 0; s < FixedSoundCount; s++) EXPECT_TRUE(FileExists(Staged(FixedSoundFiles[s]))) << FixedSoundFiles[s];
  for (int k = 1; k <= 5; k++) {
    char name[64];
    std::snprintf(name, sizeof name, "./data/sky/sky%d.bmp", k);
    EXPECT_TRUE(FileExists(Staged(name))) << name;
  }
  for (const char* t : kSurfaceTextures)
    EXPECT_TRUE(FileExists(Staged((std::string("./data/texture/") + t + ".bmp").c_str()))) << t;
}

// A map directory names its textures relative to itself: "../texture/x.bmp"
// from "./data/mapN/" must stay within the 30 characters a name may have.
TEST(ContentFiles, SurfaceNamesFitABlockMapTextureName) {
  for (const char* t : kSurfaceTextures) EXPECT_LE(std::string("../texture/").size() + std::strlen(t) + 4, 30u) << t;
}
