// FreeType glyphs packed into a device texture on first use, drawn as
// screen quads.
#include "platform/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx.h"

namespace {

// Room for some seven hundred glyphs of the 18-pixel font, far more than a
// briefing page shows; a full atlas starts again.
constexpr int AtlasSize = 512;
constexpr int MaxCodePoints = 4096;  // per text drawn

struct Glyph {
  int x, y, w, h;      // cell in the atlas
  int left, top;       // bitmap offset from the pen on the baseline
  int advance;
};

FT_Library Library = nullptr;
int LibraryUsers = 0;

// The file of the first family fontconfig really has, in our order of preference.
std::string FindFontFile(std::string* family) {
  static const char* const families[] = {"IPAGothic", "DejaVu Sans Mono", "monospace"};
  if (!FcInit()) return "";
  std::string found;
  for (const char* wanted : families) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted));
    if (strcmp(wanted, "monospace") == 0) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) continue;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    bool generic = strcmp(wanted, "monospace") == 0;
    bool take = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    // A named family counts only when fontconfig did not put another in its place.
    if (take && !generic) {
      take = false;
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; i++)
        if (strcasecmp(reinterpret_cast<const char*>(name), wanted) == 0) take = true;
    }
    if (take) {
      found = reinterpret_cast<const char*>(file);
      *family = wanted;
      if (generic && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        *family = reinterpret_cast<const char*>(name);
    }
    FcPatternDestroy(match);
    if (!found.empty()) break;
  }
  return found;
}

}  // namespace

struct FontRec {
  FT_Face face = nullptr;
  std::string family;
  int height = 0, ascent = 0, lineHeight = 0;
  // White, coverage in alpha.  Each glyph goes to the device as it is drawn
  // into `cell`; no copy of the whole atlas is kept.
  GfxTexture texture = nullptr;
  std::vector<uint32_t> cell;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  std::unordered_map<uint32_t, Glyph> glyphs;
  std::vector<uint32_t> codes;
  std::vector<GfxScreenVertex> quads;
  Glyph scratch{};  // a glyph measured while there is no texture
};

namespace {

// Texels outside every glyph are never sampled: a quad covers its own
// texels exactly, so what earlier glyphs left there does not show.
void ClearAtlas(FontRec* f) {
  f->glyphs.clear();
  f->shelfX = f->shelfY = f->shelfHeight = 0;
}

bool HaveTexture(FontRec* f) {
  if (f->texture) return true;
  std::vector<uint32_t> blank(static_cast<size_t>(AtlasSize) * AtlasSize, 0x00FFFFFFu);
  f->texture = GfxCreateTexture(AtlasSize, AtlasSize, 1, blank.data());
  return f->texture != nullptr;
}

// Renders a glyph into the atlas; false when it has no room even after a clear.
const Glyph* FindGlyph(FontRec* f, uint32_t code) {
  auto it = f->glyphs.find(code);
  if (it != f->glyphs.end()) return &it->second;
  Glyph g{};
  if (FT_Load_Char(f->face, code, FT_LOAD_RENDER) != 0) {
    if (code == '?' || FT_Load_Char(f->face, '?', FT_LOAD_RENDER) != 0) return nullptr;
  }
  FT_GlyphSlot slot = f->face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.w = static_cast<int>(bm.width);
  g.h = static_cast<int>(bm.rows);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.advance = static_cast<int>(slot->advance.x >> 6);
  if (g.w > AtlasSize - 2 || g.h > AtlasSize - 2) g.w = g.h = 0;
  if (f->shelfX + g.w + 1 > AtlasSize) {
    f->shelfX = 0;
    f->shelfY += f->shelfHeight + 1;
    f->shelfHeight = 0;
  }
  if (f->shelfY + g.h + 1 > AtlasSize) {
    ClearAtlas(f);  // full: start again with the glyphs still in use
  }
  g.x = f->shelfX;
  g.y = f->shelfY;
  // The glyph with the empty texel to its right and below, where the next
  // glyphs start.
  const int cw = g.w + 1, ch = g.h + 1;
  f->cell.assign(static_cast<size_t>(cw) * ch, 0x00FFFFFFu);
  for (int y = 0; y < g.h; y++) {
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.w; x++) {
      uint32_t a = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                                                        : row[x];
      f->cell[static_cast<size_t>(y) * cw + x] = (a << 24) | 0x00FFFFFFu;
    }
  }
  // Without a device the glyph is measured but not kept, to be drawn later.
  if (!HaveTexture(f) || !GfxUpdateTextureRect(f->texture, g.x, g.y, cw, ch, f->cell.data())) {
    f->scratch = g;
    f->scratch.w = f->scratch.h = 0;
    return &f->scratch;
  }
  f->shelfX += g.w + 1;
  if (g.h > f->shelfHeight) f->shelfHeight = g.h;
  return &f->glyphs.emplace(code, g).first->second;
}

// One clipped quad as two triangles.  Texel centres meet pixel centres.
void AddQuad(FontRec* f, const Glyph& g, int x, int y, uint32_t colour, int left, int top,
             int right, int bottom) {
  int x0 = x, y0 = y, x1 = x + g.w, y1 = y + g.h;
  int cx0 = x0 < left ? left : x0, cy0 = y0 < top ? top : y0;
  int cx1 = x1 > right ? right : x1, cy1 = y1 > bottom ? bottom : y1;
  if (cx0 >= cx1 || cy0 >= cy1) return;
  float u0 = static_cast<float>(g.x + cx0 - x0) / AtlasSize;
  float u1 = static_cast<float>(g.x + cx1 - x0) / AtlasSize;
  float v0 = static_cast<float>(g.y + cy0 - y0) / AtlasSize;
  float v1 = static_cast<float>(g.y + cy1 - y0) / AtlasSize;
  float px0 = cx0 - 0.5f, py0 = cy0 - 0.5f, px1 = cx1 - 0.5f, py1 = cy1 - 0.5f;
  GfxScreenVertex a{px1, py0, 0, 1, colour, u1, v0}, b{px1, py1, 0, 1, colour, u1, v1},
      c{px0, py1, 0, 1, colour, u0, v1}, d{px0, py0, 0, 1, colour, u0, v0};
  f->quads.insert(f->quads.end(), {a, b, c, a, c, d});
}

int LineWidth(FontRec* f, const uint32_t* codes, int n) {
  int w = 0;
  for (int i = 0; i < n && codes[i] != '\n'; i++) {
    if (codes[i] == '\r') continue;
    const Glyph* g = FindGlyph(f, codes[i] == '\t' ? ' ' : codes[i]);
    if (g) w += g->advance;
  }
  return w;
}

}  // namespace

Font FontCreate(int height) {
  if (height <= 0 || height > 256) return nullptr;
  std::string family;
  std::string file = FindFontFile(&family);
  if (file.empty()) return nullptr;
  if (!Library && FT_Init_FreeType(&Library) != 0) {
    Library = nullptr;
    return nullptr;
  }
  auto* f = new FontRec;
  if (FT_New_Face(Library, file.c_str(), 0, &f->face) != 0) {
    delete f;
    if (LibraryUsers == 0) {
      FT_Done_FreeType(Library);
      Library = nullptr;
    }
    return nullptr;
  }
  LibraryUsers++;
  // The height is the whole cell, ascent plus descent, as the game's old font had it.
  FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, static_cast<FT_Long>(height) << 6, 0, 0};
  if (FT_Request_Size(f->face, &request) != 0) FT_Set_Pixel_Sizes(f->face, 0, height);
  f->family = family;
  f->height = height;
  f->ascent = static_cast<int>(f->face->size->metrics.ascender >> 6);
  int descent = static_cast<int>(-f->face->size->metrics.descender >> 6);
  f->lineHeight = f->ascent + descent > 0 ? f->ascent + descent : height;
  f->codes.resize(MaxCodePoints);
  return f;
}

void FontRelease(Font font) {
  if (!font) return;
  if (font->texture) GfxReleaseTexture(font->texture);
  FT_Done_Face(font->face);
  delete font;
  if (--LibraryUsers == 0 && Library) {
    FT_Done_FreeType(Library);
    Library = nullptr;
  }
}

const char* FontFamily(Font font) { return font ? font->family.c_str() : ""; }
int FontLineHeight(Font font) { return font ? font->lineHeight : 0; }

int FontTextWidth(Font font, const char* text) {
  if (!font || !text) return 0;
  int n = FontDecodeText(text, font->codes.data(), MaxCodePoints);
  return LineWidth(font, font->codes.data(), n);
}

void FontDrawText(Font font, const char* text, int left, int top, int right, int bottom,
                  uint32_t colour, int format) {
  if (!font || !text || right <= left || bottom <= top) return;
  int n = FontDecodeText(text, font->codes.data(), MaxCodePoints);
  const uint32_t* codes = font->codes.data();
  font->quads.clear();
  int lineTop = top;
  for (int i = 0; i < n && lineTop < bottom;) {
    int penX = left;
    if (format == FONT_CENTRE) penX = left + (right - left - LineWidth(font, codes + i, n - i)) / 2;
    int baseline = lineTop + font->ascent;
    for (; i < n && codes[i] != '\n'; i++) {
      if (codes[i] == '\r') continue;
      const Glyph* g = FindGlyph(font, codes[i] == '\t' ? ' ' : codes[i]);
      if (!g) continue;
      AddQuad(font, *g, penX + g->left, baseline - g->top, colour, left, top, right, bottom);
      penX += g->advance;
    }
    i++;  // past the line break
    lineTop += font->lineHeight;
  }
  if (font->quads.empty() || !font->texture) return;
  GfxTexture bound = GfxGetTexture(0);
  GfxSetTexture(0, font->texture);
  GfxDrawUp(GFX_TRIANGLE_LIST, static_cast<int>(font->quads.size() / 3), font->quads.data());
  GfxSetTexture(0, bound);
}
