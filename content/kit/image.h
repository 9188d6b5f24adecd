// Float RGBA pictures and the file formats the game reads (24-bit BMP,
// 32-bit uncompressed DDS) plus PNG for previews.  Pixels are top row first;
// colour components are 0..1 and are rounded to 8 bits only when written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
inline Rgba RGB(float r, float g, float b, float a = 1) { return Rgba{r, g, b, a}; }
// From 0..255 components.
inline Rgba RGB8(int r, int g, int b, int a = 255) {
  return Rgba{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
inline Rgba operator*(Rgba c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
inline Rgba operator+(Rgba a, Rgba b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a}; }
inline Rgba MulRgb(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a}; }
inline Rgba LerpRgba(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

struct Image {
  int w = 0, h = 0;
  std::vector<Rgba> px;
  Image() = default;
  Image(int width, int height, Rgba fill = Rgba{0, 0, 0, 1})
      : w(width), h(height), px(size_t(width) * height, fill) {}
  Rgba& at(int x, int y) { return px[size_t(y) * w + x]; }
  const Rgba& at(int x, int y) const { return px[size_t(y) * w + x]; }
  // Wrapping bilinear sample at texel coordinates (texel centres at +0.5).
  Rgba SampleWrap(float x, float y) const;
  Rgba SampleClamp(float x, float y) const;
};

uint8_t ToByte(float v);

// Creates every missing directory of the file's path.
bool MakeParentDirs(const std::string& path);
// Writes a whole file, its folders made first; false (and a line on stderr) when it cannot.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteBmp24(const std::string& path, const Image& img);
bool WriteDds32(const std::string& path, const Image& img);
bool WritePng(const std::string& path, const Image& img);

// Source-over compositing of colour c with coverage `cover` (0..1).
void BlendPixel(Image& img, int x, int y, Rgba c, float cover);
// Anti-aliased filled shapes, coverage from the signed distance.
void FillCircle(Image& img, float cx, float cy, float r, Rgba c);
void FillRect(Image& img, float x0, float y0, float x1, float y1, Rgba c);
void FillCapsule(Image& img, float x0, float y0, float x1, float y1, float r, Rgba c);
// A polygon (even-odd), anti-aliased by 4x4 supersampling.
void FillPolygon(Image& img, const std::vector<float>& xy, Rgba c);

// Grows the opaque texels (a > 0.5) into the transparent ones, `passes` texels,
// so that filtering and mip maps never see the empty gutters.  Alpha is left
// as it is when `keepAlpha`, else the grown texels become opaque.
void Dilate(Image& img, int passes, bool keepAlpha);
// Box filter to half size (for previews).
Image Downscale2(const Image& img);
// Copies `src` into `dst` at (x, y), optionally scaled to w x h (bilinear).
void Blit(Image& dst, const Image& src, int x, int y, int w = 0, int h = 0);

}  // namespace kit
