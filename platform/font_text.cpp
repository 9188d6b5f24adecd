// Shift-JIS or Latin-1: the game's data files were written on Japanese
// Windows, players' own files may be in Latin-1.
#include <iconv.h>

#include <cstring>

#include "platform/font.h"

namespace {

iconv_t Converter = reinterpret_cast<iconv_t>(-1);
bool Tried = false;

int Latin1(const char* text, uint32_t* out, int max) {
  int n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p && n < max; p++)
    out[n++] = *p;
  return n;
}

}  // namespace

int FontDecodeText(const char* text, uint32_t* out, int max) {
  if (!text || !out || max <= 0) return 0;
  bool ascii = true;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++)
    if (*p >= 0x80) ascii = false;
  if (ascii) return Latin1(text, out, max);
  if (!Tried) {
    Tried = true;
    Converter = iconv_open("UTF-32LE", "CP932");
  }
  if (Converter == reinterpret_cast<iconv_t>(-1)) return Latin1(text, out, max);
  iconv(Converter, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text);
  size_t inLeft = strlen(text);
  char* dst = reinterpret_cast<char*>(out);
  size_t outLeft = static_cast<size_t>(max) * 4;
  size_t r = iconv(Converter, &in, &inLeft, &dst, &outLeft);
  // Anything iconv could not take whole (a bad or cut sequence) means not Shift-JIS;
  // running out of room only cuts the text.
  if (r == static_cast<size_t>(-1) && inLeft > 0 && outLeft >= 4) return Latin1(text, out, max);
  return static_cast<int>((static_cast<size_t>(max) * 4 - outLeft) / 4);
}
