#include "render/device.h"

int SkyIndex = 0;
GfxTexture TextureSlots[TextureSlotCount];
GfxPresentParams PresentParams;
const uint8_t FogColourTable[FogColourCount][3] = {
    {15, 15, 15}, {60, 90, 80}, {25, 25, 30}, {10, 20, 30}, {30, 10, 10}, {90, 55, 40}};
float CameraYawOffset = 0.0f;
float CameraPitchOffset = 0.0f;
int CameraViewSeen = 0;

int CreateDisplay() { return 1; }
void ReleaseDisplay() {}
void RenderFrame() {}
void SetViewFromCamera() {}
void UpdatePlayerCamera() {}
void SetFixedRenderStates() {}
uint32_t FrameFogColour() { return 0xFF0A0A0Au; }
float FrameFieldOfView() { return 65.0f * 0.017453289f; }
int LoadTextureSlot(int, const char*, int) { return 0; }
void ReleaseTextureSlot(int) {}
