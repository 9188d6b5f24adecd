#include "combat/motion.h"

void UpdateHumans() {}
