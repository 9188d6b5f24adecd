#include "world/points.h"

void UpdateMissionMessage() {}
