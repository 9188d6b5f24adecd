// PNG through libpng's simplified interface, reading and writing.
#include <png.h>

#include <cstdio>

#include "platform/image.h"

// The header is read first, so the dimensions can be refused before any pixel memory is taken.
// Failures up to that point leave out untouched; a failure while reading the pixels resets it to
// an empty image.
bool ImageDecodePng(const uint8_t* data, size_t size, ImageArgb* out) {
  if (!data || !out || size < 8) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    png_image_free(&image);
    return false;
  }
  // The factor 8 allows for one-bit pixels, eight to a byte: a 100-byte input may claim at most
  // 100 x 1032 x 8 = 825,600 pixels.
  if (image.width == 0 || image.height == 0 || image.width > ImageMaxSide ||
      image.height > ImageMaxSide ||
      // Deflate packs at most about 1032 bytes into one: a picture that size
      // cannot be in this file, so it fails before the memory is taken.
      static_cast<uint64_t>(image.width) * image.height > static_cast<uint64_t>(size) * 1032 * 8) {
    png_image_free(&image);
    return false;
  }
  // BGRA bytes are ARGB words on a little-endian machine.
  image.format = PNG_FORMAT_BGRA;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
  // A row stride of 0 means rows packed without padding, which matches the width x height buffer.
  if (!png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    *out = ImageArgb{};
    return false;
  }
  // libpng releases its own read state when the finish call succeeds, so no free is needed on this
  // path.
  return true;
}

bool ImageWritePng(const char* path, int width, int height, const uint32_t* argb) {
  if (!path || !argb || width <= 0 || height <= 0) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  FILE* f = fopen(path, "wb");
  if (!f) return false;
  bool ok = png_image_write_to_stdio(&image, f, 0, argb, 0, nullptr) != 0;
  png_image_free(&image);
  // Buffered bytes may reach the disk only here, so a failed close counts as a failed write. The
  // close stands first in the expression so that it runs even when ok is already false.
  ok = fclose(f) == 0 && ok;
  return ok;
}

bool ImageEncodePng(int width, int height, const uint32_t* argb, std::vector<uint8_t>* out) {
  if (!argb || !out || width <= 0 || height <= 0) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the encoded size, so the picture is compressed once to
  // measure it and again to store it.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, argb, 0, nullptr)) return false;
  out->resize(size);
  bool ok = png_image_write_to_memory(&image, out->data(), &size, 0, argb, 0, nullptr) != 0;
  png_image_free(&image);
  out->resize(ok ? size : 0);
  return ok;
}
