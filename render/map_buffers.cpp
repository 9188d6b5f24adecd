// The map's drawing data: textures, one vertex buffer per texture with every
// face shaded by a fixed light, and the draw.
#include "render/map_buffers.h"

#include <cmath>
#include <cstring>

#include "platform/image.h"
#include "render/device.h"

GfxVertexBuffer MapVertexBuffers[MapTextureCount];

namespace {

// Light travels down and towards +x, +z.
Vec3 LightDirection() {
  Vec3 light{6.0f, -10.0f, 2.0f};
  NormalizeVec3(light);
  return light;
}

constexpr int MapTextureLevels = 4;

}  // namespace

int FaceShade(Vec3 n) {
  // A degenerate face has no direction to light.
  if (!(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z))) return 193;
  if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) return 193;
  float a = AngleBetween(LightDirection(), n);
  return 255 - static_cast<int>((180.0f - a * 57.29579f) * 0.7f);
}

void BuildFaceVertices(int b, int f, MapVertex out[6]) {
  const Block& block = Blocks[b];
  const signed char* row = FaceCorners[f];
  int s = FaceShade(FaceNormals[b][f]);
  uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(s) << 16) |
                    (static_cast<uint32_t>(s) << 8) | static_cast<uint32_t>(s);
  // Two triangles: (c3, c2, c1) and (c3, c1, c0); uv j goes with corner row[3 - j].
  static const int order[6] = {3, 2, 1, 3, 1, 0};
  for (int i = 0; i < 6; i++) {
    int k = order[i];
    int corner = row[k];
    int uv = 4 * f + (3 - k);
    out[i] = {block.x[corner], block.y[corner], block.z[corner], colour, block.u[uv], block.v[uv]};
  }
}

int BuildTextureVertices(int t, MapVertex* out, int capacity) {
  int written = 0;
  for (int b = 0; b < BlockCount; b++) {
    for (int f = 0; f < 6; f++) {
      if (Blocks[b].texture[f] != t) continue;
      if (written + 6 > capacity) return written;
      BuildFaceVertices(b, f, out + written);
      written += 6;
    }
  }
  return written;
}

void LoadBlockMapTextures(const char* directory) {
  for (int t = 0; t < MapTextureCount; t++) {
    char name[TextureNameSize + 1];
    TextureName(t, name);
    char path[1024];
    int length = snprintf(path, sizeof path, "%s%s", directory, name);
    if (TextureSlots[t]) {
      GfxReleaseTexture(TextureSlots[t]);
      TextureSlots[t] = nullptr;
    }
    // An empty name names the directory, which is no texture.
    if (length < 0 || length >= static_cast<int>(sizeof path) || name[0] == 0) continue;
    TextureSlots[t] = ImageLoadTexture(path, MapTextureLevels);
  }
}

void CreateBlockMapBuffers() {
  for (int t = 0; t < MapTextureCount; t++) {
    if (MapVertexBuffers[t]) {
      GfxReleaseVertexBuffer(MapVertexBuffers[t]);
      MapVertexBuffers[t] = nullptr;
    }
    int faces = FacesPerTexture[t];
    if (faces == 0) continue;
    int vertices = faces * 6;
    GfxVertexBuffer buffer =
        GfxCreateVertexBuffer(vertices * static_cast<int>(sizeof(MapVertex)), GFX_VERTEX_MAP);
    if (!buffer) continue;  // the faces of this texture are not drawn
    auto* out = static_cast<MapVertex*>(GfxLockVertexBuffer(buffer));
    if (!out) {
      GfxReleaseVertexBuffer(buffer);
      continue;
    }
    BuildTextureVertices(t, out, vertices);
    GfxUnlockVertexBuffer(buffer);
    MapVertexBuffers[t] = buffer;
  }
}

void ReleaseBlockMap() {
  for (int t = 0; t < MapTextureCount; t++) {
    if (TextureSlots[t]) {
      GfxReleaseTexture(TextureSlots[t]);
      TextureSlots[t] = nullptr;
    }
    if (MapVertexBuffers[t]) {
      GfxReleaseVertexBuffer(MapVertexBuffers[t]);
      MapVertexBuffers[t] = nullptr;
    }
  }
}

void DrawBlockMap() {
  // The blocks are in file units: ten to a world unit.
  Matrix world = MatrixMultiply(MatrixScaling(0.1f, 0.1f, 0.1f), MatrixTranslation(0.0f, 0.0f, 0.0f));
  GfxSetTransform(GFX_WORLD, world);
  for (int t = 0; t < MapTextureCount; t++) {
    if (!MapVertexBuffers[t]) continue;
    GfxSetTexture(0, TextureSlots[t]);
    GfxDrawBuffer(MapVertexBuffers[t], GFX_TRIANGLE_LIST, 0, 2 * FacesPerTexture[t]);
  }
}

void LoadBlockMap(const char* directory, const char* fileName) {
  if (!ReadBlockMap(directory, fileName)) return;
  LoadBlockMapTextures(directory ? directory : "");
  PrepareBlockMapData();
  CreateBlockMapBuffers();
}
