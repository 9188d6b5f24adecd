// world-view: renders a catalogue mission's map as the game draws it, from a
// chosen eye or from the mission's own camera after some frames, to a PNG.
// For map authors; the textures a map names but the data tree lacks are
// stood in for by their plan colour, so a map can be looked at early.
//
//   world-view STAGE ROW OUT.png [frames N] [eye X Y Z YAW PITCH] [player] [behind]
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "core/config.h"
#include "app/flow.h"
#include "app/frame.h"
#include "core/game.h"
#include "app/input.h"
#include "core/random.h"
#include "combat/human.h"
#include "platform/gfx.h"
#include "platform/maths.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/meshes.h"
#include "render/scene3d.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/mission.h"

namespace {

constexpr float Degrees = 0.017453289f;

// Plan colours by texture file, from textures.txt.
std::map<std::string, uint32_t> PlanColours(const char* table) {
  std::map<std::string, uint32_t> out;
  FILE* f = fopen(table, "r");
  if (!f) return out;
  char line[512], name[64], file[64];
  int r, g, b;
  double scale;
  // Rows lacking any of the six fields are skipped. When several rows name the same file, the last
  // one decides its colour.
  while (fgets(line, sizeof line, f))
    if (line[0] != '#' && sscanf(line, "%63s %63s %d %d %d %lf", name, file, &r, &g, &b, &scale) == 6)
      out[file] = 0xFF000000u | (r & 255) << 16 | (g & 255) << 8 | (b & 255);
  fclose(f);
  return out;
}

// A stand-in texture: the plan colour with some grain and a faint grid.
GfxTexture StandIn(uint32_t colour) {
  static uint32_t texels[64 * 64];
  // Seeding with the colour itself gives a texture the same grain in every run.
  SeedRandom(colour);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      // Texels in rows and columns 0 and 32 are 30 steps darker, which draws the grid.
      int grain = Random() % 40 - 20 - ((x % 32 == 0 || y % 32 == 0) ? 30 : 0);
      uint32_t c = 0xFF000000u;
      // One grain value goes to all three channels, changing brightness rather than hue, and is
      // clamped so that no channel spills into the next.
      for (int s = 0; s < 24; s += 8) {
        int v = static_cast<int>((colour >> s) & 255) + grain;
        c |= static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v) << s;
      }
      texels[y * 64 + x] = c;
    }
  return GfxCreateTexture(64, 64, 1, texels);
}

// Camera must be final before this call, as the view is taken from it here. Fog is complete at 70,
// short of the far plane at 80, so distant blocks fade out instead of being clipped visibly.
void Draw(const char* out) {
  GfxClear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF0F0F0Fu, 1.0f);
  GfxBeginScene();
  GfxSetFog(true);
  GfxSetFogColour(FrameFogColour());
  GfxSetFogRange(5.0f, 70.0f);
  GfxSetTransform(GFX_PROJECTION, MatrixPerspectiveFovLH(65 * Degrees, 1.3333334f, 0.1f, 80.0f));
  GfxSetVertexFormat(GFX_VERTEX_MAP);
  SetViewFromCamera();
  DrawScene3D();
  GfxEndScene();
  if (!GfxSaveBackBufferPng(out)) fprintf(stderr, "world-view: cannot write %s\n", out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: world-view STAGE ROW OUT.png [frames N] [eye X Y Z YAW PITCH] [player] [behind]\n");
    return 2;
  }
  std::string table = std::string(argv[0]);
  const char* source = getenv("SELKHAR_SOURCE");
  std::string textures = std::string(source ? source : ".") + "/content/world/textures.txt";
  // Made absolute before the chdir below; a relative name would otherwise end up inside the stage
  // folder.
  std::string out = argv[3][0] == '/' ? argv[3] : std::string(getcwd(nullptr, 0)) + "/" + argv[3];
  if (chdir(argv[1]) != 0) return 2;
  int row = atoi(argv[2]), frames = 0;
  bool eyeGiven = false, player = false, behind = false;
  float eye[5] = {0, 0, 0, 0, 0};
  for (int i = 4; i < argc; i++) {
    // A keyword with too few values after it is passed over, as are unknown words.
    if (!strcmp(argv[i], "frames") && i + 1 < argc) frames = atoi(argv[++i]);
    else if (!strcmp(argv[i], "eye") && i + 5 < argc) {
      for (int k = 0; k < 5; k++) eye[k] = static_cast<float>(atof(argv[++i]));
      eyeGiven = true;
    } else if (!strcmp(argv[i], "player")) player = true;
    else if (!strcmp(argv[i], "behind")) behind = true;
  }

  // The headless system and offscreen drawing have to be chosen before CreateDisplay sets up the
  // display.
  OsUseHeadless();
  OsHeadlessSetQuiet(true);
  GfxUseOffscreenGl();
  ConfigData.MouseSensitivity = 50;
  ConfigData.ParticleEffects = 1;
  if (!CreateDisplay()) return 1;
  LoadFixedMeshes();
  // A fixed seed keeps pictures taken with the same arguments comparable.
  SeedRandom(1);
  CurrentMission = row;
  AddonListShown = 0;
  SkyIndex = row == OpeningMission ? 1 : 0;
  if (row < StandardMissionCount) {
    LoadBriefing();
    // Set again so that LoadMission gets the requested row whatever LoadBriefing left here.
    CurrentMission = row;
  }
  LoadMission(-1);
  // Textures the data tree does not have yet.
  std::map<std::string, uint32_t> colours = PlanColours(textures.c_str());
  // Has to follow LoadMission: a slot still empty now is a texture that did not load. Those
  // without a plan colour stay empty.
  for (int t = 0; t < MapTextureCount; t++) {
    if (TextureSlots[t]) continue;
    char name[TextureNameSize + 1];
    TextureName(t, name);
    auto it = colours.find(name);
    if (it != colours.end()) TextureSlots[t] = StandIn(it->second);
  }
  if (row == OpeningMission) {
    GameState = Opening;
    StateCounter = 0;
    // -1 means no player, so the opening is seen from its fixed camera.
    PlayerIndex = -1;
    Camera = {-0.5f, 5.8f, 2.9f, -2.0245814f, 0.20943947f, 0.0f};
  } else if (row >= FirstDemoMission) {
    // The index must be copied before the next line clears it.
    FollowedCharacter = PlayerIndex;
    PlayerIndex = -1;
    GameState = MissionSelect;
  }
  // Runs before the camera choices below, so that these have the last word over what the frames
  // did to it. With no frames given, the mission is drawn as loaded.
  for (int f = 0; f < frames; f++) RunFrame();
  if (GameState == MissionSelect && FollowedCharacter >= 0) {
    const Human& h = Humans[FollowedCharacter];
    Camera = {h.x - 0.4f, h.y + 2.2f, h.z - 1.2f, 0.785398f, -0.43633223f, 0};
  }
  // Demo missions have no player, so "player" and "behind" use the followed character there.
  int who = PlayerIndex >= 0 ? PlayerIndex : FollowedCharacter;
  if ((player || behind) && who >= 0) {
    const Human& h = Humans[who];
    Camera = {h.x, h.y + 1.9f, h.z, h.yaw, 0.0f, 0};
    if (behind) {
      // Steps 2.5 back against the heading: at yaw 0 the sine is 0 and the cosine 1, so only z
      // drops. With the lift below, the eye ends 2.9 above the character's position.
      Camera.x -= 2.5f * std::sin(h.yaw);
      Camera.z -= 2.5f * std::cos(h.yaw);
      Camera.y += 1.0f;
      Camera.pitch = -0.3f;
    }
  }
  // Comes last, so a given eye beats the other camera choices. Angles arrive in degrees and Camera
  // holds radians: 180 becomes about 3.14.
  if (eyeGiven) Camera = {eye[0], eye[1], eye[2], eye[3] * Degrees, eye[4] * Degrees, 0};
  // After some frames the game may have moved on to one of these screens; the picture is meant to
  // show the map.
  if (GameState == Result || GameState == Briefing) GameState = Mission;
  Draw(out.c_str());
  printf("camera %.2f %.2f %.2f yaw %.1f pitch %.1f, %d blocks, %d characters alive\n", Camera.x,
         Camera.y, Camera.z, Camera.yaw / Degrees, Camera.pitch / Degrees, BlockCount, [] {
           int n = 0;
           for (const Human& h : Humans) n += h.state >= 2;
           return n;
         }());
  (void)table;
  return 0;
}
