#include "combat/pickups.h"

void UpdatePickups() {}
