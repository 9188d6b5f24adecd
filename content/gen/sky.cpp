// The sky dome and the five sky pictures.  The dome is drawn around the eye
// at scale 20, so its radius of 3.5 puts it 70 units away, inside the far
// plane (80).  Each picture's horizon is the fog colour of its sky number,
// so fogged walls melt into it.  Usage: gen_sky <data dir> [--preview <dir>]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "kit/mesh.h"
#include "kit/noise.h"
#include "kit/raster.h"

using namespace kit;

namespace {

constexpr float kRadius = 3.5f;
// Picture rows: v = (90 - elevation) / 120, so the horizon is at v = 0.75.
float ElevationOfV(float v) { return 90 - v * 120; }

Mesh Dome() {
  Mesh m;
  int chart = m.AddChart(1);
  const int seg = 24;
  const float elev[] = {90, 78, 64, 50, 36, 24, 14, 6, 0, -8, -30};
  const int rings = sizeof elev / sizeof elev[0];
  std::vector<std::vector<int>> idx(rings);
  for (int i = 0; i < rings; i++) {
    float e = elev[i] * kPi / 180, v = (90 - elev[i]) / 120;
    for (int j = 0; j <= seg; j++) {
      float a = 2 * kPi * j / seg;
      Vec3 p{kRadius * std::cos(e) * std::sin(a), kRadius * std::sin(e), kRadius * std::cos(e) * std::cos(a)};
      // Each pole vertex takes the middle of its segment's u.
      float u = i == 0 ? std::min(1.0f, (j + 0.5f) / seg) : float(j) / seg;
      int k = m.AddVertex(p, Normalize(-p), Vec2{u, v}, chart);
      m.verts[size_t(k)].u = u;
      m.verts[size_t(k)].v = v;
      idx[size_t(i)].push_back(k);
    }
  }
  // Faces point inwards: the eye is inside.
  for (int i = 0; i + 1 < rings; i++)
    for (int j = 0; j < seg; j++) {
      int a = idx[size_t(i)][size_t(j)], b = idx[size_t(i)][size_t(j) + 1];
      int c = idx[size_t(i) + 1][size_t(j) + 1], d = idx[size_t(i) + 1][size_t(j)];
      if (i == 0) {
        m.AddTri(a, c, d);
      } else {
        m.AddTri(a, b, c);
        m.AddTri(a, c, d);
      }
    }
  // Check the winding against the wanted inward normal and fix if needed.
  float s = 0;
  for (auto& t : m.tris) {
    Vec3 n = Cross(m.verts[size_t(t[1])].p - m.verts[size_t(t[0])].p, m.verts[size_t(t[2])].p - m.verts[size_t(t[0])].p);
    s += Dot(n, m.verts[size_t(t[0])].p);
  }
  if (s > 0)
    for (auto& t : m.tris) std::swap(t[1], t[2]);
  return m;
}

struct SkyDef {
  Rgba zenith, horizon, cloud, glow;
  float cover;      // cloud amount, 0..1
  float stars;      // star density
  float sunU, sunElev, sunSize;  // sun or moon (size 0: none)
  Rgba sun;
  uint32_t seed;
};

Image Paint(const SkyDef& d) {
  const int w = 1024, h = 512;
  Image img(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      float e = ElevationOfV(v);
      Rgba c;
      if (e >= 0) {
        float t = std::pow(Saturate(e / 90), 0.55f);
        c = LerpRgba(d.horizon, d.zenith, t);
        // Haze and glow near the horizon, strongest towards the sun.
        float du = std::remainder(u - d.sunU, 1.0f);
        float toward = std::exp(-du * du / 0.02f);
        c = LerpRgba(c, d.glow, Saturate((1 - e / 25) * 0.6f * toward));
        // Clouds: stretched noise, thinner towards the zenith.
        float f = Fbm2(u * 12, v * 6, d.seed, 5, 12);
        float dens = Saturate((f + d.cover - 0.55f) * 2.2f) * Saturate(e / 6);
        float lit = Saturate(0.5f + 0.9f * Fbm2(u * 12 + 3, v * 6 + 1, d.seed + 1, 3, 12));
        Rgba cl = LerpRgba(d.cloud * 0.7f, d.cloud, lit);
        cl = LerpRgba(cl, d.glow, 0.5f * toward * Saturate(1 - e / 30));
        // Stars where the sky is clear.
        if (d.stars > 0) {
          float sx = u * 1024, sy = v * 512;
          float hsh = HashFloat(uint32_t(sx), uint32_t(sy), d.seed + 9);
          if (hsh > 1 - d.stars * 0.006f) {
            float b = (hsh - (1 - d.stars * 0.006f)) / (d.stars * 0.006f);
            float tw = 0.15f + 0.55f * b * b;
            c = c + Rgba{tw, tw, tw * 1.05f, 0} * Saturate(e / 10) * (1 - dens);
          }
        }
        c = LerpRgba(c, cl, dens);
        if (d.sunSize > 0) {
          float dx = du * 360 * std::cos(e * kPi / 180), dy = e - d.sunElev;
          float r = std::hypot(dx, dy);
          float disc = Saturate((d.sunSize - r) * 1.5f);
          float halo = std::exp(-r * r / (d.sunSize * d.sunSize * 10)) * 0.5f;
          c = c + d.sun * (halo * (1 - dens * 0.7f));
          c = LerpRgba(c, d.sun, disc * (1 - dens * 0.8f));
        }
      } else {
        // Below the horizon: the fog colour, a little darker further down.
        c = d.horizon * (1 - 0.25f * Saturate(-e / 30));
      }
      c.a = 1;
      img.at(x, y) = c;
    }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_sky <data dir> [--preview <dir>]\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/sky/";
  // Horizons are the fog colours of sky numbers 1 to 5.
  const SkyDef skies[5] = {
      // 1: a cloudy, green-grey dusk.
      {RGB8(46, 76, 84), RGB8(60, 90, 80), RGB8(120, 138, 126), RGB8(110, 120, 95), 0.62f, 0, 0.3f, 8, 0,
       RGB8(0, 0, 0), 11},
      // 2: an overcast night, the cloud lit from below by a town's glow, so
      // it reads as a sky over the walls and not as a black ceiling.
      {RGB8(16, 16, 22), RGB8(25, 25, 30), RGB8(78, 74, 84), RGB8(74, 60, 50), 0.68f, 0, 0.6f, 20, 0,
       RGB8(0, 0, 0), 12},
      // 3: a clear night, stars and the moon.
      {RGB8(3, 6, 16), RGB8(10, 20, 30), RGB8(26, 36, 52), RGB8(18, 30, 46), 0.22f, 1.0f, 0.15f, 38, 2.2f,
       RGB8(225, 230, 240), 13},
      // 4: a burning night, red smoke.
      {RGB8(14, 4, 4), RGB8(30, 10, 10), RGB8(72, 22, 14), RGB8(110, 34, 12), 0.7f, 0, 0.55f, 3, 0,
       RGB8(0, 0, 0), 14},
      // 5: sunset.
      {RGB8(44, 42, 70), RGB8(90, 55, 40), RGB8(150, 90, 70), RGB8(230, 130, 60), 0.5f, 0, 0.62f, 4, 3.2f,
       RGB8(255, 214, 150), 15},
  };
  bool ok = WriteX(dir + "sky.x", Dome(), "sky");
  Image pics[5];
  for (int i = 0; i < 5; i++) {
    pics[i] = Paint(skies[i]);
    char name[32];
    std::snprintf(name, sizeof name, "sky%d.bmp", i + 1);
    ok &= WriteBmp24(dir + name, pics[i]);
  }
  if (argc >= 4 && std::string(argv[2]) == "--preview") {
    Image sheet(5 * 256, 128 + 200, Rgba{0, 0, 0, 1});
    Mesh dome = Dome();
    for (int i = 0; i < 5; i++) {
      Blit(sheet, pics[i], i * 256, 0, 256, 128);
      Canvas cv(256, 200, Rgba{1, 0, 1, 1});
      View v;
      v.w = 256;
      v.h = 200;
      v.fovY = 1.1345f;
      v.eye = {0, 0, 0};
      v.target = {std::sin(0.35f * 6.283f + i), 0.25f, std::cos(0.35f * 6.283f + i)};
      Render(cv, v, dome, Xform{}, 20.0f, &pics[i]);
      Blit(sheet, cv.color, i * 256, 128);
    }
    WritePng(std::string(argv[3]) + "/skies.png", sheet);
  }
  return ok ? 0 : 1;
}
