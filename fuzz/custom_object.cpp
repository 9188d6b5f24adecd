// Custom object files of add-on missions, and an article of the kind they define.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/briefing_load.h"
#include "world/articles.h"
#include "world/briefing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (!file) return 0;
  static CustomObject o;
  ReadCustomObject(file, &o);
  std::fclose(file);
  if (std::strlen(o.model) >= sizeof o.model || std::strlen(o.texture) >= sizeof o.texture ||
      std::strlen(o.sound) >= sizeof o.sound)
    __builtin_trap();
  ApplyCustomObject(o);
  ClearArticles();
  PlaceArticle(0, 0, 0, 0, AddonArticleKind, 1);
  return 0;
}
