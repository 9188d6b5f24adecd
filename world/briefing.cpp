/*
 * Defines the briefing and add-on mission globals, all zero at start-up.
 */
#include "world/briefing.h"


char BriefingText[BriefingTextSize];
char AddonTitle[AddonTitleSize];
char AddonBlockPath[AddonPathSize];
char AddonPointPath[AddonPathSize];
int ExtraWallProbes = 0;
int NightTint = 0;
