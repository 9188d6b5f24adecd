// The display device, the fixed texture slots, fog, projection and cameras.
#pragma once

extern int SkyIndex;  // sky picture of the mission, 0 = none

int CreateDisplay();      // 1 or 0 (the message has been shown)
void ReleaseDisplay();
void RenderFrame();
void SetViewFromCamera();
void UpdatePlayerCamera();
