#include "combat/bullets.h"

void UpdateBullets() {}
