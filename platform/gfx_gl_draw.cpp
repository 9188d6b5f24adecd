// The GL device's drawing: one program, state applied lazily per draw,
// draws from memory through a ring buffer.
#include <cstring>

#include "platform/gfx_gl.h"
#include "platform/gfx_gl_shader.h"

GfxGlObjects GfxGl;

namespace {

constexpr GLsizeiptr StreamBytes = 4 << 20;

// What the GL state holds now, so unchanged states cost nothing.
struct Applied {
  bool valid = false;
  bool depthTest, depthWrite, blend;
  GfxCull cull;
  GfxBlend src, dst;
  int colourOp, alphaOp, alphaFunc, alphaRef, fog, screen;
  uint32_t fogColour;
  float fogStart, fogEnd;
  Matrix worldView, projection;
  GLuint texture, sampler;
};
Applied Now;

GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLenum GlBlend(GfxBlend b) {
  switch (b) {
    case GFX_BLEND_ZERO: return GL_ZERO;
    case GFX_BLEND_ONE: return GL_ONE;
    case GFX_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case GFX_BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

GLenum GlMode(GfxPrimitive p) {
  switch (p) {
    case GFX_LINE_LIST: return GL_LINES;
    case GFX_LINE_STRIP: return GL_LINE_STRIP;
    case GFX_TRIANGLE_LIST: return GL_TRIANGLES;
    case GFX_TRIANGLE_STRIP: return GL_TRIANGLE_STRIP;
    case GFX_TRIANGLE_FAN: return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

int FilterIndex(GfxFilter f) { return f == GFX_FILTER_LINEAR ? 2 : (f == GFX_FILTER_POINT ? 1 : 0); }

void CreateSamplers() {
  glGenSamplers(27, &GfxGl.samplers[0][0][0]);
  for (int mn = 0; mn < 3; mn++)
    for (int mg = 0; mg < 3; mg++)
      for (int mp = 0; mp < 3; mp++) {
        GLuint s = GfxGl.samplers[mn][mg][mp];
        bool linMin = mn == 2;
        GLenum min = linMin ? GL_LINEAR : GL_NEAREST;
        if (mp == 1) min = linMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        if (mp == 2) min = linMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min));
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, mg == 2 ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_REPEAT);
      }
}

bool CreateBackBuffer(int width, int height) {
  GfxGl.width = width;
  GfxGl.height = height;
  glGenRenderbuffers(1, &GfxGl.colour);
  glBindRenderbuffer(GL_RENDERBUFFER, GfxGl.colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &GfxGl.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, GfxGl.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &GfxGl.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, GfxGl.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, GfxGl.colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, GfxGl.depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void ApplyState(const GfxState& s) {
  bool first = !Now.valid;
  Now.valid = true;
  if (first || Now.depthTest != s.depthTest) {
    if (s.depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    Now.depthTest = s.depthTest;
  }
  if (first || Now.depthWrite != s.depthWrite) {
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    Now.depthWrite = s.depthWrite;
  }
  if (first || Now.cull != s.cull) {
    // Front faces are the clockwise ones on screen; the rows are flipped only at read-back.
    if (s.cull == GFX_CULL_NONE) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(s.cull == GFX_CULL_CCW ? GL_BACK : GL_FRONT);
    }
    Now.cull = s.cull;
  }
  if (first || Now.blend != s.alphaBlend) {
    if (s.alphaBlend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
    Now.blend = s.alphaBlend;
  }
  if (first || Now.src != s.srcBlend || Now.dst != s.dstBlend) {
    glBlendFunc(GlBlend(s.srcBlend), GlBlend(s.dstBlend));
    Now.src = s.srcBlend;
    Now.dst = s.dstBlend;
  }
  int screen = s.format == GFX_VERTEX_SCREEN ? 1 : 0;
  if (first || Now.screen != screen) glUniform1i(GfxGl.uScreen, Now.screen = screen);
  int fog = s.fog && !screen ? 1 : 0;
  if (first || Now.fog != fog) glUniform1i(GfxGl.uFog, Now.fog = fog);
  if (first || Now.fogStart != s.fogStart || Now.fogEnd != s.fogEnd) {
    glUniform2f(GfxGl.uFogRange, s.fogStart, s.fogEnd);
    Now.fogStart = s.fogStart;
    Now.fogEnd = s.fogEnd;
  }
  if (first || Now.fogColour != s.fogColour) {
    uint32_t c = s.fogColour;
    glUniform3f(GfxGl.uFogColour, ((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f,
                (c & 255) / 255.0f);
    Now.fogColour = c;
  }
  if (first || Now.colourOp != s.colourOp) glUniform1i(GfxGl.uColourOp, Now.colourOp = s.colourOp);
  if (first || Now.alphaOp != s.alphaOp) glUniform1i(GfxGl.uAlphaOp, Now.alphaOp = s.alphaOp);
  int func = s.alphaTest ? s.alphaFunc : GFX_CMP_ALWAYS;
  if (first || Now.alphaFunc != func) glUniform1i(GfxGl.uAlphaFunc, Now.alphaFunc = func);
  if (first || Now.alphaRef != s.alphaRef) {
    glUniform1f(GfxGl.uAlphaRef, static_cast<float>(s.alphaRef));
    Now.alphaRef = s.alphaRef;
  }
  if (!screen) {
    Matrix wv = MatrixMultiply(s.transforms[GFX_WORLD], s.transforms[GFX_VIEW]);
    if (first || memcmp(&wv, &Now.worldView, sizeof wv) != 0) {
      glUniformMatrix4fv(GfxGl.uWorldView, 1, GL_FALSE, &wv.m[0][0]);
      Now.worldView = wv;
    }
    const Matrix& p = s.transforms[GFX_PROJECTION];
    if (first || memcmp(&p, &Now.projection, sizeof p) != 0) {
      glUniformMatrix4fv(GfxGl.uProjection, 1, GL_FALSE, &p.m[0][0]);
      Now.projection = p;
    }
  }
  GLuint texture = s.texture && s.texture->name ? s.texture->name : GfxGl.white;
  if (first || Now.texture != texture) glBindTexture(GL_TEXTURE_2D, Now.texture = texture);
  GLuint sampler =
      GfxGl.samplers[FilterIndex(s.minFilter)][FilterIndex(s.magFilter)][FilterIndex(s.mipFilter)];
  if (first || Now.sampler != sampler) glBindSampler(0, Now.sampler = sampler);
}

// Attribute pointers for a format at a byte offset of the bound array buffer.
void SetLayout(GfxVertexFormat format, GLsizeiptr offset) {
  const char* base = reinterpret_cast<const char*>(offset);
  int stride = GfxVertexStride(format);
  switch (format) {
    case GFX_VERTEX_SCREEN:
      glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, base);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 16);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, base + 20);
      break;
    case GFX_VERTEX_MAP:
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, base);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 12);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, base + 16);
      break;
    case GFX_VERTEX_MESH:
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, base);
      glDisableVertexAttribArray(1);  // no colour: white
      glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, base + 12);
      break;
  }
}

}  // namespace

void GfxGlInvalidateState() { Now.valid = false; }

bool GfxGlCreateObjects(int width, int height) {
  GfxGl = GfxGlObjects{};
  Now.valid = false;
  GLuint vs = Compile(GL_VERTEX_SHADER, GfxGlVertexShader);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, GfxGlFragmentShader);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(p);
    return false;
  }
  GfxGl.program = p;
  glUseProgram(p);
  GfxGl.uWorldView = glGetUniformLocation(p, "uWorldView");
  GfxGl.uProjection = glGetUniformLocation(p, "uProjection");
  GfxGl.uScreen = glGetUniformLocation(p, "uScreen");
  GfxGl.uFog = glGetUniformLocation(p, "uFog");
  GfxGl.uFogRange = glGetUniformLocation(p, "uFogRange");
  GfxGl.uTexture = glGetUniformLocation(p, "uTexture");
  GfxGl.uColourOp = glGetUniformLocation(p, "uColourOp");
  GfxGl.uAlphaOp = glGetUniformLocation(p, "uAlphaOp");
  GfxGl.uAlphaFunc = glGetUniformLocation(p, "uAlphaFunc");
  GfxGl.uAlphaRef = glGetUniformLocation(p, "uAlphaRef");
  GfxGl.uFogColour = glGetUniformLocation(p, "uFogColour");
  glUniform1i(GfxGl.uTexture, 0);

  glGenVertexArrays(1, &GfxGl.vao);
  glBindVertexArray(GfxGl.vao);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(2);
  glGenBuffers(1, &GfxGl.stream);
  glBindBuffer(GL_ARRAY_BUFFER, GfxGl.stream);
  glBufferData(GL_ARRAY_BUFFER, StreamBytes, nullptr, GL_STREAM_DRAW);
  GfxGl.streamSize = StreamBytes;
  GfxGl.streamOffset = 0;

  glActiveTexture(GL_TEXTURE0);
  glGenTextures(1, &GfxGl.white);
  glBindTexture(GL_TEXTURE_2D, GfxGl.white);
  const uint32_t white = 0xFFFFFFFFu;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  CreateSamplers();
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return CreateBackBuffer(width, height);
}

void GfxGlDestroyObjects() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (GfxGl.framebuffer) glDeleteFramebuffers(1, &GfxGl.framebuffer);
  if (GfxGl.colour) glDeleteRenderbuffers(1, &GfxGl.colour);
  if (GfxGl.depth) glDeleteRenderbuffers(1, &GfxGl.depth);
  if (GfxGl.samplers[0][0][0]) glDeleteSamplers(27, &GfxGl.samplers[0][0][0]);
  if (GfxGl.white) glDeleteTextures(1, &GfxGl.white);
  if (GfxGl.stream) glDeleteBuffers(1, &GfxGl.stream);
  if (GfxGl.vao) glDeleteVertexArrays(1, &GfxGl.vao);
  if (GfxGl.program) glDeleteProgram(GfxGl.program);
  GfxGl = GfxGlObjects{};
  Now.valid = false;
}

void GfxGlClear(int flags, uint32_t argb, float depth) {
  GLbitfield bits = 0;
  if (flags & GFX_CLEAR_TARGET) {
    glClearColor(((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
                 (argb >> 24) / 255.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & GFX_CLEAR_ZBUFFER) {
    glClearDepth(depth);
    glDepthMask(GL_TRUE);  // a clear ignores the depth-write state
    Now.valid = Now.valid && Now.depthWrite;
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

bool GfxGlCreateTexture(GfxTextureRec* t, const uint32_t* const* levels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  if (!name) return false;
  glBindTexture(GL_TEXTURE_2D, name);
  int w = t->width, h = t->height;
  for (int i = 0; i < t->levels; i++) {
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, levels[i]);
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t->levels - 1);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    Now.valid = false;
    return false;
  }
  t->name = name;
  Now.valid = false;  // the binding changed
  return true;
}

bool GfxGlUpdateTexture(GfxTextureRec* t, const uint32_t* const* levels) {
  if (!t->name) return false;
  glBindTexture(GL_TEXTURE_2D, t->name);
  int w = t->width, h = t->height;
  for (int i = 0; i < t->levels; i++) {
    glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, levels[i]);
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  Now.valid = false;  // the binding changed
  return true;
}

void GfxGlReleaseTexture(GfxTextureRec* t) {
  if (t->name) glDeleteTextures(1, &t->name);
  t->name = 0;
  Now.valid = false;
}

void GfxGlUploadVertexBuffer(GfxVertexBufferRec* b) {
  if (!b->name) glGenBuffers(1, &b->name);
  glBindBuffer(GL_ARRAY_BUFFER, b->name);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b->data.size()), b->data.data(),
               GL_STATIC_DRAW);
}

void GfxGlReleaseVertexBuffer(GfxVertexBufferRec* b) {
  if (b->name) glDeleteBuffers(1, &b->name);
  b->name = 0;
}

void GfxGlUploadIndexBuffer(GfxIndexBufferRec* b) {
  if (!b->name) glGenBuffers(1, &b->name);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->name);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b->data.size() * 4),
               b->data.data(), GL_STATIC_DRAW);
}

void GfxGlReleaseIndexBuffer(GfxIndexBufferRec* b) {
  if (b->name) glDeleteBuffers(1, &b->name);
  b->name = 0;
}

void GfxGlDrawUp(const GfxState& s, GfxPrimitive type, int vertexCount, const void* vertices) {
  GLsizeiptr bytes = static_cast<GLsizeiptr>(vertexCount) * GfxVertexStride(s.format);
  if (bytes > GfxGl.streamSize) return;
  ApplyState(s);
  glBindBuffer(GL_ARRAY_BUFFER, GfxGl.stream);
  if (GfxGl.streamOffset + bytes > GfxGl.streamSize) {
    // Orphan the full buffer: the draws still reading it keep the old storage.
    glBufferData(GL_ARRAY_BUFFER, GfxGl.streamSize, nullptr, GL_STREAM_DRAW);
    GfxGl.streamOffset = 0;
  }
  void* dst = glMapBufferRange(GL_ARRAY_BUFFER, GfxGl.streamOffset, bytes,
                               GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT |
                                   GL_MAP_UNSYNCHRONIZED_BIT);
  if (!dst) return;
  memcpy(dst, vertices, static_cast<size_t>(bytes));
  glUnmapBuffer(GL_ARRAY_BUFFER);
  SetLayout(s.format, GfxGl.streamOffset);
  glDrawArrays(GlMode(type), 0, vertexCount);
  GfxGl.streamOffset += (bytes + 15) & ~static_cast<GLsizeiptr>(15);
}

void GfxGlDrawBuffer(const GfxState& s, GfxVertexBufferRec* b, GfxPrimitive type, int start,
                     int vertexCount) {
  if (!b->name) return;
  ApplyState(s);
  glBindBuffer(GL_ARRAY_BUFFER, b->name);
  SetLayout(s.format, 0);
  glDrawArrays(GlMode(type), start, vertexCount);
}

void GfxGlDrawIndexed(const GfxState& s, GfxVertexBufferRec* v, GfxIndexBufferRec* i,
                      GfxPrimitive type, int startIndex, int indexCount) {
  if (!v->name || !i->name) return;
  ApplyState(s);
  glBindBuffer(GL_ARRAY_BUFFER, v->name);
  SetLayout(s.format, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, i->name);
  glDrawElements(GlMode(type), indexCount, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * 4));
}
