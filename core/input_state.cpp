/*
 * Start values of the view switches: first person, scope off, no turn.
 */
#include "core/input_state.h"

int8_t MouseTurnX = 0;
int8_t MouseTurnY = 0;
float MouseGain = 0;
int ScopeOn = 0;
int FirstPersonView = 1;
int HudMode = 0;
int ShowOwnArms = 0;
