// Image type detection, file reading and texture loading.
#include "platform/image.h"

#include <cstdio>
#include <cstring>

#include "platform/os.h"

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

bool ImageLoadFile(const char* path, ImageArgb* out) {
  if (!out) return false;
  *out = ImageArgb{};
  if (!path) return false;
  FILE* f = OsOpenFile(path, "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes;
  bool ok = fseek(f, 0, SEEK_END) == 0;
  long size = ok ? ftell(f) : -1;
  if (size > 0 && size <= MaxFileBytes && fseek(f, 0, SEEK_SET) == 0) {
    bytes.resize(static_cast<size_t>(size));
    ok = fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  } else {
    ok = false;
  }
  fclose(f);
  return ok && ImageDecode(bytes.data(), bytes.size(), out);
}

GfxTexture ImageLoadTexture(const char* path, int levels) {
  ImageArgb image;
  if (!ImageLoadFile(path, &image)) return nullptr;
  return GfxCreateTexture(image.width, image.height, levels, image.pixels.data());
}
