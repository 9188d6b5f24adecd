#include "platform/gfx_gl_shader.h"

const char* const GfxGlVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPos;     // x, y, z and (screen vertices) reciprocal w
layout(location = 1) in vec4 aColour;  // the ARGB dword, read as BGRA bytes
layout(location = 2) in vec2 aUv;
uniform mat4 uWorldView;  // row-vector matrices uploaded as they are, so used as M * v
uniform mat4 uProjection;
uniform int uScreen;
uniform int uFog;
uniform vec2 uFogRange;  // start, end
out vec4 vColour;
out vec2 vUv;
out float vFog;  // 1 = no fog
void main() {
  if (uScreen != 0) {
    // Screen pixels have their centres on integer coordinates, y down.  The
    // 1/64-pixel nudge up and left keeps centres off edges, so a rectangle
    // covers its top and left rows and not its bottom and right ones on any
    // rasterizer.
    float w = aPos.w > 0.0 ? 1.0 / aPos.w : 1.0;
    vec2 p = aPos.xy + vec2(0.5 - 1.0 / 64.0);
    vec3 ndc = vec3(p.x / 320.0 - 1.0, 1.0 - p.y / 240.0, aPos.z * 2.0 - 1.0);
    gl_Position = vec4(ndc * w, w);
    vFog = 1.0;
  } else {
    vec4 eye = uWorldView * vec4(aPos.xyz, 1.0);
    vec4 clip = uProjection * eye;
    clip.z = clip.z * 2.0 - clip.w;  // depth 0..w becomes -w..w
    gl_Position = clip;
    float span = uFogRange.y - uFogRange.x;
    vFog = uFog != 0 ? (span != 0.0 ? clamp((uFogRange.y - eye.z) / span, 0.0, 1.0)
                                    : (eye.z < uFogRange.y ? 1.0 : 0.0))
                     : 1.0;
  }
  vColour = aColour;
  vUv = aUv;
}
)";

const char* const GfxGlFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vUv;
in float vFog;
uniform sampler2D uTexture;
uniform int uColourOp;   // 0 modulate, 1 texture, 2 diffuse
uniform int uAlphaOp;
uniform int uAlphaFunc;  // 1 never .. 8 always
uniform float uAlphaRef; // 0..255
uniform vec3 uFogColour;
out vec4 fragColour;
void main() {
  vec4 t = texture(uTexture, vUv);
  vec3 rgb = uColourOp == 0 ? t.rgb * vColour.rgb : (uColourOp == 1 ? t.rgb : vColour.rgb);
  float a = uAlphaOp == 0 ? t.a * vColour.a : (uAlphaOp == 1 ? t.a : vColour.a);
  if (uAlphaFunc != 8) {
    float a8 = floor(a * 255.0 + 0.5);
    bool pass;
    if (uAlphaFunc == 1) pass = false;
    else if (uAlphaFunc == 2) pass = a8 < uAlphaRef;
    else if (uAlphaFunc == 3) pass = a8 == uAlphaRef;
    else if (uAlphaFunc == 4) pass = a8 <= uAlphaRef;
    else if (uAlphaFunc == 5) pass = a8 > uAlphaRef;
    else if (uAlphaFunc == 6) pass = a8 != uAlphaRef;
    else pass = a8 >= uAlphaRef;
    if (!pass) discard;
  }
  fragColour = vec4(mix(uFogColour, rgb, vFog), a);
}
)";
