// The GL device's drawing: state applied lazily per draw with the program
// made for it, clears, and draws from the game's vertex buffers.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/gfx_gl.h"
#include "platform/gfx_gl_program_cache.h"
#include "platform/gfx_gl_shader.h"

namespace {

// What the GL state holds now, so unchanged states cost nothing.
struct Applied {
  bool valid = false;
  bool depthTest, depthWrite, blend;
  GfxCull cull;
  GfxBlend src, dst;
  int program;
  GLuint texture, sampler;
};
Applied Now;
GfxGlProgram Programs[GfxGlShaderCount];
unsigned UniformGeneration = 1;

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

}  // namespace

GLuint GfxGlLinkProgram(const char* vertexSource, const char* fragmentSource) {
  const uint64_t key = GfxGlProgramCacheKey(vertexSource, fragmentSource);
  if (GLuint cached = GfxGlCachedProgram(key)) return cached;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  GLuint id = 0;
  if (vs && fs) {
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glProgramParameteri(id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(id);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      glDeleteProgram(id);
      id = 0;
    }
  }
  if (id) GfxGlCacheProgram(key, id);
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return id;
}

namespace {

bool Build(const GfxGlShaderKey& key, GfxGlProgram* p) {
  GLuint id = GfxGlLinkProgram(GfxGlVertexSource(key).c_str(), GfxGlFragmentSource(key).c_str());
  if (!id) return false;
  *p = GfxGlProgram{};
  p->id = id;
  p->uTransform = glGetUniformLocation(id, "uTransform");
  p->uEyeDepth = glGetUniformLocation(id, "uEyeDepth");
  p->uFogRange = glGetUniformLocation(id, "uFogRange");
  p->uTexture = glGetUniformLocation(id, "uTexture");
  p->uAlphaRef = glGetUniformLocation(id, "uAlphaRef");
  p->uFogColour = glGetUniformLocation(id, "uFogColour");
  glUseProgram(id);
  glUniform1i(p->uTexture, 0);
  Now.valid = false;
  return true;
}

GfxGlShaderKey KeyOf(const GfxState& s) {
  GfxGlShaderKey k;
  k.colourOp = s.colourOp >= 0 && s.colourOp <= 2 ? s.colourOp : 0;
  k.alphaOp = s.alphaOp >= 0 && s.alphaOp <= 2 ? s.alphaOp : 0;
  k.alphaFunc = s.alphaTest && s.alphaFunc >= 1 && s.alphaFunc <= 8 ? s.alphaFunc : 8;
  k.screen = s.format == GFX_VERTEX_SCREEN ? 1 : 0;
  k.fog = s.fog && !k.screen ? 1 : 0;  // screen vertices are never fogged
  k.textured = s.texture && s.texture->name ? 1 : 0;
  k.white = s.format == GFX_VERTEX_MESH ? 1 : 0;
  return k;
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

// Blending "over" a source whose alpha is 1 at every pixel writes the source
// as it is (times 1, plus the destination times 0), so the blend unit can stay
// off: a software rasterizer then neither reads the destination nor mixes.
// The alpha is 1 when every factor it is made of is: model vertices carry no
// colour (white), an empty slot reads white, `opaqueVertices` says the
// vertices' own alphas are all 255.
bool BlendIsNeeded(const GfxState& s, bool opaqueVertices) {
  if (!s.alphaBlend) return false;
  if (s.srcBlend == GFX_BLEND_ONE && s.dstBlend == GFX_BLEND_ZERO) return false;
  if (s.srcBlend != GFX_BLEND_SRC_ALPHA || s.dstBlend != GFX_BLEND_INV_SRC_ALPHA) return true;
  const bool texelOne = !s.texture || !s.texture->name || s.texture->opaque;
  const bool vertexOne = s.format == GFX_VERTEX_MESH || opaqueVertices;
  switch (s.alphaOp) {
    case GFX_OP_SELECT_TEXTURE: return !texelOne;
    case GFX_OP_SELECT_DIFFUSE: return !vertexOne;
    default: return !(texelOne && vertexOne);
  }
}

int FilterIndex(GfxFilter f) { return f == GFX_FILTER_LINEAR ? 2 : (f == GFX_FILTER_POINT ? 1 : 0); }

void ApplyUniforms(GfxGlProgram& p, const GfxState& s, bool screen) {
  bool first = p.generation != UniformGeneration;
  p.generation = UniformGeneration;
  if (!screen) {
    // One matrix per vertex instead of two: on a software rasterizer the
    // vertex stage runs on the drawing thread.
    Matrix wv = MatrixMultiply(s.transforms[GFX_WORLD], s.transforms[GFX_VIEW]);
    Matrix t = MatrixMultiply(wv, s.transforms[GFX_PROJECTION]);
    for (auto& row : t.m) row[2] = row[2] * 2.0f - row[3];  // depth 0..w becomes -w..w
    if (first || memcmp(&t, &p.transform, sizeof t) != 0) {
      glUniformMatrix4fv(p.uTransform, 1, GL_FALSE, &t.m[0][0]);
      p.transform = t;
    }
    float depth[4] = {wv.m[0][2], wv.m[1][2], wv.m[2][2], wv.m[3][2]};
    if (p.uEyeDepth >= 0 && (first || memcmp(depth, p.eyeDepth, sizeof depth) != 0)) {
      glUniform4fv(p.uEyeDepth, 1, depth);
      memcpy(p.eyeDepth, depth, sizeof depth);
    }
  }
  if (p.uFogRange >= 0 && (first || p.fogStart != s.fogStart || p.fogEnd != s.fogEnd)) {
    glUniform2f(p.uFogRange, s.fogStart, s.fogEnd);
    p.fogStart = s.fogStart;
    p.fogEnd = s.fogEnd;
  }
  if (p.uFogColour >= 0 && (first || p.fogColour != s.fogColour)) {
    uint32_t c = s.fogColour;
    glUniform3f(p.uFogColour, ((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f,
                (c & 255) / 255.0f);
    p.fogColour = c;
  }
  float ref = static_cast<float>(s.alphaRef);
  if (p.uAlphaRef >= 0 && (first || p.alphaRef != ref)) {
    glUniform1f(p.uAlphaRef, ref);
    p.alphaRef = ref;
  }
}

}  // namespace

GLenum GfxGlMode(GfxPrimitive p) {
  switch (p) {
    case GFX_LINE_LIST: return GL_LINES;
    case GFX_LINE_STRIP: return GL_LINE_STRIP;
    case GFX_TRIANGLE_LIST: return GL_TRIANGLES;
    case GFX_TRIANGLE_STRIP: return GL_TRIANGLE_STRIP;
    case GFX_TRIANGLE_FAN: return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

bool GfxGlApplyState(const GfxState& s, bool opaqueVertices) {
  GfxGlShaderKey key = KeyOf(s);
  GfxGlProgram& program = Programs[key.index()];
  if (!program.id && !Build(key, &program)) return false;
  bool first = !Now.valid;
  Now.valid = true;
  if (first || Now.program != key.index()) {
    glUseProgram(program.id);
    Now.program = key.index();
  }
  ApplyUniforms(program, s, key.screen != 0);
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
  const bool blend = BlendIsNeeded(s, opaqueVertices);
  if (first || Now.blend != blend) {
    if (blend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
    Now.blend = blend;
  }
  if (first || Now.src != s.srcBlend || Now.dst != s.dstBlend) {
    glBlendFunc(GlBlend(s.srcBlend), GlBlend(s.dstBlend));
    Now.src = s.srcBlend;
    Now.dst = s.dstBlend;
  }
  GLuint texture = s.texture && s.texture->name ? s.texture->name : GfxGl.white;
  if (first || Now.texture != texture) glBindTexture(GL_TEXTURE_2D, Now.texture = texture);
  // With a single level the mip filter changes nothing; leaving it out is cheaper.
  int mip = s.texture && s.texture->levels > 1 ? FilterIndex(s.mipFilter) : 0;
  GLuint sampler = GfxGl.samplers[FilterIndex(s.minFilter)][FilterIndex(s.magFilter)][mip];
  if (first || Now.sampler != sampler) glBindSampler(0, Now.sampler = sampler);
  return true;
}

// GL takes buffer offsets as pointers; they are made from integers, since
// arithmetic on a null pointer is undefined.
void GfxGlSetLayout(GfxVertexFormat format, GLsizeiptr offset) {
  auto at = [offset](GLsizeiptr field) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset + field));
  };
  int stride = GfxVertexStride(format);
  switch (format) {
    case GFX_VERTEX_SCREEN:
      glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(0));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(16));
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(20));
      break;
    case GFX_VERTEX_MAP:
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(12));
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(16));
      break;
    case GFX_VERTEX_MESH:
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
      glDisableVertexAttribArray(1);  // no colour: white
      glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(12));
      break;
  }
}

void GfxGlInvalidateState() {
  Now.valid = false;
  // Zero is never current, so a fresh program always sets its uniforms.
  if (++UniformGeneration == 0) {
    for (GfxGlProgram& p : Programs) p.generation = 0;
    UniformGeneration = 1;
  }
}

bool GfxGlCreatePrograms() {
  for (GfxGlProgram& p : Programs) p = GfxGlProgram{};
  GfxGlDiscardBatches();
  // The commonest programs: the map and the models with fog, and the screen overlay.
  const GfxGlShaderKey common[] = {{0, 0, 8, 1, 0, 1, 0}, {0, 0, 8, 1, 0, 1, 1}, {0, 0, 8, 0, 1, 1, 0}};
  for (const GfxGlShaderKey& k : common)
    if (!Build(k, &Programs[k.index()])) return false;
  return true;
}

void GfxGlDestroyPrograms() {
  glUseProgram(0);
  for (GfxGlProgram& p : Programs) {
    if (p.id) glDeleteProgram(p.id);
    p = GfxGlProgram{};
  }
  GfxGlDiscardBatches();
  Now.valid = false;
}

int GfxGlProgramKey(const GfxState& s) { return KeyOf(s).index(); }

void GfxGlFlush() {
  GfxGlFlushQueue();
  GfxGlFlushBatch();
}

void GfxGlClear(int flags, uint32_t argb, float depth) {
  GfxGlFlush();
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
    GfxGlForgetOwedDepth();  // all of it is cleared
  }
  if (bits) glClear(bits);
}

void GfxGlDrawBuffer(const GfxState& s, GfxVertexBufferRec* b, GfxPrimitive type, int start,
                     int vertexCount) {
  if (!b->name) return;
  // The map's faces are few and large and textured with mip levels: drawing
  // their depth first costs little vertex work and saves texturing the
  // pixels that nearer faces cover.  Other buffers are drawn as they come: a
  // buffer of many small triangles would pay more for the second pass on the
  // sending thread than it saved, and an untextured one saves nothing.
  if (s.format == GFX_VERTEX_MAP && s.texture && s.texture->name && s.depthTest &&
      s.depthWrite && !s.alphaTest && !BlendIsNeeded(s, b->opaqueColours)) {
    GfxGlHoldDepthFirst(s, b, GfxGlMode(type), start, vertexCount);
    return;
  }
  GfxGlFlush();
  GfxGlDrawArrays(s, b, GfxGlMode(type), start, vertexCount);
}

void GfxGlDrawArrays(const GfxState& s, GfxVertexBufferRec* b, GLenum mode, int start,
                     int vertexCount) {
  if (s.depthTest) GfxGlPayOwedDepth();
  if (!GfxGlApplyState(s, b->opaqueColours)) return;
  glBindBuffer(GL_ARRAY_BUFFER, b->name);
  GfxGlSetLayout(s.format, 0);
  glDrawArrays(mode, start, vertexCount);
  GfxGlSent(vertexCount / 3);
}

// A software rasterizer starts on a frame's pixels only when the driver is told
// to; until then it stores every triangle sent.  Telling it every so often lets
// its threads draw while the game sends the rest.
void GfxGlSent(int triangles) {
  constexpr int FlushTriangles = 16000;
  static int sent = 0;
  sent += triangles;
  if (sent < FlushTriangles) return;
  sent = 0;
  glFlush();
}
