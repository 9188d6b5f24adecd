// The recording backend: no pixels, every call written to a log that tests read.
#include "platform/gfx_recording.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/gfx_internal.h"

namespace {

std::vector<std::string> Calls;
std::vector<GfxRecordedDraw> Draws;
bool FailOpen = false;
// Indexed by device type, so CreateDevice and GfxRecordingFailDevice both check the type before
// using it.
bool FailDevice[2] = {false, false};
// Goes down by one per Present: set to 2, two calls report the device lost and the third returns
// GFX_OK.
int LosePresents = 0;
int FailResets = 0;
// Starts at 1 because a name of 0 means no backend object.
unsigned NextName = 1;

int Open() { return FailOpen ? 0 : 1; }
void Close() {}
int CreateDevice(GfxDeviceType type, const GfxPresentParams&) {
  if (type < 0 || type > 1) return 0;
  return FailDevice[type] ? 0 : 1;
}
void ReleaseDevice() {}
const char* DeviceName() { return "recording"; }
void Clear(int, uint32_t, float) {}

GfxResult Present() {
  if (LosePresents > 0) {
    LosePresents--;
    return GFX_DEVICE_LOST;
  }
  return GFX_OK;
}

GfxResult Reset(const GfxPresentParams&) {
  if (FailResets > 0) {
    FailResets--;
    return GFX_FAILED;
  }
  return GFX_OK;
}

bool ReadBack(uint32_t*) { return false; }
void Finish() {}
bool CreateTexture(GfxTextureRec* t, const uint32_t* const*) {
  if (!t->name) t->name = NextName++;  // a fill keeps the name it was made with
  return true;
}
// A texture created again after this gets a new number, since NextName is not wound back.
void ReleaseTexture(GfxTextureRec* t) { t->name = 0; }
bool UpdateTexture(GfxTextureRec*, const uint32_t* const*) { return true; }
void UploadVertexBuffer(GfxVertexBufferRec*) {}
void ReleaseVertexBuffer(GfxVertexBufferRec*) {}
void UploadIndexBuffer(GfxIndexBufferRec*) {}
void ReleaseIndexBuffer(GfxIndexBufferRec*) {}
void DrawUp(const GfxState&, GfxPrimitive, int, const void*) {}
void DrawBuffer(const GfxState&, GfxVertexBufferRec*, GfxPrimitive, int, int) {}
void DrawIndexed(const GfxState&, GfxVertexBufferRec*, GfxIndexBufferRec*, GfxPrimitive, int,
                 int) {}

}  // namespace

// Filled by position, so the order must follow the fields of GfxBackendOps; Close and
// ReleaseDevice share a signature and could be swapped without a compile error.
const GfxBackendOps GfxRecordingOps = {
    Open,         Close,
    CreateDevice, ReleaseDevice,
    DeviceName,   Clear,
    Present,      Reset,
    ReadBack,     Finish,
    CreateTexture,
    ReleaseTexture, UpdateTexture,
    UploadVertexBuffer,
    ReleaseVertexBuffer, UploadIndexBuffer,
    ReleaseIndexBuffer, DrawUp,
    DrawBuffer,   DrawIndexed,
};

void GfxRecordCall(const char* format, ...) {
  char line[160];
  va_list args;
  va_start(args, format);
  // A longer line is cut to 159 characters and its ending zero.
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  Calls.emplace_back(line);
}

void GfxRecordDraw(const GfxState& state, GfxPrimitive type, int primitiveCount,
                   const void* vertices, int vertexCount) {
  GfxRecordedDraw d;
  d.type = type;
  d.primitiveCount = primitiveCount;
  d.format = state.format;
  // The handle alone is kept, not the texels, unlike the vertices below.
  d.texture = state.texture;
  d.fog = state.fog;
  d.alphaBlend = state.alphaBlend;
  d.alphaTest = state.alphaTest;
  d.depthTest = state.depthTest;
  d.fogColour = state.fogColour;
  d.fogStart = state.fogStart;
  d.fogEnd = state.fogEnd;
  d.cull = state.cull;
  d.world = state.transforms[GFX_WORLD];
  d.view = state.transforms[GFX_VIEW];
  d.projection = state.transforms[GFX_PROJECTION];
  const auto* bytes = static_cast<const uint8_t*>(vertices);
  // The bytes are copied, so the record does not depend on the caller's memory after the draw; 3
  // vertices of a 24-byte stride would take 72 bytes.
  d.vertices.assign(bytes, bytes + static_cast<size_t>(vertexCount) * GfxVertexStride(state.format));
  Draws.push_back(std::move(d));
}

int GfxRecordedDraw::vertexCount() const {
  int stride = GfxVertexStride(format);
  return stride ? static_cast<int>(vertices.size()) / stride : 0;
}
// Neither the format nor the index is checked; the reference points into this draw's own bytes and
// ends with them.
const GfxScreenVertex& GfxRecordedDraw::screen(int i) const {
  return reinterpret_cast<const GfxScreenVertex*>(vertices.data())[i];
}
const GfxMapVertex& GfxRecordedDraw::map(int i) const {
  return reinterpret_cast<const GfxMapVertex*>(vertices.data())[i];
}
const GfxMeshVertex& GfxRecordedDraw::mesh(int i) const {
  return reinterpret_cast<const GfxMeshVertex*>(vertices.data())[i];
}

// Scripted failures and NextName carry on, so a test that set a failure must also end it.
void GfxRecordingClear() {
  Calls.clear();
  Draws.clear();
}
const std::vector<std::string>& GfxRecordingCalls() { return Calls; }
const std::vector<GfxRecordedDraw>& GfxRecordingDraws() { return Draws; }

int GfxRecordingCount(const char* prefix) {
  size_t n = strlen(prefix);
  int count = 0;
  // The match must stop at a space or at the line's end: "SetFog" counts "SetFog 1" but not
  // "SetFogs 1". The size is tested first, so c[n] is read only inside the line.
  for (const std::string& c : Calls)
    if (c.compare(0, n, prefix) == 0 && (c.size() == n || c[n] == ' ')) count++;
  return count;
}

void GfxRecordingFailOpen(bool fail) { FailOpen = fail; }
void GfxRecordingFailDevice(GfxDeviceType type, bool fail) {
  if (type == GFX_DEVICE_HARDWARE || type == GFX_DEVICE_SOFTWARE) FailDevice[type] = fail;
}
// Replaces whatever count was left instead of adding to it; 0 ends the losses.
void GfxRecordingLoseDevice(int presents) { LosePresents = presents; }
void GfxRecordingFailResets(int resets) { FailResets = resets; }
