// The smaller levels of the generated textures, made once when the content is
// built: for each picture a chain file beside it ("<picture>.mip") holding
// levels 1 .. LEVELS-1 (0: the whole chain down to 1 x 1) exactly as the
// device's box filter makes them, so a load copies them instead.
// Usage: gen_mips <data dir> <levels> <picture relative to data dir>...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/image.h"
#include "platform/image.h"
#include "platform/image_mips.h"

namespace {

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  uint8_t buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->insert(bytes->end(), buffer, buffer + n);
  bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

// The generated pictures are 24-bit bitmaps and 32-bit surfaces.
bool Decode(const std::vector<uint8_t>& bytes, ImageArgb* image) {
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
    return ImageDecodeBmp(bytes.data(), bytes.size(), image);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "DDS ", 4) == 0)
    return ImageDecodeDds(bytes.data(), bytes.size(), image);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: gen_mips <data dir> <levels> <picture>...\n");
    return 2;
  }
  const std::string data = argv[1];
  const int levels = std::atoi(argv[2]);
  for (int i = 3; i < argc; i++) {
    const std::string path = data + "/" + argv[i];
    std::vector<uint8_t> bytes, chain;
    ImageArgb image;
    if (!ReadFile(path, &bytes) || !Decode(bytes, &image)) {
      std::fprintf(stderr, "gen_mips: %s is no picture it reads\n", path.c_str());
      return 1;
    }
    if (!ImageEncodeChain(image.pixels.data(), image.width, image.height, levels, &chain) ||
        !kit::WriteBytes(path + ".mip", chain)) {
      std::fprintf(stderr, "gen_mips: could not write %s.mip\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
