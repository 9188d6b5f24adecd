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

#include "platform/gfx_recording.h"
#include "platform/os.h"
#include "render/device.h"
#include "world/file_bytes.h"
#include "world/points.h"

namespace mfix {

// The headless os with its messages kept quiet, and a display on the
// recording device.
inline void UseHeadlessDisplay() {
  OsUseHeadless();
  OsHeadlessReset();
  OsHeadlessSetQuiet(true);
  GfxUseRecording();
  ASSERT_EQ(CreateDisplay(), 1);
}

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

// One point as the file holds it: file units (ten to a world unit).
struct Pt {
  float x, y, z, angle;
  int type, p2, p3, p4;
};

inline std::vector<uint8_t> PointFile(const std::vector<Pt>& points, int count = -1) {
  std::vector<uint8_t> b;
  WritePointFileCount(b, static_cast<int16_t>(count < 0 ? static_cast<int>(points.size()) : count));
  for (const Pt& p : points)
    WritePointRecord(b, {p.x, p.y, p.z, p.angle, static_cast<int8_t>(p.type),
                         static_cast<int8_t>(p.p2), static_cast<int8_t>(p.p3),
                         static_cast<int8_t>(p.p4)});
  return b;
}

// Axis-aligned boxes in world units.
struct Box {
  float x0, y0, z0, x1, y1, z1;
};

inline std::vector<uint8_t> BlockFile(const std::vector<Box>& boxes) {
  std::vector<uint8_t> b(310, 0);
  PutInt16(b, static_cast<int16_t>(boxes.size()));
  for (const Box& box : boxes) {
    // Top corners 0..3, the bottom ones 4..7 below them: outward normals.
    float X[2] = {box.x0 * 10, box.x1 * 10}, Y[2] = {box.y0 * 10, box.y1 * 10},
          Z[2] = {box.z0 * 10, box.z1 * 10};
    const int cx[8] = {0, 1, 1, 0, 0, 1, 1, 0}, cy[8] = {1, 1, 1, 1, 0, 0, 0, 0},
              cz[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    for (int i = 0; i < 8; i++) PutFloat32(b, X[cx[i]]);
    for (int i = 0; i < 8; i++) PutFloat32(b, Y[cy[i]]);
    for (int i = 0; i < 8; i++) PutFloat32(b, Z[cz[i]]);
    for (int i = 0; i < 48; i++) PutFloat32(b, 0.0f);  // u, v
    for (int i = 0; i < 7; i++) PutInt32(b, 0);         // textures 0, reserved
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
