// GL programs kept between runs: a run with the cache empty fills it, a run
// that finds it draws the same picture, and damaged files are passed over
// (compiled again and stored anew) with the picture still the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program/run_helpers.h"

namespace {

namespace fs = std::filesystem;

// Frame 0 of catalogue row 4 drawn on the offscreen device, with `cache` as
// the player's cache folder; the picture's bytes ("" when the run failed).
std::string DrawFrame(const std::string& cache, const std::string& out) {
  RunResult r = RunIn(ScratchDir(), "XDG_CACHE_HOME='" + cache + "' '" + Stage("selkhar-sim") +
                                        "' --mission 4 --frames 1 --render 1 --out '" + out + "'");
  EXPECT_EQ(r.status, 0) << r.output;
  return ReadAll(out + "/frame-00000.png");
}

std::vector<fs::path> Kept(const std::string& cache) {
  std::vector<fs::path> files;
  std::error_code e;
  for (const auto& f : fs::directory_iterator(cache + "/selkhar/programs", e))
    if (f.path().extension() == ".bin") files.push_back(f.path());
  return files;
}

TEST(ProgramCache, KeptProgramsDrawTheSamePictureAndDamagedOnesAreMadeAgain) {
  const std::string cache = ScratchDir(), out = ScratchDir();
  const std::string cold = DrawFrame(cache, out + "/cold");
  ASSERT_FALSE(cold.empty());
  const std::vector<fs::path> files = Kept(cache);
  if (files.empty()) GTEST_SKIP() << "this driver gives no program binaries";

  EXPECT_TRUE(DrawFrame(cache, out + "/warm") == cold) << "the picture differs with the cache";

  // Every kept file's binary damaged half-way, and one cut short.
  std::vector<uintmax_t> sizes;
  for (const fs::path& f : files) {
    std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
    const auto size = fs::file_size(f);
    sizes.push_back(size);
    s.seekp(static_cast<std::streamoff>(size / 2));
    const char junk[16] = {'\x55', '\x55', '\x55', '\x55', '\x55', '\x55', '\x55', '\x55',
                           '\x55', '\x55', '\x55', '\x55', '\x55', '\x55', '\x55', '\x55'};
    s.write(junk, sizeof junk);
  }
  fs::resize_file(files[0], sizes[0] / 3);
  EXPECT_TRUE(DrawFrame(cache, out + "/damaged") == cold) << "the picture differs with damaged files";
  // Stored again whole.
  EXPECT_EQ(fs::file_size(files[0]), sizes[0]);
  EXPECT_TRUE(DrawFrame(cache, out + "/again") == cold) << "the picture differs once stored again";
}

}  // namespace
