/*
 * Builds the GLSL text of a program by putting a block of #define lines, made from the shader key,
 * in front of a fixed vertex or fragment body. The preprocessor then keeps just the branches that
 * key selects, so the states cost no test while drawing. Both stages must be built from the same
 * key, because WHITE and FOG decide which values the vertex stage passes on and the fragment stage
 * reads. Nothing here calls GL or keeps state.
 */
#include "platform/gfx_gl_shader.h"

namespace {

// The #version line must stay first, as GLSL allows nothing but comments and white space before
// it.
std::string Defines(const GfxGlShaderKey& k) {
  return "#version 330 core\n#define COLOUR_OP " + std::to_string(k.colourOp) +
         "\n#define ALPHA_OP " + std::to_string(k.alphaOp) + "\n#define ALPHA_FUNC " +
         std::to_string(k.alphaFunc) + "\n#define FOG " + std::to_string(k.fog) +
         "\n#define SCREEN " + std::to_string(k.screen) + "\n#define TEXTURED " +
         std::to_string(k.textured) + "\n#define WHITE " + std::to_string(k.white) + "\n";
}

// Screen positions are multiplied by w so that GL's divide gives them back while vUv and vColour
// are interpolated in perspective; 320 and 240 are half of a 640 x 480 picture. Fog from 100 to
// 300 at depth 150 gives (300 - 150) / 200 = 0.75.
const char* const VertexBody = R"(
layout(location = 0) in vec4 aPos;     // x, y, z and (screen vertices) reciprocal w
layout(location = 1) in vec4 aColour;  // the ARGB dword, read as BGRA bytes
layout(location = 2) in vec2 aUv;
// World, view and projection as one row-vector matrix uploaded as it is, so
// used as M * v; its z column already maps depth 0..w to -w..w.
uniform mat4 uTransform;
uniform vec4 uEyeDepth;  // the world-view z column: view depth for the fog
uniform vec2 uFogRange;  // start, end
// Every program places a vertex exactly where every other does, so that a
// depth-only pass and a colour pass with another program agree to the bit.
invariant gl_Position;
#if !WHITE
out vec4 vColour;
#endif
out vec2 vUv;
#if FOG
out float vFog;  // 1 = no fog
#endif
void main() {
#if SCREEN
  // Screen pixels have their centres on integer coordinates, y down.  The
  // 1/64-pixel nudge up and left keeps centres off edges, so a rectangle
  // covers its top and left rows and not its bottom and right ones on any
  // rasterizer.
  float w = aPos.w > 0.0 ? 1.0 / aPos.w : 1.0;
  vec2 p = aPos.xy + vec2(0.5 - 1.0 / 64.0);
  vec3 ndc = vec3(p.x / 320.0 - 1.0, 1.0 - p.y / 240.0, aPos.z * 2.0 - 1.0);
  gl_Position = vec4(ndc * w, w);
#else
  gl_Position = uTransform * vec4(aPos.xyz, 1.0);
#if FOG
  // Linear fog on the view depth, worked out per vertex.
  float depth = dot(uEyeDepth, vec4(aPos.xyz, 1.0));
  float span = uFogRange.y - uFogRange.x;
  vFog = span != 0.0 ? clamp((uFogRange.y - depth) / span, 0.0, 1.0)
                     : (depth < uFogRange.y ? 1.0 : 0.0);
#endif
#endif
#if !WHITE
  vColour = aColour;
#endif
  vUv = aUv;
}
)";

// Alpha is rounded to a whole 0..255 before the compare, so that equality with uAlphaRef can hold:
// 0.5 gives floor(128.0) = 128. Fog comes after the discard and leaves alpha alone.
const char* const FragmentBody = R"(
#if WHITE
const vec4 vColour = vec4(1.0);
#else
in vec4 vColour;
#endif
in vec2 vUv;
#if FOG
in float vFog;
#endif
uniform sampler2D uTexture;
uniform float uAlphaRef;  // 0..255
uniform vec3 uFogColour;
out vec4 fragColour;
void main() {
#if TEXTURED
  vec4 t = texture(uTexture, vUv);
#else
  vec4 t = vec4(1.0);
#endif
#if COLOUR_OP == 0
  vec3 rgb = t.rgb * vColour.rgb;
#elif COLOUR_OP == 1
  vec3 rgb = t.rgb;
#else
  vec3 rgb = vColour.rgb;
#endif
#if ALPHA_OP == 0
  float a = t.a * vColour.a;
#elif ALPHA_OP == 1
  float a = t.a;
#else
  float a = vColour.a;
#endif
#if ALPHA_FUNC != 8
  float a8 = floor(a * 255.0 + 0.5);
#if ALPHA_FUNC == 1
  bool pass = false;
#elif ALPHA_FUNC == 2
  bool pass = a8 < uAlphaRef;
#elif ALPHA_FUNC == 3
  bool pass = a8 == uAlphaRef;
#elif ALPHA_FUNC == 4
  bool pass = a8 <= uAlphaRef;
#elif ALPHA_FUNC == 5
  bool pass = a8 > uAlphaRef;
#elif ALPHA_FUNC == 6
  bool pass = a8 != uAlphaRef;
#else
  bool pass = a8 >= uAlphaRef;
#endif
  if (!pass) discard;
#endif
#if FOG
  rgb = mix(uFogColour, rgb, vFog);
#endif
  fragColour = vec4(rgb, a);
}
)";

}  // namespace

std::string GfxGlVertexSource(const GfxGlShaderKey& key) { return Defines(key) + VertexBody; }
std::string GfxGlFragmentSource(const GfxGlShaderKey& key) { return Defines(key) + FragmentBody; }
