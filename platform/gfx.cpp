// The common half of the device: the state, the objects behind the handles,
// argument checks and mip chains.  The backends only draw.
#include "platform/gfx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gfx_internal.h"
#include "platform/image_mips.h"

namespace {

// Kind and Ops change together in the GfxUse... functions. Both GL kinds share GfxGlOps, so Kind
// is what tells an offscreen device from one on the game window, and what Recording() tests.
GfxBackendKind Kind = GFX_BACKEND_GL;
const GfxBackendOps* Ops = &GfxGlOps;
bool Opened = false;
bool HaveDevice = false;
// The setters only write this copy and each draw hands it to the backend, so a state change costs
// nothing until something is drawn. It holds a plain pointer to the bound texture, which
// GfxReleaseTexture has to clear.
GfxState State = GfxDefaultState();
// Ids start at 1 because GfxSetTexture records id 0 for "no texture".
int NextTextureId = 1;
// The three lists hold each handle that was created and not yet released. GfxReleaseDevice walks
// them to drop the backend side of objects that outlive the device.
std::vector<GfxTextureRec*> LiveTextures;
std::vector<GfxVertexBufferRec*> LiveVertexBuffers;
std::vector<GfxIndexBufferRec*> LiveIndexBuffers;

bool Recording() { return Kind == GFX_BACKEND_RECORDING; }

// Compares pointers only and keeps the order of the rest; an item that is not in the list is
// ignored.
template <typename T>
void Forget(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// An enum parameter can carry any integer cast to it, so the draw calls test the type here and
// treat an unknown one as needing 0 vertices, which draws nothing.
bool ValidPrimitive(GfxPrimitive type) {
  return type == GFX_LINE_LIST || type == GFX_LINE_STRIP || type == GFX_TRIANGLE_LIST ||
         type == GFX_TRIANGLE_STRIP || type == GFX_TRIANGLE_FAN;
}

}  // namespace

// The starting state for program start, each new device and each successful reset. Fields not set
// below keep what the empty braces give them.
GfxState GfxDefaultState() {
  GfxState s{};
  s.depthTest = true;
  s.depthWrite = true;
  s.lighting = true;
  s.cull = GFX_CULL_CCW;
  // ONE and ZERO give source x 1 + target x 0, so switching blending on without choosing a blend
  // function still just overwrites the target.
  s.srcBlend = GFX_BLEND_ONE;
  s.dstBlend = GFX_BLEND_ZERO;
  // ALWAYS lets every pixel through, so the alpha test has no effect until GfxSetAlphaFunc picks
  // another comparison.
  s.alphaFunc = GFX_CMP_ALWAYS;
  s.colourOp = GFX_OP_MODULATE;
  s.alphaOp = GFX_OP_SELECT_TEXTURE;
  s.minFilter = s.magFilter = s.mipFilter = GFX_FILTER_POINT;
  s.fogStart = 0.0f;
  s.fogEnd = 1.0f;
  for (Matrix& m : s.transforms) m = MatrixIdentity();
  s.format = GFX_VERTEX_MAP;
  return s;
}

// ---- backend selection and lifecycle ---------------------------------------------

void GfxUseGl() { Kind = GFX_BACKEND_GL; Ops = &GfxGlOps; }
// Choose the backend before GfxOpen: Ops is swapped at once, so a later change would send close
// and release calls to a table that did not do the opening.
void GfxUseOffscreenGl() { Kind = GFX_BACKEND_OFFSCREEN_GL; Ops = &GfxGlOps; }
void GfxUseRecording() { Kind = GFX_BACKEND_RECORDING; Ops = &GfxRecordingOps; }
GfxBackendKind GfxBackend() { return Kind; }
bool GfxGlWantsOffscreen() { return Kind == GFX_BACKEND_OFFSCREEN_GL; }

// Opening is not counted: a second call returns 1 without touching the backend, and a single
// GfxClose then closes it. After a failed open, Opened stays false and the call may be repeated.
int GfxOpen() {
  if (Recording()) GfxRecordCall("Open");
  if (Opened) return 1;
  Opened = Ops->open() != 0;
  return Opened ? 1 : 0;
}

void GfxClose() {
  if (Recording()) GfxRecordCall("Close");
  // The device goes before the system it was made on. A recording therefore shows "Close" followed
  // by "ReleaseDevice".
  if (HaveDevice) GfxReleaseDevice();
  if (Opened) Ops->close();
  Opened = false;
}

// Needs a successful GfxOpen. An existing device is released before the new one is tried, so after
// a failure there is no device at all, not the old one.
int GfxCreateDevice(GfxDeviceType type, const GfxPresentParams& params) {
  if (Recording()) GfxRecordCall("CreateDevice %d %d %d %d", type, params.width, params.height,
                                 params.windowed);
  if (!Opened) return 0;
  if (HaveDevice) GfxReleaseDevice();
  if (!Ops->createDevice(type, params)) return 0;
  HaveDevice = true;
  // Only a successful creation resets the state. Anything set before this point is lost, so
  // callers set render states after the device exists.
  State = GfxDefaultState();
  return 1;
}

// Releases the backend side of the live objects while the device still exists, then the device
// itself. The records stay in the lists, so each handle must still be released by its owner.
void GfxReleaseDevice() {
  if (Recording()) GfxRecordCall("ReleaseDevice");
  if (!HaveDevice) return;
  // Objects still alive lose their backend side; their handles stay valid to release.
  for (GfxTextureRec* t : LiveTextures) Ops->releaseTexture(t);
  for (GfxVertexBufferRec* b : LiveVertexBuffers) Ops->releaseVertexBuffer(b);
  for (GfxIndexBufferRec* b : LiveIndexBuffers) Ops->releaseIndexBuffer(b);
  Ops->releaseDevice();
  HaveDevice = false;
}

bool GfxHaveDevice() { return HaveDevice; }
// Gives an empty string rather than null without a device, so the result can be printed directly.
const char* GfxDeviceName() { return HaveDevice ? Ops->deviceName() : ""; }

// ---- frame --------------------------------------------------------------------------

void GfxClear(int flags, uint32_t argb, float depth) {
  if (Recording()) GfxRecordCall("Clear %d %08x %g", flags, argb, depth);
  if (HaveDevice) Ops->clear(flags, argb, depth);
}

void GfxBeginScene() {
  if (Recording()) GfxRecordCall("BeginScene");
}

void GfxEndScene() {
  if (Recording()) GfxRecordCall("EndScene");
}

GfxResult GfxPresent() {
  if (Recording()) GfxRecordCall("Present");
  if (!HaveDevice) return GFX_FAILED;
  return Ops->present();
}

// On success the render states, transforms and vertex format return to their defaults and must be
// set again; on failure the state is left as it was, so the call can be tried again.
GfxResult GfxReset(const GfxPresentParams& params) {
  if (Recording()) GfxRecordCall("Reset");
  if (!HaveDevice) return GFX_FAILED;
  GfxResult r = Ops->reset(params);
  if (r == GFX_OK) State = GfxDefaultState();
  return r;
}

void GfxFinish() {
  if (HaveDevice) Ops->finish();
}

bool GfxReadBackBuffer(uint32_t* argb) {
  if (!HaveDevice || !argb) return false;
  return Ops->readBack(argb);
}

// ---- render states ----------------------------------------------------------------------

#define GFX_SET(field, value, fmt)                        \
  do {                                                    \
    if (Recording()) GfxRecordCall(fmt, value);           \
    State.field = value;                                  \
  } while (0)

// GFX_SET records the value and then stores it, with or without a device. A bool becomes an int
// when passed through variable arguments, which is why %d fits it.
void GfxSetDepthTest(bool on) { GFX_SET(depthTest, on, "SetDepthTest %d"); }
void GfxSetDepthWrite(bool on) { GFX_SET(depthWrite, on, "SetDepthWrite %d"); }
void GfxSetCullMode(GfxCull cull) { GFX_SET(cull, cull, "SetCullMode %d"); }
void GfxSetLighting(bool on) { GFX_SET(lighting, on, "SetLighting %d"); }
void GfxSetAlphaBlend(bool on) { GFX_SET(alphaBlend, on, "SetAlphaBlend %d"); }
void GfxSetAlphaTest(bool on) { GFX_SET(alphaTest, on, "SetAlphaTest %d"); }
void GfxSetColourOp(GfxTextureOp op) { GFX_SET(colourOp, op, "SetColourOp %d"); }
void GfxSetAlphaOp(GfxTextureOp op) { GFX_SET(alphaOp, op, "SetAlphaOp %d"); }
void GfxSetFog(bool on) { GFX_SET(fog, on, "SetFog %d"); }
void GfxSetFogColour(uint32_t argb) { GFX_SET(fogColour, argb, "SetFogColour %08x"); }

// Has two fields to store under one recorded call, so it does not go through GFX_SET; the filter
// and fog range setters below are written out for the same reason.
void GfxSetBlendFunc(GfxBlend src, GfxBlend dst) {
  if (Recording()) GfxRecordCall("SetBlendFunc %d %d", src, dst);
  State.srcBlend = src;
  State.dstBlend = dst;
}

void GfxSetAlphaFunc(GfxCompare func, int reference) {
  if (Recording()) GfxRecordCall("SetAlphaFunc %d %d", func, reference);
  State.alphaFunc = func;
  // The stored reference is held to 0..255, so 300 becomes 255 and -5 becomes 0, while the
  // recording shows the number the caller passed.
  State.alphaRef = std::clamp(reference, 0, 255);
}

void GfxSetTextureFilter(GfxFilter min, GfxFilter mag, GfxFilter mip) {
  if (Recording()) GfxRecordCall("SetTextureFilter %d %d %d", min, mag, mip);
  State.minFilter = min;
  State.magFilter = mag;
  State.mipFilter = mip;
}

void GfxSetFogRange(float start, float end) {
  if (Recording()) GfxRecordCall("SetFogRange %g %g", start, end);
  State.fogStart = start;
  State.fogEnd = end;
}

// ---- transforms and formats ------------------------------------------------------------

void GfxSetTransform(GfxTransform which, const Matrix& m) {
  // `which` indexes the transforms array directly, so a value outside world..projection must stop
  // here. Such a call is not recorded either.
  if (which < GFX_WORLD || which > GFX_PROJECTION) return;
  if (Recording()) GfxRecordCall("SetTransform %d", which);
  State.transforms[which] = m;
}

void GfxGetTransform(GfxTransform which, Matrix* m) {
  // When the index is out of range or `m` is null, nothing is written, so the caller's matrix
  // keeps its old contents.
  if (which < GFX_WORLD || which > GFX_PROJECTION || !m) return;
  *m = State.transforms[which];
}

void GfxSetVertexFormat(GfxVertexFormat format) {
  if (Recording()) GfxRecordCall("SetVertexFormat %x", format);
  // An unknown code is recorded but not stored. State.format thus keeps a format with a known
  // stride, which the backends need to step through vertices given to GfxDrawUp.
  if (GfxVertexStride(format) == 0) return;
  State.format = format;
}

GfxVertexFormat GfxGetVertexFormat() { return State.format; }

// Returning 0 marks an unknown format. GfxCreateVertexBuffer refuses such a format, and that is
// what lets the buffer draws divide by the stride.
int GfxVertexStride(GfxVertexFormat format) {
  switch (format) {
    case GFX_VERTEX_MESH: return static_cast<int>(sizeof(GfxMeshVertex));
    case GFX_VERTEX_MAP: return static_cast<int>(sizeof(GfxMapVertex));
    case GFX_VERTEX_SCREEN: return static_cast<int>(sizeof(GfxScreenVertex));
  }
  return 0;
}

// ---- textures ----------------------------------------------------------------------------

namespace {

// Levels [0, given) are the caller's; the others are made into `chain`.
std::vector<const uint32_t*> MipChain(const uint32_t* const* levels, int given, int width,
                                      int height, int count, std::vector<uint32_t>& chain) {
  // Room for the made levels only: the whole chain less the given part. For 8 x 4 with three
  // levels and one given, that is 4 x 2 + 2 x 1 = 10 pixels. It is sized once, before any pointer
  // into it is taken, because a later resize could move the pixels. The caller owns `chain` and
  // must keep it alive while it uses the returned pointers.
  chain.resize(ImageChainPixels(width, height, count) -
               ImageChainPixels(width, height, given));
  std::vector<const uint32_t*> pointers(count);
  uint32_t* next = chain.data();
  int w = width, h = height;
  for (int i = 0; i < count; i++) {
    if (i < given) {
      pointers[i] = levels[i];
    } else {
      // Here w and h are still the size of level i - 1, the source of the filter; they move on to
      // level i at the end of the pass. Level 0 has no source, so at least one level must be
      // given.
      ImageHalveLevel(pointers[i - 1], w, h, next);
      pointers[i] = next;
      next += static_cast<size_t>(ImageHalfSide(w)) * ImageHalfSide(h);
    }
    // Skipped for level 0, whose size is the starting one. Given levels also advance the size, so
    // the first made level is halved from the right dimensions.
    if (i > 0) {
      w = ImageHalfSide(w);
      h = ImageHalfSide(h);
    }
  }
  return pointers;
}

}  // namespace

// One given level, with opacity -1 so that it is found by looking at the pixels.
GfxTexture GfxCreateTexture(int width, int height, int levels, const uint32_t* argb) {
  return GfxCreateTextureChain(width, height, levels, &argb, 1, -1);
}

GfxTexture GfxCreateTextureChain(int width, int height, int levels,
                                 const uint32_t* const* given, int givenLevels, int opaque) {
  // The limit of 16384 a side also keeps the pixel count within 2 to the 28th. Without a device
  // nothing is made, so textures can only be created after GfxCreateDevice.
  if (!HaveDevice || !given || givenLevels < 1 || !given[0] || width <= 0 || height <= 0 ||
      width > 16384 || height > 16384 || levels < 0)
    return nullptr;
  int full = ImageFullChainLevels(width, height);
  // 0 or too many levels both mean the full chain, down to the smallest level the size allows.
  if (levels == 0 || levels > full) levels = full;
  givenLevels = std::min(givenLevels, levels);
  // A null entry ends the given levels, since lowering givenLevels also stops the loop: for
  // pixels, pixels, null, pixels only the first two are used and the rest are filtered from the
  // second.
  for (int i = 1; i < givenLevels; i++)
    if (!given[i]) givenLevels = i;
  std::vector<uint32_t> chain;
  std::vector<const uint32_t*> pointers =
      MipChain(given, givenLevels, width, height, levels, chain);
  if (opaque < 0)
    opaque = ImageSumPixels(given[0], static_cast<size_t>(width) * height).opaque ? 1 : 0;
  // The id is taken before the backend is asked, so a refused texture leaves a gap in the
  // numbering. The record joins LiveTextures only once the backend has accepted it.
  auto* t = new GfxTextureRec{width, height, levels, NextTextureId++, 0, opaque != 0,
                              nullptr, nullptr, 0};
  if (!Ops->createTexture(t, pointers.data())) {
    delete t;
    return nullptr;
  }
  LiveTextures.push_back(t);
  if (Recording()) GfxRecordCall("CreateTexture %d %d %d %d", t->id, width, height, levels);
  return t;
}

// Makes the record and its backend name now and leaves the pixels to FillOnFirstUse. A non-null
// `source` in the record is the mark that the fill is still to come.
GfxTexture GfxCreateTextureOnUse(int width, int height, int levels, bool opaque,
                                 uint64_t checksum, const char* source, GfxTextureFill fill) {
  if (!HaveDevice || !source || !fill || width <= 0 || height <= 0 || width > 16384 ||
      height > 16384 || levels < 0)
    return nullptr;
  int full = ImageFullChainLevels(width, height);
  if (levels == 0 || levels > full) levels = full;
  // The record owns this copy, so the caller's string may go away. It comes from strdup, so it is
  // released with free, not delete: after the fill, or with the texture if it was never used.
  char* copy = strdup(source);
  if (!copy) return nullptr;
  auto* t = new GfxTextureRec{width, height, levels, NextTextureId++, 0, opaque,
                              copy, fill, checksum};
  if (!Ops->createTexture(t, nullptr)) {  // its name only
    free(copy);
    delete t;
    return nullptr;
  }
  LiveTextures.push_back(t);
  if (Recording()) GfxRecordCall("CreateTexture %d %d %d %d", t->id, width, height, levels);
  return t;
}

namespace {

// The one fill a texture made on use gets, at its first use.  It happens
// inside a frame, and is the only heap work a frame may do.
void FillOnFirstUse(GfxTextureRec* t) {
  // Cheap to call before each draw: no texture, one already filled, or no device returns at once.
  if (!t || !t->source || !HaveDevice) return;
  if (Recording()) GfxRecordCall("FillTexture %d", t->id);
  // The source must still be set during this call, because GfxFillTexture refuses a texture that
  // has none.
  const bool filled = t->fill(t, t->source);
  free(t->source);
  // Cleared whether or not the fill worked, so a failed fill is not tried again on each later
  // draw.
  t->source = nullptr;
  if (!filled) Ops->releaseTexture(t);  // without pixels it draws as no texture
}

}  // namespace

// Meant to be called from inside the fill callback: it works only while `source` is set. Size and
// level count come from the texture, so the given pixels must match the size it was created with.
bool GfxFillTexture(GfxTexture texture, const uint32_t* const* given, int givenLevels) {
  if (!texture || !texture->source || !HaveDevice || !given || givenLevels < 1 ||
      !given[0])
    return false;
  givenLevels = std::min(givenLevels, texture->levels);
  for (int i = 1; i < givenLevels; i++)
    if (!given[i]) givenLevels = i;
  std::vector<uint32_t> chain;
  std::vector<const uint32_t*> pointers =
      MipChain(given, givenLevels, texture->width, texture->height, texture->levels, chain);
  // The second createTexture call for this record; the first, in GfxCreateTextureOnUse, passed no
  // pixels.
  return Ops->createTexture(texture, pointers.data());
}

uint64_t GfxTextureSourceChecksum(GfxTexture texture) {
  return texture ? texture->sourceChecksum : 0;
}

// Both parts are needed: a texture made on use may have a name while its source still waits, and
// one whose fill failed has no source but was released on the backend.
bool GfxTextureFilled(GfxTexture texture) {
  return texture && texture->name != 0 && !texture->source;
}

void GfxReleaseTexture(GfxTexture texture) {
  if (!texture) return;
  if (Recording()) GfxRecordCall("ReleaseTexture %d", texture->id);
  // Unbinds the texture first, or the next draw would follow a pointer to the deleted record.
  if (State.texture == texture) State.texture = nullptr;
  Ops->releaseTexture(texture);
  Forget(LiveTextures, texture);
  free(texture->source);
  delete texture;
}

bool GfxUpdateTexture(GfxTexture texture, const uint32_t* argb) {
  if (!texture || !argb || !HaveDevice) return false;
  // Runs a waiting fill before the new pixels go in. Left waiting, it would run at the first draw
  // and put the old picture over the update.
  FillOnFirstUse(texture);
  if (Recording()) GfxRecordCall("UpdateTexture %d", texture->id);
  std::vector<uint32_t> chain;
  std::vector<const uint32_t*> pointers =
      MipChain(&argb, 1, texture->width, texture->height, texture->levels, chain);
  bool done = Ops->updateTexture(texture, pointers.data());
  // The opacity flag follows the new level 0 only when the backend took it; otherwise it still
  // describes the old pixels.
  if (done)
    texture->opaque =
        ImageSumPixels(argb, static_cast<size_t>(texture->width) * texture->height).opaque;
  return done;
}

bool GfxUpdateTextureRect(GfxTexture texture, int x, int y, int w, int h, const uint32_t* argb) {
  // Only one-level textures are accepted, as no smaller levels are made again here. The bounds are
  // written as a subtraction so that a huge x cannot overflow: with width 256 and w 16, the last x
  // allowed is 240.
  if (!texture || !argb || !HaveDevice || texture->levels != 1 || x < 0 || y < 0 || w <= 0 ||
      h <= 0 || x > texture->width - w || y > texture->height - h)
    return false;
  FillOnFirstUse(texture);
  if (Recording()) {
    GfxRecordCall("UpdateTextureRect %d %d %d %d %d", texture->id, x, y, w, h);
  } else if (!GfxGlUpdateTextureRect(texture, x, y, w, h, argb)) {
    return false;
  }
  // The flag can only go from true to false here. Overwriting the one translucent area of a
  // texture does not make it opaque again, because the pixels outside the rectangle are not looked
  // at.
  texture->opaque = texture->opaque && ImageSumPixels(argb, static_cast<size_t>(w) * h).opaque;
  return true;
}

bool GfxReadTextureLevel(GfxTexture texture, int level, uint32_t* argb) {
  // A recording device holds no pixels to read, so it gives false here.
  if (!texture || !argb || !HaveDevice || Recording() || level < 0 || level >= texture->levels)
    return false;
  FillOnFirstUse(texture);
  return GfxGlReadTextureLevel(texture, level, argb);
}

int GfxTextureWidth(GfxTexture texture) { return texture ? texture->width : 0; }
int GfxTextureHeight(GfxTexture texture) { return texture ? texture->height : 0; }
int GfxTextureLevels(GfxTexture texture) { return texture ? texture->levels : 0; }

void GfxSetTexture(int stage, GfxTexture texture) {
  // Other stages are ignored and not recorded; GfxGetTexture answers null for them.
  if (stage != 0) return;
  if (Recording()) GfxRecordCall("SetTexture %d", texture ? texture->id : 0);
  State.texture = texture;
}

GfxTexture GfxGetTexture(int stage) { return stage == 0 ? State.texture : nullptr; }

// ---- buffers -------------------------------------------------------------------------------

namespace {

// Once the device holds a buffer's contents, a GL buffer keeps no copy.
template <typename Buffer>
void DropCopy(Buffer* b) {
  // The record's own size field is untouched, so an empty `data` beside it tells the next lock to
  // read the contents back. Two cases keep the copy: recording, whose draws read vertices and
  // indices from it, and a buffer that got no GL name, for which it is the only copy.
  if (!Recording() && b->name) b->data = {};
}

}  // namespace

// The buffer's format is fixed here, and draws from it use that format rather than the one set by
// GfxSetVertexFormat.
GfxVertexBuffer GfxCreateVertexBuffer(int bytes, GfxVertexFormat format) {
  if (!HaveDevice || bytes <= 0 || GfxVertexStride(format) == 0) return nullptr;
  // The byte count is stored apart from the vector because DropCopy empties the vector later; size
  // and range checks must use the count.
  auto* b = new GfxVertexBufferRec{std::vector<uint8_t>(static_cast<size_t>(bytes)), format, 0,
                                   false, false, static_cast<size_t>(bytes)};
  // The zeros are kept for the first lock, which nearly always follows.
  Ops->uploadVertexBuffer(b);
  LiveVertexBuffers.push_back(b);
  if (Recording()) GfxRecordCall("CreateVertexBuffer %d %x", bytes, format);
  return b;
}

void GfxReleaseVertexBuffer(GfxVertexBuffer buffer) {
  if (!buffer) return;
  if (Recording()) GfxRecordCall("ReleaseVertexBuffer");
  Ops->releaseVertexBuffer(buffer);
  Forget(LiveVertexBuffers, buffer);
  delete buffer;
}

// The pointer is good until the matching unlock, which may drop the memory behind it.
void* GfxLockVertexBuffer(GfxVertexBuffer buffer) {
  if (!buffer) return nullptr;
  // True only after an unlock dropped the copy. The first lock after creation still finds the
  // zeros and needs no read from the device.
  if (buffer->data.size() != buffer->bytes) {
    buffer->data.assign(buffer->bytes, 0);
    if (HaveDevice && !Recording()) GfxGlReadVertexBuffer(buffer);
  }
  buffer->locked = true;
  return buffer->data.data();
}

namespace {

// Whether every vertex's colour has alpha 255 (a device may then leave
// blending off for it); false for a format without colours.
bool OpaqueColours(const GfxVertexBufferRec& b) {
  const int stride = GfxVertexStride(b.format);
  // The colour follows three floats in a map vertex (byte 12) and four in a screen vertex (byte
  // 16).
  const int at = b.format == GFX_VERTEX_MAP ? 12 : (b.format == GFX_VERTEX_SCREEN ? 16 : -1);
  // A buffer too small for one vertex counts as not opaque, which the loop alone would report as
  // opaque.
  if (at < 0 || stride <= 0 || b.data.size() < static_cast<size_t>(stride)) return false;
  // With ARGB stored low byte first, alpha is the fourth byte of the colour: byte 15 of a map
  // vertex, 19 of a screen vertex. Bytes after the last whole vertex are ignored, so 60 bytes of
  // map vertices are checked as two.
  for (size_t v = 0; v + static_cast<size_t>(stride) <= b.data.size(); v += stride)
    if (b.data[v + static_cast<size_t>(at) + 3] != 255) return false;
  return true;
}

}  // namespace

void GfxUnlockVertexBuffer(GfxVertexBuffer buffer) {
  // An unlock without a lock does nothing; it must not go on, since `data` may already be empty
  // and would be uploaded as such.
  if (!buffer || !buffer->locked) return;
  buffer->locked = false;
  // Has to come before DropCopy, which takes away the vertices it looks at.
  buffer->opaqueColours = OpaqueColours(*buffer);
  if (HaveDevice) {
    Ops->uploadVertexBuffer(buffer);
    DropCopy(buffer);
  }
}

int GfxVertexBufferBytes(GfxVertexBuffer buffer) {
  return buffer ? static_cast<int>(buffer->bytes) : 0;
}

// Starts with all indices 0 and a largest index of 0, which agree with each other before the first
// lock.
GfxIndexBuffer GfxCreateIndexBuffer(int count) {
  if (!HaveDevice || count <= 0) return nullptr;
  auto* b = new GfxIndexBufferRec{std::vector<uint32_t>(static_cast<size_t>(count)), 0, 0, false,
                                  static_cast<size_t>(count)};
  Ops->uploadIndexBuffer(b);
  LiveIndexBuffers.push_back(b);
  if (Recording()) GfxRecordCall("CreateIndexBuffer %d", count);
  return b;
}

void GfxReleaseIndexBuffer(GfxIndexBuffer buffer) {
  if (!buffer) return;
  if (Recording()) GfxRecordCall("ReleaseIndexBuffer");
  Ops->releaseIndexBuffer(buffer);
  Forget(LiveIndexBuffers, buffer);
  delete buffer;
}

uint32_t* GfxLockIndexBuffer(GfxIndexBuffer buffer) {
  if (!buffer) return nullptr;
  // The same rule as for vertex buffers: a size that differs from `count` means the copy was
  // dropped and is read back from the device.
  if (buffer->data.size() != buffer->count) {
    buffer->data.assign(buffer->count, 0);
    if (HaveDevice && !Recording()) GfxGlReadIndexBuffer(buffer);
  }
  buffer->locked = true;
  return buffer->data.data();
}

void GfxUnlockIndexBuffer(GfxIndexBuffer buffer) {
  if (!buffer || !buffer->locked) return;
  buffer->locked = false;
  buffer->maxIndex = 0;
  // Taken over the whole buffer while the copy is still here. GfxDrawIndexed relies on it, since
  // it can no longer look at the indices once they are only on the device.
  for (uint32_t i : buffer->data) buffer->maxIndex = std::max(buffer->maxIndex, i);
  if (HaveDevice) {
    Ops->uploadIndexBuffer(buffer);
    DropCopy(buffer);
  }
}

int GfxIndexBufferCount(GfxIndexBuffer buffer) {
  return buffer ? static_cast<int>(buffer->count) : 0;
}

// Counts handles not yet released by their owners. Releasing the device does not lower it, so a
// test can find what was left behind after a shutdown.
int GfxRecordingLiveTextures() { return static_cast<int>(LiveTextures.size()); }
int GfxRecordingLiveBuffers() {
  return static_cast<int>(LiveVertexBuffers.size() + LiveIndexBuffers.size());
}

// ---- drawing -------------------------------------------------------------------------------

int GfxPrimitiveVertices(GfxPrimitive type, int count) {
  if (count <= 0) return 0;
  switch (type) {
    case GFX_LINE_LIST: return count * 2;
    case GFX_LINE_STRIP: return count + 1;
    case GFX_TRIANGLE_LIST: return count * 3;
    case GFX_TRIANGLE_STRIP:
    case GFX_TRIANGLE_FAN: return count + 2;
  }
  return 0;
}

// The call is recorded even when it draws nothing, unlike the buffer draws below, which check
// their range first. `vertices` must hold n vertices of the current format; their number cannot be
// checked here.
void GfxDrawUp(GfxPrimitive type, int primitiveCount, const void* vertices) {
  int n = ValidPrimitive(type) ? GfxPrimitiveVertices(type, primitiveCount) : 0;
  if (Recording()) {
    GfxRecordCall("DrawUp %d %d", type, primitiveCount);
    if (n > 0 && vertices) GfxRecordDraw(State, type, primitiveCount, vertices, n);
  }
  if (!HaveDevice || n <= 0 || !vertices) return;
  // Filled before the backend sees the state, so the first draw with a texture made on use already
  // shows its pixels.
  FillOnFirstUse(State.texture);
  Ops->drawUp(State, type, n, vertices);
}

void GfxDrawBuffer(GfxVertexBuffer buffer, GfxPrimitive type, int startVertex,
                   int primitiveCount) {
  int n = ValidPrimitive(type) ? GfxPrimitiveVertices(type, primitiveCount) : 0;
  if (!buffer || n <= 0 || startVertex < 0) return;
  int stride = GfxVertexStride(buffer->format);
  long long available = static_cast<long long>(buffer->bytes) / stride;
  // Added as long long so a large start cannot overflow. A 96-byte map buffer has 4 vertices: a
  // strip of two triangles needs 4 and fits from vertex 0, but from vertex 1 it would need a
  // fifth, so nothing is drawn.
  if (startVertex + static_cast<long long>(n) > available) return;
  // The buffer's format goes into a copy, leaving the format chosen for GfxDrawUp as it was.
  GfxState s = State;
  s.format = buffer->format;
  if (Recording()) {
    GfxRecordCall("DrawBuffer %d %d %d", type, startVertex, primitiveCount);
    GfxRecordDraw(s, type, primitiveCount,
                  buffer->data.data() + static_cast<size_t>(startVertex) * stride, n);
  }
  // While a buffer is locked its new contents have not been uploaded, so the backend is not asked
  // to draw it; the unlock must come first.
  if (HaveDevice && !buffer->locked) {
    FillOnFirstUse(s.texture);
    Ops->drawBuffer(s, buffer, type, startVertex, n);
  }
}

void GfxDrawIndexed(GfxVertexBuffer vertices, GfxIndexBuffer indices, GfxPrimitive type,
                    int startIndex, int primitiveCount) {
  int n = ValidPrimitive(type) ? GfxPrimitiveVertices(type, primitiveCount) : 0;
  if (!vertices || !indices || n <= 0 || startIndex < 0) return;
  if (startIndex + static_cast<long long>(n) > static_cast<long long>(indices->count)) return;
  int stride = GfxVertexStride(vertices->format);
  // The largest index must be below the vertex count: 96 bytes of map vertices allow indices 0 to
  // 3. It is the maximum of the whole index buffer, so one index too large stops each draw from
  // it, even a draw whose own range does not include that index.
  if (indices->maxIndex >= vertices->bytes / stride) return;
  GfxState s = State;
  s.format = vertices->format;
  if (Recording()) {
    GfxRecordCall("DrawIndexed %d %d %d", type, startIndex, primitiveCount);
    // Recorded expanded, one vertex per index.
    std::vector<uint8_t> expanded(static_cast<size_t>(n) * stride);
    // Reads both CPU copies, which exist here because DropCopy leaves them alone when recording.
    // The maximum index check above keeps each copied vertex inside the vertex data.
    for (int i = 0; i < n; i++)
      memcpy(expanded.data() + static_cast<size_t>(i) * stride,
             vertices->data.data() + static_cast<size_t>(indices->data[startIndex + i]) * stride,
             stride);
    GfxRecordDraw(s, type, primitiveCount, expanded.data(), n);
  }
  if (HaveDevice && !vertices->locked && !indices->locked) {
    FillOnFirstUse(s.texture);
    Ops->drawIndexed(s, vertices, indices, type, startIndex, n);
  }
}
