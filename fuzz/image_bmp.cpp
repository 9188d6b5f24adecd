// The bmp decoder on any bytes: it may fail, never read outside the input or crash.
#include <cstddef>
#include <cstdint>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageArgb image;
  if (ImageDecodeBmp(data, size, &image)) {
    // A success is a whole picture.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
      __builtin_trap();
  }
  ImageDecode(data, size, &image);  // and through the type detection
  return 0;
}
