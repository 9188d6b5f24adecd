#include "combat/grenades.h"

void UpdateGrenades() {}
