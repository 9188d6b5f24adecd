// The recording device: what tests see of the gfx seam.  Every call is kept
// as one text line ("SetFog 1", "Clear 3 ff0f0f0f 1"), every draw also as a
// record with the state it was drawn in and a copy of its vertices.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"

struct GfxRecordedDraw {
  GfxPrimitive type;
  int primitiveCount;
  GfxVertexFormat format;
  GfxTexture texture;
  bool fog, alphaBlend, alphaTest, depthTest;
  uint32_t fogColour;
  float fogStart, fogEnd;
  GfxCull cull;
  Matrix world, view, projection;
  std::vector<uint8_t> vertices;  // the vertices drawn, in the format above
  int vertexCount() const;
  const GfxScreenVertex& screen(int i) const;  // format must be GFX_VERTEX_SCREEN
  const GfxMapVertex& map(int i) const;        // format must be GFX_VERTEX_MAP
  const GfxMeshVertex& mesh(int i) const;      // format must be GFX_VERTEX_MESH
};

// Clears the log (not the device and its objects).
void GfxRecordingClear();
const std::vector<std::string>& GfxRecordingCalls();
const std::vector<GfxRecordedDraw>& GfxRecordingDraws();
// Number of logged calls that start with `prefix` ("SetTexture", "Present").
int GfxRecordingCount(const char* prefix);

// Scripted failures.
void GfxRecordingFailOpen(bool fail);                        // GfxOpen returns 0
void GfxRecordingFailDevice(GfxDeviceType type, bool fail);  // GfxCreateDevice of that type fails
void GfxRecordingLoseDevice(int presents);   // the next n Presents report the device lost
void GfxRecordingFailResets(int resets);     // the next n Resets fail
// Textures and buffers alive on the recording device.
int GfxRecordingLiveTextures();
int GfxRecordingLiveBuffers();
