// Mip chains: the 2 x 2 box filter that makes every smaller level of a
// texture, and the chain files that hold those levels ready-made beside a
// picture ("brick.bmp" + "brick.bmp.mip"), written when the content is built
// so that a load only copies them.
//
// A chain file is outside input like the picture itself.  It is used only
// when it holds exactly what the filter would make from that picture: the
// same size, a level count the size allows, and the checksum of the
// picture's own pixels; anything else (a picture edited or replaced since,
// a cut or padded file) is passed over and the levels are made as usual.
//
// Layout, little-endian: "SELKMIP1", width, height, levels (u32 each, the
// picture counting as level 0), 4 zero bytes, the u64 checksum of level 0's
// ARGB pixels, then the ARGB pixels of levels 1 .. levels-1, top row first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Levels in a full chain down to 1 x 1.
int ImageFullChainLevels(int width, int height);
// The size of the level below a w x h one.
inline int ImageHalfSide(int side) { return side > 1 ? side / 2 : 1; }
// Pixels of levels 1 .. levels-1 of a width x height picture.
size_t ImageChainPixels(int width, int height, int levels);

// The next smaller level: the rounded mean of each 2 x 2 block, every channel
// on its own; an odd last row or column is averaged with itself.
void ImageHalveLevel(const uint32_t* src, int w, int h, uint32_t* dst);

// A checksum of ARGB pixels, and whether every alpha is 255, in one pass.
struct ImagePixelSum {
  uint64_t checksum;
  bool opaque;
};
ImagePixelSum ImageSumPixels(const uint32_t* argb, size_t count);

constexpr size_t ImageChainHeaderBytes = 32;
// The chain file of a picture: levels 1 .. levels-1 made by ImageHalveLevel
// (0 or more than the full chain: the full chain; false below 2 levels).
bool ImageEncodeChain(const uint32_t* argb, int width, int height, int levels,
                      std::vector<uint8_t>* out);
// Checks a chain file against the picture it sits beside.  The number of
// levels it holds (2 or more, the picture included) when it matches, else 0;
// then the pixels of level 1 start at data + ImageChainHeaderBytes.
int ImageChainMatches(const uint8_t* data, size_t size, int width, int height, uint64_t checksum);

// Points levels[1 .. n-1] into a matching chain file's pixels (data must be
// word-aligned) and returns n: at most `wanted` and ImageChainMaxLevels, 1
// when the file does not match.
constexpr int ImageChainMaxLevels = 16;
int ImageChainLevels(const uint8_t* data, size_t size, int width, int height, uint64_t checksum,
                     int wanted, const uint32_t** levels);
