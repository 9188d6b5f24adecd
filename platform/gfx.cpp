// Temporary bodies: every call succeeds and draws nothing.
#include "platform/gfx.h"
#include "platform/gfx_recording.h"
#include "platform/image.h"

namespace {
GfxBackendKind Kind = GFX_BACKEND_GL;
GfxVertexFormat Format = GFX_VERTEX_MAP;
Matrix Transforms[3];
GfxTexture Bound = nullptr;
std::vector<std::string> Calls;
std::vector<GfxRecordedDraw> Draws;
}  // namespace

void GfxUseGl() { Kind = GFX_BACKEND_GL; }
void GfxUseOffscreenGl() { Kind = GFX_BACKEND_OFFSCREEN_GL; }
void GfxUseRecording() { Kind = GFX_BACKEND_RECORDING; }
GfxBackendKind GfxBackend() { return Kind; }
int GfxOpen() { return 1; }
void GfxClose() {}
int GfxCreateDevice(GfxDeviceType, const GfxPresentParams&) { return 1; }
void GfxReleaseDevice() {}
bool GfxHaveDevice() { return true; }
const char* GfxDeviceName() { return "stub"; }
void GfxClear(int, uint32_t, float) {}
void GfxBeginScene() {}
void GfxEndScene() {}
GfxResult GfxPresent() { return GFX_OK; }
GfxResult GfxReset(const GfxPresentParams&) { return GFX_OK; }
bool GfxReadBackBuffer(uint32_t*) { return false; }
bool GfxSaveBackBufferPng(const char*) { return false; }
void GfxSetDepthTest(bool) {}
void GfxSetDepthWrite(bool) {}
void GfxSetCullMode(GfxCull) {}
void GfxSetLighting(bool) {}
void GfxSetAlphaBlend(bool) {}
void GfxSetBlendFunc(GfxBlend, GfxBlend) {}
void GfxSetAlphaTest(bool) {}
void GfxSetAlphaFunc(GfxCompare, int) {}
void GfxSetColourOp(GfxTextureOp) {}
void GfxSetAlphaOp(GfxTextureOp) {}
void GfxSetTextureFilter(GfxFilter, GfxFilter, GfxFilter) {}
void GfxSetFog(bool) {}
void GfxSetFogColour(uint32_t) {}
void GfxSetFogRange(float, float) {}
void GfxSetTransform(GfxTransform which, const Matrix& m) { Transforms[which] = m; }
void GfxGetTransform(GfxTransform which, Matrix* m) { *m = Transforms[which]; }
void GfxSetVertexFormat(GfxVertexFormat format) { Format = format; }
GfxVertexFormat GfxGetVertexFormat() { return Format; }
int GfxVertexStride(GfxVertexFormat format) {
  switch (format) {
    case GFX_VERTEX_MESH: return 20;
    case GFX_VERTEX_MAP: return 24;
    case GFX_VERTEX_SCREEN: return 28;
  }
  return 0;
}
GfxTexture GfxCreateTexture(int, int, int, const uint32_t*) { return nullptr; }
void GfxReleaseTexture(GfxTexture) {}
int GfxTextureWidth(GfxTexture) { return 0; }
int GfxTextureHeight(GfxTexture) { return 0; }
int GfxTextureLevels(GfxTexture) { return 0; }
void GfxSetTexture(int, GfxTexture texture) { Bound = texture; }
GfxTexture GfxGetTexture(int) { return Bound; }
GfxVertexBuffer GfxCreateVertexBuffer(int, GfxVertexFormat) { return nullptr; }
void GfxReleaseVertexBuffer(GfxVertexBuffer) {}
void* GfxLockVertexBuffer(GfxVertexBuffer) { return nullptr; }
void GfxUnlockVertexBuffer(GfxVertexBuffer) {}
int GfxVertexBufferBytes(GfxVertexBuffer) { return 0; }
GfxIndexBuffer GfxCreateIndexBuffer(int) { return nullptr; }
void GfxReleaseIndexBuffer(GfxIndexBuffer) {}
uint32_t* GfxLockIndexBuffer(GfxIndexBuffer) { return nullptr; }
void GfxUnlockIndexBuffer(GfxIndexBuffer) {}
int GfxIndexBufferCount(GfxIndexBuffer) { return 0; }
int GfxPrimitiveVertices(GfxPrimitive type, int count) {
  switch (type) {
    case GFX_LINE_LIST: return count * 2;
    case GFX_LINE_STRIP: return count + 1;
    case GFX_TRIANGLE_LIST: return count * 3;
    case GFX_TRIANGLE_STRIP:
    case GFX_TRIANGLE_FAN: return count + 2;
  }
  return 0;
}
void GfxDrawUp(GfxPrimitive, int, const void*) {}
void GfxDrawBuffer(GfxVertexBuffer, GfxPrimitive, int, int) {}
void GfxDrawIndexed(GfxVertexBuffer, GfxIndexBuffer, GfxPrimitive, int, int) {}

int GfxRecordedDraw::vertexCount() const {
  int stride = GfxVertexStride(format);
  return stride ? static_cast<int>(vertices.size()) / stride : 0;
}
const GfxScreenVertex& GfxRecordedDraw::screen(int i) const {
  return reinterpret_cast<const GfxScreenVertex*>(vertices.data())[i];
}
const GfxMapVertex& GfxRecordedDraw::map(int i) const {
  return reinterpret_cast<const GfxMapVertex*>(vertices.data())[i];
}
const GfxMeshVertex& GfxRecordedDraw::mesh(int i) const {
  return reinterpret_cast<const GfxMeshVertex*>(vertices.data())[i];
}
void GfxRecordingClear() { Calls.clear(); Draws.clear(); }
const std::vector<std::string>& GfxRecordingCalls() { return Calls; }
const std::vector<GfxRecordedDraw>& GfxRecordingDraws() { return Draws; }
int GfxRecordingCount(const char*) { return 0; }
void GfxRecordingFailOpen(bool) {}
void GfxRecordingFailDevice(GfxDeviceType, bool) {}
void GfxRecordingLoseDevice(int) {}
void GfxRecordingFailResets(int) {}
int GfxRecordingLiveTextures() { return 0; }
int GfxRecordingLiveBuffers() { return 0; }

ImageType ImageDetectType(const uint8_t*, size_t) { return IMAGE_UNKNOWN; }
bool ImageDecode(const uint8_t*, size_t, ImageArgb*) { return false; }
bool ImageDecodeBmp(const uint8_t*, size_t, ImageArgb*) { return false; }
bool ImageDecodeTga(const uint8_t*, size_t, ImageArgb*) { return false; }
bool ImageDecodeDds(const uint8_t*, size_t, ImageArgb*) { return false; }
bool ImageDecodePng(const uint8_t*, size_t, ImageArgb*) { return false; }
bool ImageDecodeJpeg(const uint8_t*, size_t, ImageArgb*) { return false; }
bool ImageLoadFile(const char*, ImageArgb*) { return false; }
GfxTexture ImageLoadTexture(const char*, int) { return nullptr; }
bool ImageWritePng(const char*, int, int, const uint32_t*) { return false; }
