// Real pixels: a small scene of box-built characters, a weapon on the
// ground, a can, a decal and effect sprites on the offscreen GL device.  The
// frame is also written to scene_fixture.png for a look.
#include <cmath>

#include "scene_fixture.h"
#include "scene_frame.h"

namespace {

// A box of six outward quads, clockwise as seen from outside.
xfix::MeshSpec Box(Vec3 lo, Vec3 hi) {
  xfix::MeshSpec m;
  Vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  const Vec3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (int f = 0; f < 6; f++) {
    Vec3 n = normals[f];
    Vec3 up = f < 4 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    Vec3 right = Cross(up, n * -1.0f);
    Vec3 centre = {c.x + n.x * h.x, c.y + n.y * h.y, c.z + n.z * h.z};
    Vec3 r = {right.x * h.x, right.y * h.y, right.z * h.z};
    Vec3 u = {up.x * h.x, up.y * h.y, up.z * h.z};
    Vec3 corners[4] = {centre - r + u, centre + r + u, centre + r - u, centre - r - u};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    uint32_t base = static_cast<uint32_t>(m.positions.size() / 3);
    for (int i = 0; i < 4; i++) {
      m.positions.insert(m.positions.end(), {corners[i].x, corners[i].y, corners[i].z});
      m.uvs.insert(m.uvs.end(), {uv[i][0], uv[i][1]});
    }
    m.faces.push_back({base, base + 1, base + 2, base + 3});
  }
  m.materials = 1;
  m.faceMaterials = {0};
  return m;
}

std::string Merge(const std::vector<xfix::MeshSpec>& parts) {
  std::string body;
  for (size_t i = 0; i < parts.size(); i++)
    body += xfix::TextMesh(parts[i], ("P" + std::to_string(i)).c_str());
  return xfix::TextFile(body);
}

GfxTexture Solid(uint32_t argb) {
  std::vector<uint32_t> px(16 * 16, argb);
  return GfxCreateTexture(16, 16, 0, px.data());
}

// A round spot fading to nothing at its rim.
GfxTexture Spot(uint32_t rgb) {
  std::vector<uint32_t> px(32 * 32);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      float d = std::sqrt((x - 15.5f) * (x - 15.5f) + (y - 15.5f) * (y - 15.5f)) / 16.0f;
      int a = d >= 1 ? 0 : static_cast<int>(255 * (1 - d));
      px[y * 32 + x] = (static_cast<uint32_t>(a) << 24) | rgb;
    }
  return GfxCreateTexture(32, 32, 0, px.data());
}

class ScenePixels : public ::testing::Test {
 protected:
  static bool ready_;
  static std::string dir_;

  static void SetUpTestSuite() {
    OsUseHeadless();
    GfxUseOffscreenGl();
    ready_ = GfxOpen() && GfxCreateDevice(GFX_DEVICE_HARDWARE, GfxPresentParams{});
    if (!ready_) return;
    char pattern[] = "/tmp/selkhar-pixels-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    auto write = [](int slot, const std::string& text) {
      std::string path = dir_ + "/" + (MeshSlotFiles[slot] + 2);
      scene::MakeDirs(path);
      ASSERT_TRUE(xfix::WriteFile(path, text));
    };
    // Models face -z, feet at 0.  Body with a head, legs, arms out to the front.
    write(0, Merge({Box({-0.25f, 1.0f, -0.15f}, {0.25f, 1.75f, 0.15f}),
                    Box({-0.12f, 1.75f, -0.12f}, {0.12f, 2.05f, 0.12f})}));
    std::string legs = Merge({Box({-0.22f, 0, -0.1f}, {-0.02f, 1.0f, 0.1f}),
                              Box({0.02f, 0, -0.1f}, {0.22f, 1.0f, 0.1f})});
    for (int s : {1, 2, 3, 4, 5, 6, 7, 17, 18, 19, 20}) write(s, legs);
    std::string arms = Merge({Box({-0.3f, -0.15f, -0.55f}, {-0.18f, -0.03f, 0.0f}),
                              Box({0.18f, -0.15f, -0.55f}, {0.3f, -0.03f, 0.0f})});
    for (int s : {8, 9, 27}) write(s, arms);
    write(11, Merge({Box({-0.05f, -0.05f, -0.6f}, {0.05f, 0.08f, 0.3f})}));  // the MP5
    write(37, Merge({Box({-0.15f, -0.2f, -0.15f}, {0.15f, 0.2f, 0.15f})}));  // a can
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    LoadFixedMeshes();
    ASSERT_EQ(chdir(cwd), 0);
    TextureSlots[20] = Solid(0xFFC03020);  // skin
    TextureSlots[21] = Solid(0xFF2060C0);
    TextureSlots[16] = Solid(0xFF303030);  // MP5
    TextureSlots[41] = Solid(0xFFE0C020);  // can
    TextureSlots[12] = Spot(0xFFFFFF);     // smoke
    TextureSlots[14] = Spot(0xA00000);     // blood decal
  }

  static void TearDownTestSuite() {
    if (ready_) scene::ReleaseSceneDevice(dir_);
  }

  void SetUp() override {
    ASSERT_TRUE(ready_) << "no offscreen GL device";
    for (Human& h : Humans) h = Human{};
    for (Pickup& p : Pickups) p = Pickup{};
    ClearArticles();
    ClearEffects();
    ClearDecals();
    for (uint8_t& s : SkinTextureMap) s = SkinNotLoaded;
    SkinTextureMap[1] = 20;
    SkinTextureMap[23] = 21;
    PlayerIndex = -1;
    FirstPersonView = 0;
    ShowOwnArms = 0;
    ConfigData.ParticleEffects = 1;
    GameState = Mission;
    SkyIndex = 0;
    Camera = {0, 1.5f, 0, 0, 0, 0};
  }

  // One frame as the game draws it, without the overlay.
  void Frame() {
    DrawSceneFrame();
    pixels_.assign(640 * 480, 0);
    ASSERT_TRUE(GfxReadBackBuffer(pixels_.data()));
  }

  // Where a world point lands on the screen.
  static void Project(Vec3 p, int* sx, int* sy) {
    Matrix view, proj;
    GfxGetTransform(GFX_VIEW, &view);
    GfxGetTransform(GFX_PROJECTION, &proj);
    float w;
    Vector3 c = TransformPoint({p.x, p.y, p.z}, MatrixMultiply(view, proj), &w);
    *sx = static_cast<int>((c.x / w * 0.5f + 0.5f) * 640);
    *sy = static_cast<int>((0.5f - c.y / w * 0.5f) * 480);
  }
  uint32_t At(Vec3 p) const {
    int x, y;
    Project(p, &x, &y);
    return x >= 0 && x < 640 && y >= 0 && y < 480 ? pixels_[y * 640 + x] : 0;
  }
  static int R(uint32_t c) { return (c >> 16) & 255; }
  static int G(uint32_t c) { return (c >> 8) & 255; }
  static int B(uint32_t c) { return c & 255; }

  std::vector<uint32_t> pixels_;
};

bool ScenePixels::ready_ = false;
std::string ScenePixels::dir_;

Human& Put(int slot, int type, int weapon, float x, float z, float yaw) {
  Human& h = Humans[slot];
  h = Human{};
  h.state = 2;
  h.type = static_cast<int8_t>(type);
  h.weapon[0] = h.weapon[1] = static_cast<int8_t>(weapon);
  h.slot = 1;
  h.x = x;
  h.z = z;
  h.yaw = h.legYaw = yaw;
  return h;
}

TEST_F(ScenePixels, ASmallMissionScene) {
  Put(0, 2, 1, 0, 4, 3.1415927f);            // facing the camera, with an MP5
  Put(1, 13, 0, 1.6f, 6, -0.8f).animFrame = 15;  // walking, empty hands
  Pickups[0].weapon = 1;
  Pickups[0].x = -0.9f;
  Pickups[0].y = 0.05f;
  Pickups[0].z = 3;
  Pickups[0].yaw = 0.6f;
  Articles[0].durability = 6;
  Articles[0].kind = 0;
  Articles[0].x = -1.5f;
  Articles[0].y = 0.2f;
  Articles[0].z = 5;
  SpawnDecal({-0.9f, 2.3f, 3.5f}, nullptr, {0, 0, -1}, 0.3f, 0.25f, 0, 255, 0, 14, -1, 0);
  SpawnEffect({.x = 0.9f, .y = 1.6f, .z = 3, .rotation = 0, .size = 0.35f, .darkness = 0,
               .opacity = 200, .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0, .growth = 0,
               .darknessChange = 0, .opacityChange = 0, .life = 10, .texture = 12});
  SpawnEffect({.x = 0, .y = 1.4f, .z = -2, .rotation = 0, .size = 0.35f, .darkness = 0,
               .opacity = 200, .vx = 0, .vy = 0, .vz = 0, .fall = 0, .spin = 0, .growth = 0,
               .darknessChange = 0, .opacityChange = 0, .life = 10, .texture = 12});  // behind the eye
  Frame();
  GfxSaveBackBufferPng("scene_fixture.png");

  // The body in the skin's red, shaded by nothing: the texture as it is.
  uint32_t body = At({0, 1.3f, 4});
  EXPECT_GT(R(body), 150);
  EXPECT_LT(G(body), 80);
  // The second character's skin is blue.
  uint32_t other = At({1.6f, 0.5f, 6});
  EXPECT_GT(B(other), 150);
  EXPECT_LT(R(other), 80);
  // The can in yellow.
  uint32_t can = At({-1.5f, 0.2f, 5});
  EXPECT_GT(R(can), 150);
  EXPECT_GT(G(can), 130);
  // The smoke brightens what is behind it; the blood decal is dark red.
  uint32_t smoke = At({0.9f, 1.6f, 3});
  EXPECT_GT(G(smoke), 120);
  uint32_t decal = At({-0.9f, 2.3f, 3.5f});
  EXPECT_GT(R(decal), 100);
  EXPECT_LT(G(decal), 40);
  // The weapon, seen end on, is dark grey in front of the body: its grip
  // (8, 9, 35) hundredths turned to face the camera.
  uint32_t gun = At({-0.08f, 1.69f, 3.5f});
  EXPECT_LT(R(gun), 80);
  EXPECT_NEAR(R(gun), G(gun), 8);
}

TEST_F(ScenePixels, FogFadesFarCharactersIntoTheFogColour) {
  SkyIndex = 1;  // fog colour (60, 90, 80)
  Put(0, 2, 0, 0, 60, 3.1415927f);
  Camera = {0, 1.5f, 0, 0, 0, 0};
  Frame();
  uint32_t far = At({0, 1.3f, 60});
  EXPECT_NEAR(R(far), 60 + (192 - 60) * 10 / 65, 30);
  EXPECT_GT(G(far), 70);
}

TEST_F(ScenePixels, FirstPersonShowsNoOwnBody) {
  Human& p = Put(0, 2, 1, 0, 0, 0);
  PlayerIndex = 0;
  FirstPersonView = 1;
  Camera = {0, 1.9f, 0.01f, 0, -0.3f, 0};
  Frame();
  // Looking down past where the own legs would be: nothing but the clear colour.
  uint32_t below = At({0, 0.5f, 1.2f});
  EXPECT_EQ(below & 0xFFFFFF, 0x0F0F0Fu);
  ShowOwnArms = 1;
  p.pitch = -0.3f;
  Frame();
  GfxSaveBackBufferPng("scene_first_person.png");
  int lit = 0;
  for (uint32_t c : pixels_) lit += (c & 0xFFFFFF) != 0x0F0F0F;
  EXPECT_GT(lit, 2000);  // arms and weapon fill part of the view
}

}  // namespace
