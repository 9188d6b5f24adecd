#include "ai/ai.h"

void UpdateAi(int) {}
