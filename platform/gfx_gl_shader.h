// The one shader program of the GL device: the fixed-function states the
// game uses (modulate / select of texture and diffuse, linear vertex fog,
// alpha test, pre-transformed screen vertices, left-handed 0..1 depth).
#pragma once

extern const char* const GfxGlVertexShader;
extern const char* const GfxGlFragmentShader;
