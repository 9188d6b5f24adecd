#include "world/blockmap.h"

void ReleaseBlockMap() {}
