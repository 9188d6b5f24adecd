// A folder of files a test writes, under /tmp, gone with the test.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fixtures {

struct ScratchFolder {
  ScratchFolder() {
    char dir[] = "/tmp/selkhar-test-XXXXXX";
    if (mkdtemp(dir)) path = dir;
  }
  ~ScratchFolder() {
    if (!path.empty() && std::system(("rm -rf '" + path + "'").c_str()) != 0) std::perror("rm");
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Writes `bytes` to `name` in the folder; its whole path.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::string file = path + "/" + name;
    FILE* f = std::fopen(file.c_str(), "wb");
    EXPECT_NE(f, nullptr) << file;
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return file;
  }
  std::string path;
};

}  // namespace fixtures
