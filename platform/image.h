// Image files: BMP (1/4/8/24/32 bit, bottom-up and top-down), TGA
// (uncompressed and RLE), DDS (32/24-bit and DXT1/3/5), PNG and JPEG.  Every
// decoder reads only what the file holds; a malformed file is a failure, never
// a crash.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx.h"

struct ImageArgb {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // ARGB, top row first, width x height
};

// Largest side a decoder accepts; bigger files fail rather than exhaust memory.
constexpr int ImageMaxSide = 4096;

enum ImageType { IMAGE_UNKNOWN = 0, IMAGE_BMP, IMAGE_TGA, IMAGE_DDS, IMAGE_PNG, IMAGE_JPEG };
// The type is found from the bytes (TGA, which has no signature, last).
ImageType ImageDetectType(const uint8_t* data, size_t size);

// Decodes a file held in memory.  False (and `out` empty) on any failure.
bool ImageDecode(const uint8_t* data, size_t size, ImageArgb* out);
bool ImageDecodeBmp(const uint8_t* data, size_t size, ImageArgb* out);
bool ImageDecodeTga(const uint8_t* data, size_t size, ImageArgb* out);
bool ImageDecodeDds(const uint8_t* data, size_t size, ImageArgb* out);
bool ImageDecodePng(const uint8_t* data, size_t size, ImageArgb* out);
bool ImageDecodeJpeg(const uint8_t* data, size_t size, ImageArgb* out);

// Reads and decodes a file (path resolved by OsOpenFile).  No device needed.
bool ImageLoadFile(const char* path, ImageArgb* out);

// Loads a texture file into an A8R8G8B8 device texture with `levels` mip
// levels (0 = the full chain).  The smaller levels come from the picture's
// chain file (image_mips.h) when one matches it, else they are made here.
// Null when the file is missing or does not decode; nothing is reported.
GfxTexture ImageLoadTexture(const char* path, int levels);
// The same, but the device holds nothing until the texture is first used:
// the file is decoded now for its size and opacity, and read again (with its
// chain file) then.  For textures that may never be drawn.  When the file no
// longer holds the same pixels by then, the texture stays empty.
GfxTexture ImageLoadTextureOnUse(const char* path, int levels);
// The chain file beside a picture, picturePath + ".mip" exactly (the path as
// the system names it), read into `bytes`: when it matches the picture
// (width x height with the checksum of its pixels), levels[1 .. n-1] point at
// its levels and n is returned, at most `wanted`; else 1.
int ImageReadChain(const char* picturePath, int width, int height, uint64_t checksum, int wanted,
                   std::vector<uint8_t>* bytes, const uint32_t** levels);

// Writes ARGB pixels as a PNG file (8-bit RGBA).
bool ImageWritePng(const char* path, int width, int height, const uint32_t* argb);
// The same into memory; and a JPEG (alpha dropped) of the given quality 1..100.
bool ImageEncodePng(int width, int height, const uint32_t* argb, std::vector<uint8_t>* out);
bool ImageEncodeJpeg(int width, int height, const uint32_t* argb, int quality,
                     std::vector<uint8_t>* out);
