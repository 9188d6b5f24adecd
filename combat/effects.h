// Effect sprites, positional sound and the debris of destroyed articles.
#pragma once

void UpdateEffects();
void UpdateArticleDebris();
