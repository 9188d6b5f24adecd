/*
 * Saves the back buffer as a PNG; a failed read-back returns false before the writer is called.
 */
#include <vector>

#include "platform/gfx.h"
#include "platform/image.h"

bool GfxSaveBackBufferPng(const char* path) {
  std::vector<uint32_t> pixels(static_cast<size_t>(GfxBackBufferWidth) * GfxBackBufferHeight);
  if (!GfxReadBackBuffer(pixels.data())) return false;
  return ImageWritePng(path, GfxBackBufferWidth, GfxBackBufferHeight, pixels.data());
}
