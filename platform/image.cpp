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

int ImageReadChain(const char* picturePath, int width, int height, uint64_t checksum, int wanted,
                   std::vector<uint8_t>* bytes, const uint32_t** levels) {
  if (!picturePath || !bytes || !levels || wanted < 2) return 1;
  char chainPath[4200];
  int length = snprintf(chainPath, sizeof chainPath, "%s.mip", picturePath);
  if (length < 0 || length >= static_cast<int>(sizeof chainPath) ||
      !ReadAll(OpenRegularFileForReading(chainPath), bytes))
    return 1;
  return ImageChainLevels(bytes->data(), bytes->size(), width, height, checksum, wanted, levels);
}

namespace {

// A picture file decoded, its name resolved as the system names it.
constexpr int ResolvedSize = 4096;

bool DecodeResolved(const char* resolved, ImageArgb* image) {
  std::vector<uint8_t> bytes;
  return ReadAll(OpenRegularFileForReading(resolved), &bytes) &&
         ImageDecode(bytes.data(), bytes.size(), image);
}

int WantedLevels(const ImageArgb& image, int levels) {
  const int full = ImageFullChainLevels(image.width, image.height);
  return levels == 0 || levels > full ? full : levels;
}

// Reads the picture again when its texture is first used; the file must
// still hold the pixels the texture was made from.
bool FillFromPicture(GfxTexture texture, const char* resolved) {
  ImageArgb image;
  if (!DecodeResolved(resolved, &image) || image.width != GfxTextureWidth(texture) ||
      image.height != GfxTextureHeight(texture))
    return false;
  const uint64_t checksum = ImageSumPixels(image.pixels.data(), image.pixels.size()).checksum;
  if (checksum != GfxTextureSourceChecksum(texture)) return false;
  std::vector<uint8_t> bytes;
  const uint32_t* given[ImageChainMaxLevels] = {image.pixels.data()};
  int have = ImageReadChain(resolved, image.width, image.height, checksum,
                            GfxTextureLevels(texture), &bytes, given);
  return GfxFillTexture(texture, given, have);
}

// Resolves `path` into `resolved` (ResolvedSize bytes) and decodes it.
bool DecodePath(const char* path, char* resolved, ImageArgb* image) {
  return path && OsResolvePath(path, resolved, ResolvedSize) && DecodeResolved(resolved, image);
}

}  // namespace

GfxTexture ImageLoadTexture(const char* path, int levels) {
  char resolved[ResolvedSize];
  ImageArgb image;
  if (levels < 0 || !DecodePath(path, resolved, &image)) return nullptr;
  const int wanted = WantedLevels(image, levels);
  const ImagePixelSum sum = ImageSumPixels(image.pixels.data(), image.pixels.size());
  // The smaller levels made when the content was built sit beside the
  // picture itself, under its resolved name.
  std::vector<uint8_t> bytes;
  const uint32_t* given[ImageChainMaxLevels] = {image.pixels.data()};
  int have = ImageReadChain(resolved, image.width, image.height, sum.checksum, wanted, &bytes, given);
  return GfxCreateTextureChain(image.width, image.height, wanted, given, have, sum.opaque ? 1 : 0);
}

GfxTexture ImageLoadTextureOnUse(const char* path, int levels) {
  char resolved[ResolvedSize];
  ImageArgb image;
  if (levels < 0 || !DecodePath(path, resolved, &image)) return nullptr;
  const ImagePixelSum sum = ImageSumPixels(image.pixels.data(), image.pixels.size());
  return GfxCreateTextureOnUse(image.width, image.height, WantedLevels(image, levels), sum.opaque,
                               sum.checksum, resolved, FillFromPicture);
}
