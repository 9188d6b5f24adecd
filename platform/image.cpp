// Image type detection, file reading and texture loading.
#include "platform/image.h"

#include <cstdio>
#include <cstring>

#include "platform/image_mips.h"
#include "platform/os.h"
#include "platform/os_regular_file.h"

namespace {
// No texture file of the game comes near this; a bigger one is not read.
constexpr long MaxFileBytes = 64L << 20;
}  // namespace

ImageType ImageDetectType(const uint8_t* data, size_t size) {
  if (!data) return IMAGE_UNKNOWN;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return IMAGE_BMP;
  if (size >= 4 && memcmp(data, "DDS ", 4) == 0) return IMAGE_DDS;
  if (size >= 8 && memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return IMAGE_PNG;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return IMAGE_JPEG;
  if (size >= 18) return IMAGE_TGA;
  return IMAGE_UNKNOWN;
}

bool ImageDecode(const uint8_t* data, size_t size, ImageArgb* out) {
  if (!out) return false;
  *out = ImageArgb{};
  bool ok = false;
  switch (ImageDetectType(data, size)) {
    case IMAGE_BMP: ok = ImageDecodeBmp(data, size, out); break;
    case IMAGE_TGA: ok = ImageDecodeTga(data, size, out); break;
    case IMAGE_DDS: ok = ImageDecodeDds(data, size, out); break;
    case IMAGE_PNG: ok = ImageDecodePng(data, size, out); break;
    case IMAGE_JPEG: ok = ImageDecodeJpeg(data, size, out); break;
    case IMAGE_UNKNOWN: break;
  }
  if (!ok) *out = ImageArgb{};
  return ok;
}

namespace {

// The whole of an open file (closed here); false when it is empty, too big
// or cannot be read to its end.
bool ReadAll(FILE* f, std::vector<uint8_t>* bytes) {
  bytes->clear();
  if (!f) return false;
  bool ok = fseek(f, 0, SEEK_END) == 0;
  long size = ok ? ftell(f) : -1;
  if (size > 0 && size <= MaxFileBytes && fseek(f, 0, SEEK_SET) == 0) {
    bytes->resize(static_cast<size_t>(size));
    ok = fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
  } else {
    ok = false;
  }
  fclose(f);
  return ok;
}

}  // namespace

bool ImageLoadFile(const char* path, ImageArgb* out) {
  if (!out) return false;
  *out = ImageArgb{};
  if (!path) return false;
  std::vector<uint8_t> bytes;
  return ReadAll(OsOpenFile(path, "rb"), &bytes) && ImageDecode(bytes.data(), bytes.size(), out);
}

GfxTexture ImageLoadTexture(const char* path, int levels) {
  if (!path || levels < 0) return nullptr;
  char resolved[4096];
  if (!OsResolvePath(path, resolved, sizeof resolved)) return nullptr;
  ImageArgb image;
  std::vector<uint8_t> bytes;
  if (!ReadAll(OpenRegularFileForReading(resolved), &bytes) ||
      !ImageDecode(bytes.data(), bytes.size(), &image))
    return nullptr;
  bytes = {};
  const int w = image.width, h = image.height;
  const int full = ImageFullChainLevels(w, h);
  const int wanted = levels == 0 || levels > full ? full : levels;
  const ImagePixelSum sum = ImageSumPixels(image.pixels.data(), image.pixels.size());
  // The smaller levels made when the content was built sit beside the
  // picture itself, under its resolved name.
  const uint32_t* given[ImageMaxLevels] = {image.pixels.data()};
  int have = 1;
  char chainPath[sizeof resolved + 4];
  if (wanted > 1 && snprintf(chainPath, sizeof chainPath, "%s.mip", resolved) <
                        static_cast<int>(sizeof chainPath) &&
      ReadAll(OpenRegularFileForReading(chainPath), &bytes)) {
    int stored = ImageChainMatches(bytes.data(), bytes.size(), w, h, sum.checksum);
    const uint8_t* at = bytes.data() + ImageChainHeaderBytes;
    int lw = w, lh = h;
    for (; have < stored && have < wanted && have < ImageMaxLevels; have++) {
      lw = ImageHalfSide(lw);
      lh = ImageHalfSide(lh);
      given[have] = reinterpret_cast<const uint32_t*>(at);
      at += static_cast<size_t>(lw) * lh * 4;
    }
  }
  return GfxCreateTextureChain(w, h, wanted, given, have, sum.opaque ? 1 : 0);
}
