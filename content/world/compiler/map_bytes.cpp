// The block file of a compiled map, and the map in the game's own tables.
#include <cmath>
#include <cstring>

#include "content/world/compiler/map_source.h"
#include "world/blockmap.h"
#include "world/collision.h"

namespace {

// File units (ten to a world unit), held to a thousandth so that decimal
// sources give the same bytes everywhere.
float FileUnits(double world) {
  double v = std::round(world * 10.0 * 1000.0) / 1000.0;
  return static_cast<float>(v == 0 ? 0.0 : v);
}

// Face f of block b flattened onto the plane's two main axes.
struct Flat {
  double u[4], v[4];
};
Flat Flatten(const MapBlock& b, int f, int drop) {
  Flat out;
  for (int j = 0; j < 4; j++) {
    int c = FaceCorners[f][j];
    double p[3] = {b.x[c], b.y[c], b.z[c]};
    out.u[j] = p[drop == 0 ? 1 : 0];
    out.v[j] = p[drop == 2 ? 1 : 2];
  }
  return out;
}

bool Inside(const Flat& q, double u, double v) {
  int sign = 0;
  for (int i = 0; i < 4; i++) {
    int j = (i + 1) % 4;
    double c = (q.u[j] - q.u[i]) * (v - q.v[i]) - (q.v[j] - q.v[i]) * (u - q.u[i]);
    if (std::fabs(c) < 1e-9) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return sign != 0;
}

// Whether two flattened faces share some area: a point near a corner or the
// middle of one lies inside the other.
bool Overlap(const Flat& a, const Flat& b) {
  for (int pass = 0; pass < 2; pass++) {
    const Flat& p = pass ? b : a;
    const Flat& q = pass ? a : b;
    double cu = (p.u[0] + p.u[1] + p.u[2] + p.u[3]) / 4, cv = (p.v[0] + p.v[1] + p.v[2] + p.v[3]) / 4;
    if (Inside(q, cu, cv)) return true;
    for (int j = 0; j < 4; j++)
      if (Inside(q, p.u[j] + (cu - p.u[j]) * 0.05, p.v[j] + (cv - p.v[j]) * 0.05)) return true;
  }
  return false;
}

}  // namespace

// Faces of different blocks that lie in one plane, face the same way and
// overlap flicker on screen unless they show the very same texels.
bool CheckFightingFaces(const MapSource& map, Diagnostics& d) {
  bool ok = true;
  int n = BlockCount;
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n; b++)
      for (int fa = 0; fa < 6; fa++)
        for (int fb = 0; fb < 6; fb++) {
          Vec3 na = FaceNormals[a][fa], nb = FaceNormals[b][fb];
          // Faces turned down lie on what is below them: nobody sees them.
          if (na.y < -0.7f || na.x * nb.x + na.y * nb.y + na.z * nb.z < 0.9999f) continue;
          if (std::fabs(FacePlanes[a][fa][3] - FacePlanes[b][fb][3]) > 0.002f) continue;
          const MapBlock& A = map.blocks[a];
          const MapBlock& B = map.blocks[b];
          // The same texture at the same repeat is laid out from the same
          // world origin: the same texels, nothing to see.
          if (A.texture[fa] == B.texture[fb] && A.scale[fa] == B.scale[fb]) continue;
          float ax = std::fabs(na.x), ay = std::fabs(na.y), az = std::fabs(na.z);
          int drop = ax >= ay && ax >= az ? 0 : (ay >= az ? 1 : 2);
          if (!Overlap(Flatten(A, fa, drop), Flatten(B, fb, drop))) continue;
          d.ErrorIn(map.path, B.line, "a face of this block lies on a face of the block from line %d "
                    "with another texture: the two would flicker (move one, or give both one texture)",
                    A.line);
          ok = false;
          fa = fb = 6;
        }
  return ok;
}

// The highest corner of a block's top face.
float TopHeight(int b) {
  float h = -1e9f;
  for (int k = 0; k < 4; k++) h = std::max(h, Blocks[b].y[FaceCorners[0][k]] * 0.1f);
  return h;
}

// Edge e of a block's top face, from corner a to corner z, with its flat
// outward normal (away from the face's middle).
struct TopEdge {
  Vec3 a, z;
  float ex, ez, len;  // z - a across the ground, and its length
  float nx, nz;
};

// False for an edge too short to have a side.
bool TopEdgeOf(int b, int e, TopEdge* out) {
  TopEdge& t = *out;
  int p = FaceCorners[0][e], q = FaceCorners[0][(e + 1) % 4];
  t.a = {Blocks[b].x[p] * 0.1f, Blocks[b].y[p] * 0.1f, Blocks[b].z[p] * 0.1f};
  t.z = {Blocks[b].x[q] * 0.1f, Blocks[b].y[q] * 0.1f, Blocks[b].z[q] * 0.1f};
  t.ex = t.z.x - t.a.x;
  t.ez = t.z.z - t.a.z;
  t.len = std::sqrt(t.ex * t.ex + t.ez * t.ez);
  if (t.len < 0.05f) return false;
  Vec3 c = FaceCentres[b][0];
  t.nx = t.ez / t.len;
  t.nz = -t.ex / t.len;
  float mx = (t.a.x + t.z.x) / 2 - c.x, mz = (t.a.z + t.z.z) / 2 - c.z;
  if (t.nx * mx + t.nz * mz < 0) t.nx = -t.nx, t.nz = -t.nz;
  return true;
}

// The tops a character can get onto: everything at ground level, and from
// there every top that a walk, a step or a jump (1.2 up at most) leads to
// over an edge.
std::vector<bool> ReachableTops() {
  std::vector<bool> in(BlockCount, false);
  std::vector<int> queue;
  for (int b = 0; b < BlockCount; b++)
    if (FaceNormals[b][0].y >= 0.7f && TopHeight(b) <= 0.5f) in[b] = true, queue.push_back(b);
  while (!queue.empty()) {
    int b = queue.back();
    queue.pop_back();
    for (int e = 0; e < 4; e++) {
      TopEdge edge;
      if (!TopEdgeOf(b, e, &edge)) continue;
      const Vec3 &a = edge.a, &z = edge.z;
      float ex = edge.ex, ez = edge.ez, nx = edge.nx, nz = edge.nz;
      int samples = static_cast<int>(edge.len * 2) + 1;
      for (int k = 0; k <= samples; k++) {
        float t = (k + 0.5f) / (samples + 1);
        float top = a.y + (z.y - a.y) * t;
        float x = a.x + ex * t + nx * 0.4f, zz = a.z + ez * t + nz * 0.4f;
        Vec3 from{x, top + 1.25f, zz};
        if (PointInBlocks(from.x, from.y, from.z)) continue;
        int f = RayFirstFace(from, {x, top - 100.0f, zz}, nullptr);
        if (f < 0 || f % 6 != 0 || FaceNormals[f / 6][0].y < 0.7f || in[f / 6]) continue;
        in[f / 6] = true;
        queue.push_back(f / 6);
      }
    }
  }
  return in;
}

// Anything a character can get onto has room for a head above it: with
// less than two units the eye (1.9 above the feet) would be inside whatever
// hangs over it.
bool CheckHeadRoom(const MapSource& map, const std::vector<bool>& reachable, Diagnostics& d) {
  bool ok = true;
  for (int b = 0; b < BlockCount; b++) {
    if (FaceNormals[b][0].y < 0.7f) continue;
    float top = TopHeight(b);
    // Nobody balances on a ledge thinner than a foot: window frames, railings.
    float narrow = 1e9f;
    for (int e = 0; e < 4; e++) {
      int p = FaceCorners[0][e], q = FaceCorners[0][(e + 1) % 4];
      float ex = (Blocks[b].x[q] - Blocks[b].x[p]) * 0.1f, ez = (Blocks[b].z[q] - Blocks[b].z[p]) * 0.1f;
      narrow = std::min(narrow, std::sqrt(ex * ex + ez * ez));
    }
    if (narrow < 0.25f || !reachable[b]) continue;
    Vec3 c = FaceCentres[b][0];
    for (int k = 0; k < 5; k++) {
      float x = c.x, z = c.z;
      if (k > 0) {
        int corner = FaceCorners[0][k - 1];
        x += (Blocks[b].x[corner] * 0.1f - c.x) * 0.8f;
        z += (Blocks[b].z[corner] * 0.1f - c.z) * 0.8f;
      }
      // The top of this block under (x, z), unless another block covers it there.
      Vec3 hit;
      int face = RayFirstFace({x, top + 0.05f, z}, {x, top - 3.0f, z}, &hit);
      if (face != 6 * b || PointInBlocks(x, hit.y + 0.05f, z)) continue;
      for (float h = 0.3f; h < 2.05f; h += 0.1f) {
        if (!PointInBlocks(x, hit.y + h, z)) continue;
        d.ErrorIn(map.path, map.blocks[b].line, "a character can stand on this block with only "
                  "%.1f above it: it needs 2.1 (or keep it out of reach)", h);
        ok = false;
        k = 5;
        break;
      }
    }
  }
  return ok;
}

// Nowhere can a character walk, or jump, off the map into nothing: past the
// edge of every top face there is ground below, or a wall too high to jump.
bool CheckWorldEdge(const MapSource& map, const std::vector<bool>& reachable, Diagnostics& d) {
  bool ok = true;
  for (int b = 0; b < BlockCount && ok; b++) {
    if (FaceNormals[b][0].y < 0.7f) continue;
    if (!reachable[b]) continue;  // wall tops, roofs nobody gets onto
    for (int e = 0; e < 4; e++) {
      TopEdge edge;
      if (!TopEdgeOf(b, e, &edge)) continue;
      const Vec3 &a = edge.a, &z = edge.z;
      float ex = edge.ex, ez = edge.ez, nx = edge.nx, nz = edge.nz;
      int samples = static_cast<int>(edge.len) + 1;
      for (int k = 0; k <= samples; k++) {
        float t = (k + 0.5f) / (samples + 1);
        float x = a.x + ex * t + nx * 0.3f, zz = a.z + ez * t + nz * 0.3f;
        float top = a.y + (z.y - a.y) * t;
        // Covered just inside the edge (a wall standing on it): nobody gets there.
        float ix = a.x + ex * t - nx * 0.3f, iz = a.z + ez * t - nz * 0.3f;
        if (PointInBlocks(ix, top + 0.05f, iz) || PointInBlocks(ix, top + 1.0f, iz)) continue;
        if (PointInBlocks(x, top + 0.05f, zz)) continue;                 // the face goes on
        if (PointInBlocks(x, top + 1.3f, zz) || PointInBlocks(x, top + 2.5f, zz)) continue;  // a wall
        if (SegmentBlocked({ix, top + 1.3f, iz}, {x, top + 1.3f, zz})) continue;           // a fence
        if (RayFirstFace({x, top + 0.05f, zz}, {x, top - 100.0f, zz}, nullptr) >= 0) continue;
        d.ErrorIn(map.path, map.blocks[b].line, "a character can walk off the map past this block "
                  "near %.1f %.1f: put ground or a wall there", x, zz);
        ok = false;
        break;
      }
      if (!ok) break;
    }
  }
  return ok;
}

std::vector<uint8_t> MapBlockFile(const MapSource& map) {
  std::vector<uint8_t> out;
  char names[MapTextureCount][TextureNameSize] = {};
  for (int t = 0; t < MapMaxTextures && t < MapTextureCount; t++)
    if (t < static_cast<int>(map.textures.size()))
      std::strncpy(names[t], map.textures[t].file.c_str(), TextureNameSize - 1);
  size_t count = map.blocks.size() < static_cast<size_t>(MapMaxBlocks) ? map.blocks.size() : MapMaxBlocks;
  WriteBlockFileHeader(out, names, static_cast<int16_t>(count));
  for (size_t i = 0; i < count; i++) {
    const MapBlock& b = map.blocks[i];
    Block block = {};
    for (int c = 0; c < 8; c++) {
      block.x[c] = FileUnits(b.x[c]);
      block.y[c] = FileUnits(b.y[c]);
      block.z[c] = FileUnits(b.z[c]);
    }
    std::memcpy(block.u, b.u, sizeof block.u);
    std::memcpy(block.v, b.v, sizeof block.v);
    for (int f = 0; f < 6; f++) block.texture[f] = b.texture[f];
    WriteBlock(out, block);
  }
  return out;
}

bool LoadMapForQueries(const MapSource& map, Diagnostics& d) {
  std::vector<uint8_t> bytes = MapBlockFile(map);
  ReadBlockBytes(bytes.data(), bytes.size());
  PrepareBlockMapData();
  std::memset(FaceCache, 0, sizeof FaceCache);
  bool ok = true;
  for (int b = 0; b < BlockCount; b++) {
    const Block& k = Blocks[b];
    Vec3 centre{0, 0, 0};
    for (int c = 0; c < 8; c++) {
      centre.x += k.x[c] * 0.0125f;
      centre.y += k.y[c] * 0.0125f;
      centre.z += k.z[c] * 0.0125f;
    }
    int line = map.blocks[b].line;
    for (int f = 0; f < 6; f++) {
      Vec3 n = FaceNormals[b][f], fc = FaceCentres[b][f];
      float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      float out = n.x * (fc.x - centre.x) + n.y * (fc.y - centre.y) + n.z * (fc.z - centre.z);
      if (len < 0.5f || out <= 0) {
        d.ErrorIn(map.path, line, "block %d: face %d is flat or turned inward; the block would "
                  "never hold anything out", b, f);
        ok = false;
        continue;
      }
      // Convex: no corner in front of any face.
      for (int c = 0; c < 8; c++) {
        Vec3 p{k.x[c] * 0.1f, k.y[c] * 0.1f, k.z[c] * 0.1f};
        float ahead = n.x * p.x + n.y * p.y + n.z * p.z + FacePlanes[b][f][3];
        if (ahead > 0.002f) {
          d.ErrorIn(map.path, line, "block %d is not convex (corner %d lies %.3f in front of face "
                    "%d)", b, c, ahead, f);
          ok = false;
          break;
        }
      }
    }
  }
  if (!CheckFightingFaces(map, d)) ok = false;
  // Both checks ask where characters can get to: worked out once.
  std::vector<bool> reachable = ReachableTops();
  if (!CheckHeadRoom(map, reachable, d)) ok = false;
  if (!CheckWorldEdge(map, reachable, d)) ok = false;
  return ok;
}
