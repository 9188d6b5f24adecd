// The scaling pass: the 640 x 480 back buffer into a rectangle of the
// window, as one textured rectangle sampled at every window pixel's centre.
// A whole multiple takes the nearest texel, which is what a nearest blit
// does; anything else mixes the four nearest, as a linear blit does.  On
// Mesa's software rasterizer a blit runs a general program per pixel, while
// a plain texture copy from a BGRA picture into a BGRA window takes a fast
// path of its own: less than half the cost at 2 x, and at 2.25 x in full
// screen on 1920 x 1080 it saves a third of a whole frame's work.  That path
// weighs the texels in coarser steps, so a filtered pixel may be up to 3 in
// 255 off the exact mix (a blit: 1), which the eye cannot tell.
#include "platform/gfx_gl_present.h"

#include "platform/gfx_gl.h"

namespace {

GLuint Program = 0;
GLuint Vao = 0;      // no attributes: the corners come from the vertex number
GLuint Sampler = 0;        // nearest, clamped to the edge
GLuint SmoothSampler = 0;  // linear, clamped to the edge

// Corners 0..3 of a strip over the viewport, the picture's rows bottom-up as
// GL keeps them.
const char* const VertexSource = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const FragmentSource = R"(#version 330 core
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 fragColour;
void main() { fragColour = texture(uPicture, vUv); }
)";

}  // namespace

bool GfxGlCreatePresent() {
  GfxGlDestroyPresent();
  Program = GfxGlLinkProgram(VertexSource, FragmentSource);
  if (!Program) return false;
  glUseProgram(Program);
  glUniform1i(glGetUniformLocation(Program, "uPicture"), 0);
  glGenVertexArrays(1, &Vao);
  glGenSamplers(1, &Sampler);
  glGenSamplers(1, &SmoothSampler);
  const GLuint samplers[2] = {Sampler, SmoothSampler};
  for (GLuint sampler : samplers) {
    const GLint filter = sampler == Sampler ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  GfxGlInvalidateState();  // the program changed
  return true;
}

void GfxGlDestroyPresent() {
  if (Program) glDeleteProgram(Program);
  if (Vao) glDeleteVertexArrays(1, &Vao);
  if (Sampler) glDeleteSamplers(1, &Sampler);
  if (SmoothSampler) glDeleteSamplers(1, &SmoothSampler);
  Program = 0;
  Vao = 0;
  Sampler = 0;
  SmoothSampler = 0;
}

void GfxGlDrawPicture(int x, int y, int w, int h, bool smooth) {
  if (!Program) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GfxGl.framebuffer);
    glBlitFramebuffer(0, 0, GfxGl.width, GfxGl.height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      smooth ? GL_LINEAR : GL_NEAREST);
    return;
  }
  // A copy: nothing tested, culled or mixed on the way.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glViewport(x, y, w, h);
  glUseProgram(Program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, GfxGl.colour);
  glBindSampler(0, smooth ? SmoothSampler : Sampler);
  glBindVertexArray(Vao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(GfxGl.vao);
  GfxGlInvalidateState();  // program, texture, sampler and switches all changed
}
