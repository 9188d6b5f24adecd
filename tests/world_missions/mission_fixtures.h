// Small mission files written by the tests: point files, block files with
// boxes, message, briefing and add-on files, in a scratch directory that
// becomes the working directory for the test.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace mfix {

// A scratch directory, made the working directory while it lives.
struct ScratchDir {
  std::string path;
  std::string previous;
  ScratchDir() {
    char cwd[4096];
    previous = getcwd(cwd, sizeof cwd) ? cwd : ".";
    char tmpl[] = "/tmp/selkhar_missions_XXXXXX";
    path = mkdtemp(tmpl);
    EXPECT_EQ(chdir(path.c_str()), 0);
  }
  ~ScratchDir() {
    EXPECT_EQ(chdir(previous.c_str()), 0);
    std::string cmd = "rm -rf '" + path + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
};

inline void MakeDirs(const std::string& path) {
  std::string cmd = "mkdir -p '" + path + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) MakeDirs(path.substr(0, slash));
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline void PutU16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutFloat(std::vector<uint8_t>& b, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  PutU16(b, u & 0xFFFF);
  PutU16(b, u >> 16);
}

// One point as the file holds it: file units (ten to a world unit).
struct Pt {
  float x, y, z, angle;
  int type, p2, p3, p4;
};

inline std::vector<uint8_t> PointFile(const std::vector<Pt>& points, int count = -1) {
  std::vector<uint8_t> b;
  PutU16(b, static_cast<uint16_t>(count < 0 ? static_cast<int>(points.size()) : count));
  for (const Pt& p : points) {
    PutFloat(b, p.x);
    PutFloat(b, p.y);
    PutFloat(b, p.z);
    PutFloat(b, p.angle);
    b.push_back(static_cast<uint8_t>(p.type));
    b.push_back(static_cast<uint8_t>(p.p2));
    b.push_back(static_cast<uint8_t>(p.p3));
    b.push_back(static_cast<uint8_t>(p.p4));
  }
  return b;
}

// Axis-aligned boxes in world units.
struct Box {
  float x0, y0, z0, x1, y1, z1;
};

inline std::vector<uint8_t> BlockFile(const std::vector<Box>& boxes) {
  std::vector<uint8_t> b(310, 0);
  PutU16(b, static_cast<uint16_t>(boxes.size()));
  for (const Box& box : boxes) {
    // Top corners 0..3, the bottom ones 4..7 below them: outward normals.
    float X[2] = {box.x0 * 10, box.x1 * 10}, Y[2] = {box.y0 * 10, box.y1 * 10},
          Z[2] = {box.z0 * 10, box.z1 * 10};
    const int cx[8] = {0, 1, 1, 0, 0, 1, 1, 0}, cy[8] = {1, 1, 1, 1, 0, 0, 0, 0},
              cz[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    for (int i = 0; i < 8; i++) PutFloat(b, X[cx[i]]);
    for (int i = 0; i < 8; i++) PutFloat(b, Y[cy[i]]);
    for (int i = 0; i < 8; i++) PutFloat(b, Z[cz[i]]);
    for (int i = 0; i < 48; i++) PutFloat(b, 0.0f);  // u, v
    for (int i = 0; i < 7; i++) {                     // textures 0, reserved
      PutU16(b, 0);
      PutU16(b, 0);
    }
  }
  return b;
}

// The C-library generator, to predict the game's draws.
struct Lcg {
  uint32_t state;
  explicit Lcg(uint32_t seed) : state(seed) {}
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

}  // namespace mfix
