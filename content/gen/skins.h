// The thirty character skins: what each wears, and the painter that turns a
// skin into texels of the shared body layout.
#pragma once
#include <cstdint>

#include "kit/mesh.h"

enum TopStyle { T_TSHIRT, T_SHIRT, T_SUIT, T_UNIFORM, T_FATIGUES, T_TUNIC, T_TANK, T_ROBOT, T_BLOUSE, T_HOODIE, T_JACKET, T_GOWN, T_COAT };
enum Pattern { P_PLAIN, P_WOODLAND, P_DIGITAL, P_SNOW, P_STRIPES, P_CHECK, P_DESERT, P_URBAN, P_DENIM };
enum HairStyle { H_BALD, H_CROP, H_FULL, H_FRINGE, H_WRAP, H_MASK, H_METAL };

struct SkinDef {
  const char* name;
  unsigned skin, hair;
  int hairStyle;
  int top, topPattern;
  unsigned top0, top1, top2, top3;  // main colour and the pattern's others
  unsigned inner, tie;              // shirt under a jacket, tie (0 = none)
  float sleeve;                     // how much of the arm the sleeve covers, 0..1
  unsigned glove;                   // 0 = bare hands
  unsigned trousers;
  int legPattern;
  unsigned boot;
  int boots;                        // 1 boots, 0 shoes
  float skirtY;                     // 0 = trousers, else skirt down to this height
  unsigned cap, helmet, vest, pack;
  int helmetPattern;
  int zombie;                       // 0 none, 1.. how far gone
  int beard;
  uint32_t seed;
};

constexpr int kSkinCount = 30;
extern const SkinDef kSkins[kSkinCount];

kit::Rgba PaintSkin(const kit::Texel& t, const void* skin);
