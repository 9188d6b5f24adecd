// The GL device's fixed objects: the back buffer, the stream buffer, the
// white texture and the samplers; and the textures and buffers behind handles.
#include "platform/gfx_gl.h"

#include <cstring>

#include "platform/gfx_gl_present.h"

GfxGlObjects GfxGl;

GLuint GfxGlCreateColourTexture(int width, int height) {
  // Asked for as BGRA bytes with no sized format, Mesa stores it as BGRA:
  // the layout of a window's own buffer and of every read-back, so copies
  // need no swizzle.
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  return name;
}

namespace {

// Twice the biggest batch from memory (256 KB and its last draw), so that a
// batch always fits; a busy frame wraps it a few times, and each wrap leaves
// the old storage to the draws still reading it until they are done.
constexpr GLsizeiptr StreamBytes = 512 << 10;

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

// Immutable storage gives a texture one allocation for all its levels, made
// once; level by level through glTexImage2D the driver keeps each level
// apart until the first draw and then copies them together, so a texture
// held about twice its size in the meantime.
bool HaveTextureStorage() {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; i++) {
    const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name && std::strcmp(name, "GL_ARB_texture_storage") == 0) return true;
  }
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  return major > 4 || (major == 4 && minor >= 2);
}

bool CreateBackBuffer(int width, int height) {
  GfxGl.width = width;
  GfxGl.height = height;
  // A texture, so that the scaling pass can sample it.
  GfxGl.colour = GfxGlCreateColourTexture(width, height);
  glGenRenderbuffers(1, &GfxGl.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, GfxGl.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &GfxGl.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, GfxGl.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GfxGl.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, GfxGl.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  // The same colour alone, for the draws that need no depth buffer.
  glGenFramebuffers(1, &GfxGl.colourOnly);
  glBindFramebuffer(GL_FRAMEBUFFER, GfxGl.colourOnly);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GfxGl.colour, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &GfxGl.colourOnly);
    GfxGl.colourOnly = 0;  // they draw with the rest
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GfxGl.framebuffer);
  return true;
}

}  // namespace

bool GfxGlCreateObjects(int width, int height) {
  GfxGl = GfxGlObjects{};
  GfxGlInvalidateState();
  GfxGl.textureStorage = HaveTextureStorage();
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
  if (!CreateBackBuffer(width, height) || !GfxGlCreatePrograms()) return false;
  GfxGlCreatePresent();  // without it the present blits
  return true;
}

void GfxGlDestroyObjects() {
  GfxGlFlush();
  GfxGlDestroyPrograms();
  GfxGlDestroyPresent();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (GfxGl.framebuffer) glDeleteFramebuffers(1, &GfxGl.framebuffer);
  if (GfxGl.colourOnly) glDeleteFramebuffers(1, &GfxGl.colourOnly);
  if (GfxGl.colour) glDeleteTextures(1, &GfxGl.colour);
  if (GfxGl.depth) glDeleteRenderbuffers(1, &GfxGl.depth);
  if (GfxGl.scratch) glDeleteFramebuffers(1, &GfxGl.scratch);
  if (GfxGl.scratchColour) glDeleteTextures(1, &GfxGl.scratchColour);
  if (GfxGl.samplers[0][0][0]) glDeleteSamplers(27, &GfxGl.samplers[0][0][0]);
  if (GfxGl.white) glDeleteTextures(1, &GfxGl.white);
  if (GfxGl.stream) glDeleteBuffers(1, &GfxGl.stream);
  if (GfxGl.vao) glDeleteVertexArrays(1, &GfxGl.vao);
  GfxGl = GfxGlObjects{};
  GfxGlInvalidateState();
}

// levels null: the name only, taken now so that names keep the order the
// textures were made in (held-back draws are grouped by name); the storage
// and pixels come with the levels, when a texture made on use is filled.
// Nothing held back can draw with a texture that has no pixels yet, so a
// fill does not draw those first: the frame's draws group as they would
// have, and give the same pixels.
bool GfxGlCreateTexture(GfxTextureRec* t, const uint32_t* const* levels) {
  if (!t->name) GfxGlFlush();
  GLuint name = t->name;
  if (!name) glGenTextures(1, &name);
  if (!name) return false;
  t->name = name;
  if (!levels) return true;
  glBindTexture(GL_TEXTURE_2D, name);
  if (GfxGl.textureStorage)
    glTexStorage2D(GL_TEXTURE_2D, t->levels, GL_RGBA8, t->width, t->height);
  int w = t->width, h = t->height;
  for (int i = 0; i < t->levels; i++) {
    if (GfxGl.textureStorage)
      glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, levels[i]);
    else
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, levels[i]);
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t->levels - 1);
  GfxGlInvalidateState();  // the binding changed
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    t->name = 0;
    return false;
  }
  return true;
}

bool GfxGlUpdateTexture(GfxTextureRec* t, const uint32_t* const* levels) {
  if (!t->name) return false;
  GfxGlFlush();
  glBindTexture(GL_TEXTURE_2D, t->name);
  int w = t->width, h = t->height;
  for (int i = 0; i < t->levels; i++) {
    glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, levels[i]);
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  GfxGlInvalidateState();
  return true;
}

bool GfxGlUpdateTextureRect(GfxTextureRec* t, int x, int y, int w, int h, const uint32_t* argb) {
  if (!t->name) return false;
  GfxGlFlush();
  glBindTexture(GL_TEXTURE_2D, t->name);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_BGRA, GL_UNSIGNED_BYTE, argb);
  GfxGlInvalidateState();
  return true;
}

bool GfxGlReadTextureLevel(GfxTextureRec* t, int level, uint32_t* argb) {
  if (!t->name) return false;
  GfxGlFlush();
  glBindTexture(GL_TEXTURE_2D, t->name);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_BYTE, argb);
  GfxGlInvalidateState();
  return glGetError() == GL_NO_ERROR;
}

void GfxGlReleaseTexture(GfxTextureRec* t) {
  GfxGlFlush();
  if (t->name) glDeleteTextures(1, &t->name);
  t->name = 0;
  GfxGlInvalidateState();
}

void GfxGlUploadVertexBuffer(GfxVertexBufferRec* b) {
  GfxGlFlush();
  if (!b->name) glGenBuffers(1, &b->name);
  glBindBuffer(GL_ARRAY_BUFFER, b->name);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b->data.size()), b->data.data(),
               GL_STATIC_DRAW);
}

bool GfxGlReadVertexBuffer(GfxVertexBufferRec* b) {
  if (!b->name) return false;
  GfxGlFlush();
  glBindBuffer(GL_ARRAY_BUFFER, b->name);
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(b->data.size()), b->data.data());
  return glGetError() == GL_NO_ERROR;
}

bool GfxGlReadIndexBuffer(GfxIndexBufferRec* b) {
  if (!b->name) return false;
  GfxGlFlush();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->name);
  glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(b->data.size() * 4),
                     b->data.data());
  return glGetError() == GL_NO_ERROR;
}

void GfxGlReleaseVertexBuffer(GfxVertexBufferRec* b) {
  GfxGlFlush();
  if (b->name) glDeleteBuffers(1, &b->name);
  b->name = 0;
}

void GfxGlUploadIndexBuffer(GfxIndexBufferRec* b) {
  GfxGlFlush();
  if (!b->name) glGenBuffers(1, &b->name);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->name);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b->data.size() * 4),
               b->data.data(), GL_STATIC_DRAW);
}

void GfxGlReleaseIndexBuffer(GfxIndexBufferRec* b) {
  GfxGlFlush();
  if (b->name) glDeleteBuffers(1, &b->name);
  b->name = 0;
}
