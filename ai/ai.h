// The controller of every computer-driven character.
#pragma once

// all 0: reset the AI tables (mission load); 1: one pass over every character.
void UpdateAi(int all);
