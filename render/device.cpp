#include "render/device.h"

int SkyIndex = 0;

int CreateDisplay() { return 1; }
void ReleaseDisplay() {}
void RenderFrame() {}
void SetViewFromCamera() {}
void UpdatePlayerCamera() {}
