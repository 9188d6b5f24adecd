#include "combat/effects.h"

void UpdateEffects() {}
void UpdateArticleDebris() {}
