// A rule that reaches up to the drawing.
#pragma once
#include "render/device.h"
