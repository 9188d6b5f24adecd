#include "world/addons.h"

void ScanAddons() {}
void LoadBriefing() {}
