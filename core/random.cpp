#include "core/random.h"

uint32_t RandomState = 1;  // as the C library before any seed
