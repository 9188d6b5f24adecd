#include "app/input.h"

// Player control arrives with the motion work.
void ControlPlayer() {}
