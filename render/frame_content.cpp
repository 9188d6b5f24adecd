#include "render/device.h"

void DrawFrameContent() {}
